// Control statements: WHILE, REPEAT ... UNTIL, IF ... THEN ... ELSE ... END IF, CASE with its labels and OTHERWISE.
// (Translators not written yet leave the statement as it stands.)
#include "compiler/control.h"

namespace compiler {

void translate_case_label_end(CompilerState&) {}
void translate_case_label(CompilerState&) {}
void translate_case(CompilerState&) {}
void translate_end_case(CompilerState&) {}
void translate_otherwise(CompilerState&) {}
void translate_while(CompilerState&) {}
void translate_end_while(CompilerState&) {}
void translate_repeat(CompilerState&) {}
void translate_until(CompilerState&) {}
void translate_if(CompilerState&) {}
void translate_then(CompilerState&) {}
void translate_else(CompilerState&) {}
void translate_end_if(CompilerState&) {}

}  // namespace compiler
