// The "!$" directives translated during the walk (the include expansion runs before loading, in include_expansion.h).
// (Translators not written yet leave the statement as it stands.)
#include "compiler/directives.h"

namespace compiler {

void translate_directive(CompilerState&) {}

}  // namespace compiler
