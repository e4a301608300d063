// Program structure: PROGRAM, FUNCTION, PROCEDURE (and FORWARD), END PROCEDURE, BEGIN, END PROGRAM, EXCEPTION, END EXCEPTION.
// Each translator rewrites statement s.i of the source array in place into BASIC.
#pragma once

#include "compiler/compiler_state.h"

namespace compiler {

void translate_program(CompilerState& s);
void translate_function(CompilerState& s);
void translate_procedure(CompilerState& s);
void translate_end_procedure(CompilerState& s);
void translate_begin(CompilerState& s);
void translate_end_program(CompilerState& s);
void translate_exception(CompilerState& s);
void translate_end_exception(CompilerState& s);

}  // namespace compiler
