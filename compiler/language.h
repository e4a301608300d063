// The language's own tables, as key.dat and tavcomp.dat give them, and the tokeniser that
// cuts a statement with them. Loaded once and then only read: by the compile (its state
// holds a copy), by the template editor's phrase checks and by the listings.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files.h"

namespace compiler {

// The index of a character in the pair table: c - 31 for codes 32..95 (a blank is 1, "_" is
// 64), 65 for code 0 (the end of a line), 0 for everything else (no pair is allowed).
constexpr int pair_class(int c) {
  if (c >= 32 && c <= 95) return c - 31;
  if (c == 0) return 65;
  return 0;
}

constexpr int kKeywords = 80;
constexpr int kPairRows = 64, kPairCols = 9;
constexpr int kMaxTokens = 100;

struct Language {
  // key.dat: the 80 keywords, 1-based; the index of a keyword is its class.
  std::array<std::string, kKeywords + 1> keywords{};
  // tavcomp.dat: the bit matrix of forbidden character pairs, 1-based rows and columns.
  std::array<std::array<uint8_t, kPairCols + 1>, kPairRows + 1> pairs{};
  // The keywords chained by their first character, lowest index first, so that a token is
  // compared only with the few keywords that begin as it does (the first match wins, as in
  // a scan of the whole table). Rebuild it after changing the keywords.
  std::array<uint8_t, 256> keyword_first{};
  std::array<uint8_t, kKeywords + 1> keyword_chain{};

  void index_keywords();
  // The index of the keyword the token is, 0 when it is none.
  int keyword_index(const std::string& token) const;
};

// The 80 lines of key.dat (current folder, then the data folder) as entries 1..80, read on
// the given channel, which is closed again also when the file fails (BasicError 53, 62).
std::array<std::string, kKeywords + 1> read_keywords(platform::Files& files, int channel);
// Loads key.dat and tavcomp.dat (the current folder first, then the data folder) and
// indexes the keywords. A missing or short file raises the file layer's BasicError (53, 62).
void load_tables(Language& language, platform::Files& files);

// The tokens of one statement, 1..token_count, and the bracket depths at its end.
struct TokenList {
  std::array<std::string, kMaxTokens + 1> tokens{};
  int token_count = 0;
  int paren_depth = 0, bracket_depth = 0;
};

// A refused character pair: the compile error (0 a character no pair admits, 11 a
// forbidden pair) and the 1-based position of the first character of the pair.
using PairFault = std::function<void(int error, int position)>;

// Cuts text into tokens: names and numbers, string literals whole, an operator or closing
// mark alone, an opening bracket glued to the name before it, two relational characters
// (or "->") together. More than 100 tokens: BasicError 9 (FatalCompileError, so that a
// compile ends through its fatal path).
void tokenise(TokenList& list, const std::string& text);
// The same, checking every character outside string literals against the pair table of
// `language` with its follower, and passing each refused pair to on_fault.
void tokenise(TokenList& list, const std::string& text, const Language& language,
              const PairFault& on_fault);

// Whether the character at 1-based position p of text may be followed by the next one
// (true = allowed); reports nothing.
bool pair_allowed(const Language& language, const std::string& text, int p);

// The pair check as the tokeniser makes it on a statement, without cutting tokens: every
// character outside string literals (quotes excepted) with its follower. The 1-based
// position of the first refused one, 0 when all pass.
int first_refused_pair(const Language& language, const std::string& text);

}  // namespace compiler
