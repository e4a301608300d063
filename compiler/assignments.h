// Assignments, array copies and procedure calls with their parameters.
// Each translator rewrites statement s.i of the source array in place into BASIC.
#pragma once

#include <string>

#include "compiler/compiler_state.h"

namespace compiler {

void translate_procedure_call(CompilerState& s);
void translate_assignment(CompilerState& s);

// The procedure whose name equals `token` (the one entered last when several do), or 0.
int find_procedure(const CompilerState& s, const std::string& token);

// The element-by-element copy of the whole array `source` into `destination`, both written
// as the array name followed by "()". `ok` is false when the two cannot be copied (not
// declared, different types or dimension counts, source larger than destination).
struct ArrayCopy {
  std::string text;
  bool ok = false;
};
ArrayCopy array_copy(const CompilerState& s, std::string destination, std::string source);

}  // namespace compiler
