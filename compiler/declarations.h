// Declarations: DIM with square brackets and CONST.
// Each translator rewrites statement s.i of the source array in place into BASIC.
#pragma once

#include "compiler/compiler_state.h"

namespace compiler {

void translate_dim(CompilerState& s);
void translate_const(CompilerState& s);

}  // namespace compiler
