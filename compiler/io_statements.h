// Input and output statements: READ, GET, CLOSE, OPEN, PRINT, USING, SEEK, INPUT (and FIELD).
// Each translator rewrites statement s.i of the source array in place into BASIC.
#pragma once

#include "compiler/compiler_state.h"

namespace compiler {

void translate_read(CompilerState& s);
void translate_get(CompilerState& s);
void translate_close(CompilerState& s);
void translate_open(CompilerState& s);
void translate_print(CompilerState& s);
void translate_using(CompilerState& s);
void translate_seek(CompilerState& s);
void translate_input(CompilerState& s);

}  // namespace compiler
