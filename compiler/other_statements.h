// Other statements: CHAIN, CALL, POKE, DATA, RANDOMIZE, SWAP, PAUSE, SHELL.
// Each translator rewrites statement s.i of the source array in place into BASIC.
#pragma once

#include "compiler/compiler_state.h"

namespace compiler {

void translate_chain(CompilerState& s);
void translate_call(CompilerState& s);
void translate_poke(CompilerState& s);
void translate_data(CompilerState& s);
void translate_randomize(CompilerState& s);
void translate_swap(CompilerState& s);
void translate_pause(CompilerState& s);
void translate_shell(CompilerState& s);

}  // namespace compiler
