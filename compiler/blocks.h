// The block stack shared by every structure translator (loops, IF, CASE): push and pop of
// block codes, so that a closing statement can tell whether it closes the innermost open
// structure, and the pending EXITs that a closing loop completes. Also the line-number
// text that every forward jump target is written with.
#pragma once
#include <string>

#include "compiler/compiler_state.h"

namespace compiler {

// Stores the code on top of the block stack; a full stack (50 codes) ignores the push.
void push_block(CompilerState& s, int code);
// Drops the top of the block stack (an empty stack stays empty) and reports error 7 when
// the code found there is not the expected one. The caller's translation goes on.
void pop_block(CompilerState& s, int code);

// Completes every pending EXIT of loop `loop_id` (10 x block code + depth of that kind of
// loop) with the line after the closing statement s.i: END FOR, END WHILE and UNTIL.
void resolve_exits(CompilerState& s, int loop_id);

// The decimal text of a line number with its leading blank, as BASIC's STR$ writes it:
// jump targets are appended in this form ("GOTO" + line_text(12) reads "GOTO 12").
inline std::string line_text(int n) {
  return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

}  // namespace compiler
