// Declarations: DIM with square brackets and CONST.
// (Translators not written yet leave the statement as it stands.)
#include "compiler/declarations.h"

namespace compiler {

void translate_dim(CompilerState&) {}
void translate_const(CompilerState&) {}

}  // namespace compiler
