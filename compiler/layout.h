// The layout tests of the program form (declarations, procedure part, main body), run by
// the translators of declarations, directives and blocks after they have rewritten their
// statement, and the fatal layout error that stops the walk.
#pragma once

#include "compiler/compiler_state.h"

namespace compiler {

// After a declaration or directive: when statement i+1 begins a procedure or is
// "EXCEPTION", statement i receives ":GOTO" (completed by the main BEGIN) and the
// procedure part begins; when it is "BEGIN", the main body begins.
void after_declaration_check(CompilerState& s);
// After END PROCEDURE / END EXCEPTION: the next statement must be "BEGIN", a PROCEDURE or
// "EXCEPTION"; anything else is the fatal layout error (false is returned then).
bool after_block_check(CompilerState& s);
// Reports error 2 for the current statement (column 1) and stops the walk.
void report_layout_fatal(CompilerState& s);

}  // namespace compiler
