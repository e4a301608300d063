// Compile errors and the fatal path. A compile error is reported on the report channel
// with the statement, a caret and message e+7, counted, and the compile goes on; a fatal
// failure ends the compile at once.
#pragma once
#include <string>

#include "compiler/compiler_state.h"

namespace compiler {

// Reports compile error e for the current statement, with s.error_column and
// s.error_detail as set before the call; both return to their defaults (1, "").
void report_error(CompilerState& s, int e);
// The same, setting the column and the detail first.
void report_error(CompilerState& s, int e, int column, const std::string& detail = {});

// A capacity without an explicit check overflowed (or another run-time failure happened
// during the compile): ends the compile through the fatal path with the BASIC error
// number (9 for a table or list that overflows).
[[noreturn]] void fatal_runtime(int basic_error_number);

}  // namespace compiler
