// Input and output statements: READ, GET, CLOSE, OPEN, PRINT, USING, SEEK, INPUT (and FIELD).
// (Translators not written yet leave the statement as it stands.)
#include "compiler/io_statements.h"

namespace compiler {

void translate_read(CompilerState&) {}
void translate_get(CompilerState&) {}
void translate_close(CompilerState&) {}
void translate_open(CompilerState&) {}
void translate_print(CompilerState&) {}
void translate_using(CompilerState&) {}
void translate_seek(CompilerState&) {}
void translate_input(CompilerState&) {}

}  // namespace compiler
