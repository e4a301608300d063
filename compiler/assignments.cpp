// Assignments, array copies and procedure calls with their parameters.
// (Translators not written yet leave the statement as it stands.)
#include "compiler/assignments.h"

namespace compiler {

void translate_procedure_call(CompilerState&) {}
void translate_assignment(CompilerState&) {}

}  // namespace compiler
