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
// statement of an earlier line. When `columns` is given, it receives where the characters
// that the scan stores come from, in the order stored (first what joins the last
// statement, then each new statement): runs of characters that stand for consecutive
// 1-based columns of the line. The blank put before a joined word stands for the column
// just before the word (the word's own first column when it begins the line). A run may
// go on from one statement into the next. The scan stops as soon as `statements`
// would hold more than `limit` statements besides entry 0 (false is returned then), so
// that a huge line cannot build a huge table before its caller refuses it.
struct ColumnRun {
  int column = 1;  // of the first character of the run
  int count = 0;
};
bool split_line(std::vector<std::string>& statements, const std::string& line, SplitMode mode,
                std::vector<ColumnRun>* columns = nullptr, size_t limit = SIZE_MAX);

}  // namespace compiler
