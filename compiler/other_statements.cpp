// Other statements: CHAIN, CALL, POKE, DATA, RANDOMIZE, SWAP, PAUSE, SHELL.
// (Translators not written yet leave the statement as it stands.)
#include "compiler/other_statements.h"

namespace compiler {

void translate_chain(CompilerState&) {}
void translate_call(CompilerState&) {}
void translate_poke(CompilerState&) {}
void translate_data(CompilerState&) {}
void translate_randomize(CompilerState&) {}
void translate_swap(CompilerState&) {}
void translate_pause(CompilerState&) {}
void translate_shell(CompilerState&) {}

}  // namespace compiler
