// The statement splitter: one source line to the statements it holds. Blanks separate
// statements, a few words join the next word or the previous statement (END FOR, FOR ... TO
// ... STEP, WHILE ... AND NOT ...), and "!" starts a comment or, with "$", a directive. The
// compile mode feeds the compiler; the listing mode (comments kept) feeds the listings.
// A tab outside a string literal is read as the blank it shows as.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace compiler {

enum class SplitMode { Compile, Listing };

// Appends the statements of `line` to `statements`, whose last entry is the statement being
// built (entry 0 stands for "no statement yet": the caller starts with one empty entry, as
// the source array's entry 0). A joining word at the start of a line continues the last
// statement of an earlier line. When `columns` is given, the 1-based column where each new
// statement starts in the line is appended to it. The scan stops as soon as `statements`
// would hold more than `limit` statements besides entry 0 (false is returned then), so
// that a huge line cannot build a huge table before its caller refuses it.
bool split_line(std::vector<std::string>& statements, const std::string& line, SplitMode mode,
                std::vector<int>* columns = nullptr, size_t limit = SIZE_MAX);

}  // namespace compiler
