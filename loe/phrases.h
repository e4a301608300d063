// Phrases: the words of a statement that the user types. Which placeholder F3 fills, which
// phrase F4 edits (a table of rules over the text of the line), the replacement of a phrase
// in its line, and the character check of a typed phrase against the character-pair table.
#pragma once
#include <string>

#include "compiler/language.h"

namespace loe {

// F3: the first of "nome", "lista", "condizione", "var", "espressione" (in this order)
// found at or right of column col; kind 0 when none (or on a comment line).
struct Placeholder {
  int kind = 0;
  size_t at = std::string::npos;
};
Placeholder find_phrase_placeholder(const std::string& line, int col);

// F4: the phrase of the line for the cursor column.
struct EditTarget {
  enum Kind { kNothing, kComment, kPhrase } what = kNothing;
  std::string phrase;
  int kind = 0;  // the placeholder kind of a statement phrase
};
EditTarget edit_target(const std::string& line, int col);

// The first occurrence of `old` at or right of column col replaced by `repl`; false (and
// the line unchanged) when there is none or `old` is empty.
bool replace_from(std::string& line, int col, const std::string& old, const std::string& repl);

// The character-pair table as the editor uses it: tavcomp.dat with the end-of-text bit of
// "," and ";" cleared, so that a phrase may end with them.
void relax_pair_table(compiler::Language& table);
// The position (from 1) of the first refused character of the text, 0 when it passes.
// As in a compiled statement, what stands between double quotes is not checked.
int refused_position(const compiler::Language& table, const std::string& text);

}  // namespace loe
