// FOR loops over a range or a value list, END FOR and EXIT.
// Each translator rewrites statement s.i of the source array in place into BASIC.
#pragma once

#include <string>

#include "compiler/compiler_state.h"

namespace compiler {

void translate_for_list(CompilerState& s);
void translate_for(CompilerState& s);
void translate_end_for(CompilerState& s);
// The dispatch sends only "EXIT" and the statements beginning "EXIT " here.
void translate_exit(CompilerState& s);

// The text BASIC's STR$ gives for the single-precision value of `literal` as VAL reads
// it, or "" when the literal is not a plain decimal number. A list value is accepted
// only when it is already written that way.
std::string single_number_text(const std::string& literal);

// Longest value list a FOR may carry: the list arrays (ZT.7 and the like) are never
// dimensioned, so BASIC bounds them at 10.
constexpr int kMaxListValues = 10;

}  // namespace compiler
