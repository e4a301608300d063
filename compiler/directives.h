// The "!$" directives translated during the walk (the include expansion runs before loading, in include_expansion.h).
// Each translator rewrites statement s.i of the source array in place into BASIC.
#pragma once

#include "compiler/compiler_state.h"

namespace compiler {

void translate_directive(CompilerState& s);

}  // namespace compiler
