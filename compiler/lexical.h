// The statement checks run before every translator (tokeniser with the character-pair
// check, based literals, named constants, balance; after the declarations: token
// classification and the reference check) and the text operations the translators share.
#pragma once
#include <string>

#include "compiler/compiler_state.h"

namespace compiler {

// --- statement checks ------------------------------------------------------------------
void statement_checks(CompilerState& s);
// The tokeniser of language.h on the state's token list; with pair_check, every refused
// character pair is reported as its compile error at its column.
void tokenise(CompilerState& s, const std::string& text, bool pair_check);
void classify_tokens(CompilerState& s);
void register_header_functions(CompilerState& s);
// False when a function or array reference is not declared (s.error_detail is set).
bool check_references(CompilerState& s);

// --- text operations on the current statement (positions are 1-based) -------------------
// Outside string literals only, and only where the match is not glued to a longer name or
// number: a search text that begins (ends) with a name character must not have one just
// before (after) it. So "TRUE" leaves TRUEX and "TRUE" alone, and "S(" leaves ABS( alone.
void replace_all(CompilerState& s, const std::string& search, const std::string& repl);
// The first position in from..to outside string literals holding c, or 0.
int find_char(const CompilerState& s, char c, int from, int to);
// Fills s.parts / s.last_part / s.last_input_part from positions from..to.
void split_parts(CompilerState& s, int from, int to);
struct NameInfo {
  char suffix = 0;  // 0, '#', '$' or '%'
  bool valid = false;
  bool has_paren = false;
};
NameInfo analyse_name(const std::string& x);
// The code of the character at position p of the current statement, 0 past its end.
int char_at(const CompilerState& s, int p);
// True when the last character of the current statement is not ")".
bool statement_not_closed(const CompilerState& s);

}  // namespace compiler
