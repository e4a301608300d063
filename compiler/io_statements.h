// Input and output statements: READ, GET, CLOSE, OPEN, PRINT, USING, SEEK, INPUT (and FIELD).
// Each translator rewrites statement s.i of the source array in place into BASIC.
#pragma once
#include <string>

#include "compiler/compiler_state.h"

namespace compiler {

// The list of the current statement "KEYWORD(list)", whose "(" stands at 1-based position
// `open`: the text between that "(" and the statement's last character.
std::string statement_list(const CompilerState& s, int open);
// Splits that list at top-level commas into s.parts; an empty list is one empty part.
void split_statement_list(CompilerState& s, int open);

void translate_read(CompilerState& s);
void translate_get(CompilerState& s);
void translate_close(CompilerState& s);
void translate_open(CompilerState& s);
void translate_print(CompilerState& s);
void translate_using(CompilerState& s);
void translate_seek(CompilerState& s);
void translate_input(CompilerState& s);

}  // namespace compiler
