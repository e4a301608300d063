// Control statements: WHILE, REPEAT ... UNTIL, IF ... THEN ... ELSE ... END IF, CASE with its labels and OTHERWISE.
// Each translator rewrites statement s.i of the source array in place into BASIC.
#pragma once

#include "compiler/compiler_state.h"

namespace compiler {

void translate_case_label_end(CompilerState& s);
void translate_case_label(CompilerState& s);
void translate_case(CompilerState& s);
void translate_end_case(CompilerState& s);
void translate_otherwise(CompilerState& s);
void translate_while(CompilerState& s);
void translate_end_while(CompilerState& s);
void translate_repeat(CompilerState& s);
void translate_until(CompilerState& s);
void translate_if(CompilerState& s);
void translate_then(CompilerState& s);
void translate_else(CompilerState& s);
void translate_end_if(CompilerState& s);

}  // namespace compiler
