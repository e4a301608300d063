// Assignments, array copies and procedure calls with their parameters.
// Each translator rewrites statement s.i of the source array in place into BASIC.
#pragma once

#include "compiler/compiler_state.h"

namespace compiler {

void translate_procedure_call(CompilerState& s);
void translate_assignment(CompilerState& s);

}  // namespace compiler
