// FOR loops over a range or a value list, END FOR and EXIT.
// Each translator rewrites statement s.i of the source array in place into BASIC.
#pragma once

#include "compiler/compiler_state.h"

namespace compiler {

void translate_for_list(CompilerState& s);
void translate_for(CompilerState& s);
void translate_end_for(CompilerState& s);
void translate_exit(CompilerState& s);

}  // namespace compiler
