// The F4 rules are tried in order on the cursor line; "right of the cursor" is a column
// greater than the cursor column. A line that none of them fits holds no phrase (CLEAR,
// REPEAT, BEGIN, THEN, END IF, ...), and there is nothing to edit on it.
#include "loe/phrases.h"

#include <algorithm>
#include <string_view>

#include "compiler/language.h"
#include "loe/model.h"

namespace loe {
namespace {
constexpr size_t npos = std::string::npos;
constexpr int kCommaRow = ',' - 31, kSemicolonRow = ';' - 31, kEndColumn = 9;
constexpr int kPi = 227, kPiClassCode = 64;  // pi is checked as the character of code 64

bool has(const std::string& s, const char* w) { return s.find(w) != npos; }

// Text from index a up to (not including) index b; "" when b <= a.
std::string cut(const std::string& s, size_t a, size_t b) {
  if (a >= s.size() || b <= a) return "";
  return s.substr(a, std::min(b, s.size()) - a);
}

std::string rest_after(const std::string& s, const char* w) {
  size_t at = s.find(w);
  return s.substr(std::min(s.size(), at + std::char_traits<char>::length(w)));
}

std::string without_leading_blanks(std::string s) {
  s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
  return s;
}

EditTarget phrase(std::string text, int kind) {
  return {EditTarget::kPhrase, std::move(text), kind};
}

// Rules 11 and 12: FUNCTION and PROCEDURE headings, name or parameter list.
EditTarget heading(const std::string& line, const char* word, size_t right) {
  size_t start = line.find(word) + std::char_traits<char>::length(word);
  size_t paren = line.find('(');
  if (paren != npos && paren >= right) return phrase(cut(line, start, paren), kName);
  if (paren == npos) return phrase(cut(line, start, line.size()), kName);
  return phrase(cut(line, paren + 1, line.size() - 1), kList);
}

EditTarget rules(const std::string& line, size_t right) {
  // Indexes at or past `right` are right of the cursor.
  if (has(line, "PROGRAM ")) return phrase(rest_after(line, "PROGRAM "), kName);
  if (has(line, "DIM ")) return phrase(rest_after(line, "DIM "), kList);
  if (has(line, "CONST ")) return phrase(rest_after(line, "CONST "), kList);
  if (has(line, "IF ")) return phrase(rest_after(line, "IF "), kCondition);
  if (has(line, "WHILE ")) return phrase(rest_after(line, "WHILE "), kCondition);
  if (has(line, "UNTIL ")) return phrase(rest_after(line, "UNTIL "), kCondition);
  if (has(line, "CASE ")) {
    size_t start = line.find("CASE ") + 5;
    return phrase(cut(line, start, line.size() >= 3 ? line.size() - 3 : 0), kExpression);
  }
  // A case label ends with its arrow; a heading or call with outputs ("P(A->B)") is none.
  if (has(line, "->") && !has(line, "END ->") && line.size() >= 2 &&
      line.compare(line.size() - 2, 2, "->") == 0) {
    size_t start = line.find_first_not_of(' ');
    return phrase(cut(line, start, line.size() >= 2 ? line.size() - 2 : 0), kList);
  }
  static const std::pair<const char*, int> calls[] = {
      {"PRINT(", kList}, {"USING(", kList},       {"RANDOMIZE(", kVariable},
      {"SWAP(", kList},  {"PAUSE(", kExpression}, {"SHELL(", kExpression},
      {"INPUT(", kList}, {"POKE(", kList},        {"GET(", kList},
      {"OPEN(", kList},  {"SEEK(", kList},        {"READ(", kList},
      {"DATA(", kList},  {"CLOSE(", kList},       {"CALL(", kList},
      {"CHAIN(", kList}};
  for (const auto& [w, kind] : calls) {
    if (!has(line, w)) continue;
    size_t start = line.find(w) + std::char_traits<char>::length(w);
    return phrase(cut(line, start, line.size() - 1), kind);
  }
  if (has(line, "FUNCTION ")) return heading(line, "FUNCTION ", right);
  if (has(line, "PROCEDURE ")) return heading(line, "PROCEDURE ", right);
  if (line.size() >= 3 && line.compare(line.size() - 3, 3, " DO") == 0) {
    size_t eq = line.find('='), for_at = line.find("FOR "), d = line.rfind(" DO");
    if (eq != npos && for_at != npos && eq >= right)
      return phrase(cut(line, for_at + 4, eq), kVariable);
    if (eq != npos && d != npos && d >= 1) return phrase(cut(line, eq + 2, d - 1), kList);
    return {};
  }
  if (has(line, "FOR ")) {
    size_t f = line.find("FOR ") + 4, eq = line.find('='), to = line.find(" TO "),
           step = line.find(" STEP ");
    if (eq != npos && eq >= right) return phrase(cut(line, f, eq), kVariable);
    if (to != npos && to >= right && eq != npos) return phrase(cut(line, eq + 1, to), kExpression);
    if (step != npos && step >= right && to != npos)
      return phrase(cut(line, to + 4, step), kExpression);
    if (step != npos) return phrase(line.substr(step + 6), kExpression);
    return {};
  }
  if (size_t eq = line.find('='); eq != npos) {
    if (eq >= right) return phrase(without_leading_blanks(line.substr(0, eq)), kVariable);
    return phrase(line.substr(eq + 1), kExpression);
  }
  if (size_t paren = line.find('('); paren != npos) {
    if (paren >= right) return phrase(without_leading_blanks(line.substr(0, paren)), kName);
    return phrase(cut(line, paren + 1, line.size() - 1), kList);
  }
  return {};
}
}  // namespace

Placeholder find_phrase_placeholder(const std::string& line, int col) {
  if (is_comment(line)) return {};
  const size_t from = size_t(std::max(col, 1) - 1);
  for (int k = kName; k <= kExpression; ++k) {
    size_t at = line.find(kPhraseWords[k], from);
    if (at != npos) return {k, at};
  }
  return {};
}

EditTarget edit_target(const std::string& line, int col) {
  if (is_comment(line)) return {EditTarget::kComment, line.substr(1), 0};
  if (holds_block_placeholder(line)) return {};
  EditTarget t = rules(line, size_t(std::max(col, 1)));
  if (t.what == EditTarget::kPhrase && t.phrase == kPhraseWords[t.kind]) return {};
  return t;
}

bool replace_from(std::string& line, int col, const std::string& old, const std::string& repl) {
  if (old.empty()) return false;
  size_t at = line.find(old, size_t(std::max(col, 1) - 1));
  if (at == npos) return false;
  line.replace(at, old.size(), repl);
  return true;
}

void relax_pair_table(compiler::Language& table) {
  table.pairs[kCommaRow][kEndColumn] = 0;
  table.pairs[kSemicolonRow][kEndColumn] = 0;
}

int refused_position(const compiler::Language& table, const std::string& text) {
  // Checked as the compiler checks a statement: a string literal may hold any character.
  const int p = compiler::first_refused_pair(table, text);
  if (p == 0) return 0;
  // A character that no pair admits (a lower-case letter, a code above 95) fails already as
  // the follower of the one before it; the phrase editor is put on it, the one to mend.
  auto never_passes = [](char c) {
    const auto code = uint8_t(c);
    return compiler::pair_class(code == kPi ? kPiClassCode : code) == 0;
  };
  if (p < int(text.size()) && !never_passes(text[size_t(p - 1)]) && never_passes(text[size_t(p)]))
    return p + 1;
  return p;
}

}  // namespace loe
