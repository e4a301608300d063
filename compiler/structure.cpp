// Program structure: PROGRAM, FUNCTION, PROCEDURE (and FORWARD), END PROCEDURE, BEGIN, END PROGRAM, EXCEPTION, END EXCEPTION.
// (Translators not written yet leave the statement as it stands.)
#include "compiler/structure.h"

namespace compiler {

void translate_program(CompilerState&) {}
void translate_function(CompilerState&) {}
void translate_procedure(CompilerState&) {}
void translate_end_procedure(CompilerState&) {}
void translate_begin(CompilerState&) {}
void translate_end_program(CompilerState&) {}
void translate_exception(CompilerState&) {}
void translate_end_exception(CompilerState&) {}

}  // namespace compiler
