// Where the statements of a compile came from, kept when a host wants to name it (davoc
// --locate): for every statement the file, line and column where it starts, and for every
// character of it the file, line and column it stands for, since a statement may be joined
// from several lines, have its blanks collapsed, or be read with "?" as PRINT.
#pragma once
#include <string>
#include <vector>

#include "compiler/compiler_state.h"
#include "compiler/splitter.h"

namespace compiler {

// After the splitter has stored one source line (physical line `line` of origin file
// `file`) into `statements`: `columns` as split_line gave them, `last` the index of the
// table's last entry before the split and `last_length` that entry's length then. Keeps
// s.origins and s.origin_run_first one entry for each entry of the table.
void note_line_origins(CompilerState& s, const std::vector<std::string>& statements,
                       size_t last, size_t last_length, const std::vector<ColumnRun>& columns,
                       int file, int line);

// After the last line: a leading "?" of a statement stands for all five characters of the
// PRINT that the walk reads, and the entry n+1 of the end-of-source report points at the
// last line read (`file`, `line`).
void finish_origins(CompilerState& s, const std::vector<std::string>& statements, int file,
                    int line);

// The origin of character `column` (from 1) of statement k as the walk reads it. A column
// past the end goes on along the line of the last character (where a missing ")" belongs);
// a statement with no characters kept gives its own origin.
CompilerState::Origin character_origin(const CompilerState& s, int k, int column);

}  // namespace compiler
