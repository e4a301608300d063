// FOR loops over a range or a value list, END FOR and EXIT.
// (Translators not written yet leave the statement as it stands.)
#include "compiler/for_loops.h"

namespace compiler {

void translate_for_list(CompilerState&) {}
void translate_for(CompilerState&) {}
void translate_end_for(CompilerState&) {}
void translate_exit(CompilerState&) {}

}  // namespace compiler
