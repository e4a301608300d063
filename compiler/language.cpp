// Reading key.dat and tavcomp.dat through the file layer, as BASIC's LINE INPUT and INPUT #
// read them (whole lines for the keywords; numbers separated by commas, blanks or line
// ends for the pair table, of which only the low 8 bits count), the keyword index, and the
// tokeniser with its character-pair check.
#include "compiler/language.h"

#include <cmath>

#include "compiler/errors.h"
#include "compiler/text.h"

namespace compiler {

namespace {

constexpr int kTableChannel = 20;  // out of the way of the include channels

constexpr int kPi = 227;          // the letter pi of code page 437
constexpr int kPiClassCode = 64;  // pi counts as this code in the pair check

bool is_operator(int c) {
  return is_sign(c) || c == '*' || c == '/' || c == '^' || c == '\\';
}
bool is_closer(int c) { return c == ')' || c == ',' || c == ';' || c == ']'; }
bool is_opener(int c) { return c == '(' || c == '['; }
bool is_relational(int c) { return c == '=' || c == '<' || c == '>'; }

// The pair classes of every code, worked out once: the check runs for each character of
// each statement. Pi counts as code 64 on both sides; "?" (PRINT) counts as a letter when it
// comes first, as itself when it follows.
struct PairClasses {
  std::array<uint8_t, 256> first{}, follower{};
};
constexpr PairClasses make_pair_classes() {
  PairClasses t;
  for (int c = 0; c < 256; ++c) {
    int f = c == kPi ? kPiClassCode : c, n = f;
    if (f == '?') f = 'A';
    t.first[c] = static_cast<uint8_t>(pair_class(f));
    t.follower[c] = static_cast<uint8_t>(pair_class(n));
  }
  return t;
}
constexpr PairClasses kPairClasses = make_pair_classes();

int code(const std::string& t, int p) {  // 1-based, 0 outside
  return p >= 1 && p <= static_cast<int>(t.size()) ? static_cast<uint8_t>(t[p - 1]) : 0;
}

std::string& token_at(TokenList& list, int index) {
  if (index > kMaxTokens) fatal_runtime(9);
  return list.tokens[index];
}

constexpr int kPairAllowed = -1, kBadCharacter = 0, kBadPair = 11;  // compile error numbers

// kPairAllowed, or the compile error that character code c gives with its follower n (0 at
// the end of the statement).
int pair_fault(const Language& language, int c, int n) {
  const int r = kPairClasses.first[c], cls = kPairClasses.follower[n];
  if (r == 0 || cls == 0) return kBadCharacter;
  const unsigned k = static_cast<unsigned>(cls - 1);
  if (language.pairs[r][k / 8 + 1] & (1u << (7 - k % 8))) return kBadPair;
  return kPairAllowed;
}

// The tokeniser; with a language, every character outside string literals goes through
// the pair check first.
void cut_tokens(TokenList& list, const std::string& text, const Language* language,
                const PairFault* on_fault) {
  for (int k = 1; k <= kMaxTokens; ++k) {
    // Entries past the last one used are empty already (the common case: stop early).
    if (k > list.token_count + 1 && list.tokens[k].empty()) break;
    list.tokens[k].clear();
  }
  int index = 1;
  bool quote = false;
  list.paren_depth = 0;
  list.bracket_depth = 0;
  auto close = [&] {
    if (!token_at(list, index).empty()) ++index;
  };
  const int len = static_cast<int>(text.size());
  for (int p = 1; p <= len; ++p) {
    const char ch = text[p - 1];
    const int c = static_cast<uint8_t>(ch);
    if (c == '"') {
      // The opening quote begins a token, the closing one ends it.
      quote = !quote;
      token_at(list, index) += ch;
      if (!quote) ++index;
      continue;
    }
    if (quote) {
      token_at(list, index) += ch;
      continue;
    }
    if (language != nullptr) {
      const int next = p < len ? static_cast<uint8_t>(text[p]) : 0;
      const int fault = pair_fault(*language, c, next);
      // A bracket counts in the depths unless its pair holds a character of no class.
      if (fault != kBadCharacter) {
        if (c == '(') ++list.paren_depth;
        if (c == ')') --list.paren_depth;
        if (c == '[') ++list.bracket_depth;
        if (c == ']') --list.bracket_depth;
      }
      if (fault != kPairAllowed) (*on_fault)(fault, p);
    }
    if (c == ' ') {
      close();
      continue;
    }
    if (is_sign(c)) {
      const std::string& cur = token_at(list, index);
      if (!cur.empty() && is_digit(cur[0]) && (cur.back() == 'E' || cur.back() == 'D')) {
        token_at(list, index) += ch;
        continue;
      }
    }
    if (is_digit(c) || is_letter(c) || is_suffix(c) || c == '.') {
      token_at(list, index) += ch;
    } else if (is_operator(c) || is_closer(c)) {
      close();
      token_at(list, index) = std::string(1, ch);
      ++index;
    } else if (is_opener(c)) {
      token_at(list, index) += ch;
      ++index;
    } else if (is_relational(c)) {
      // Only a relational character that directly follows the previous relational token
      // (or "-") forms a pair with it: after a name the name is closed first, so that
      // X>INT(X) keeps X and ">" apart instead of gluing ">" to the "=" before X.
      const bool current_empty = index > kMaxTokens || list.tokens[index].empty();
      const std::string* prev = index > 1 && current_empty ? &list.tokens[index - 1] : nullptr;
      if (prev != nullptr && !prev->empty() &&
          (is_relational(static_cast<uint8_t>((*prev)[0])) || (*prev == "-" && c == '>'))) {
        list.tokens[index - 1] += ch;
      } else {
        close();
        token_at(list, index) = std::string(1, ch);
        ++index;
      }
    }
  }
  if (index > kMaxTokens || list.tokens[index].empty()) --index;
  list.token_count = index;
}

}  // namespace

void Language::index_keywords() {
  keyword_first.fill(0);
  keyword_chain.fill(0);
  for (int e = kKeywords; e >= 1; --e) {
    if (keywords[e].empty()) continue;
    const uint8_t c = static_cast<uint8_t>(keywords[e][0]);
    keyword_chain[e] = keyword_first[c];
    keyword_first[c] = static_cast<uint8_t>(e);
  }
}

int Language::keyword_index(const std::string& token) const {
  if (token.empty()) return 0;
  for (int e = keyword_first[static_cast<uint8_t>(token[0])]; e != 0; e = keyword_chain[e])
    if (keywords[e] == token) return e;
  return 0;
}

std::array<std::string, kKeywords + 1> read_keywords(platform::Files& files, int channel) {
  std::array<std::string, kKeywords + 1> keywords{};
  files.open_data(channel, "key.dat");
  try {
    for (int k = 1; k <= kKeywords; ++k) keywords[k] = files.line_input(channel);
  } catch (...) {
    files.close(channel);
    throw;
  }
  files.close(channel);
  return keywords;
}

void load_tables(Language& language, platform::Files& files) {
  language.keywords = read_keywords(files, kTableChannel);
  language.index_keywords();

  files.open_data(kTableChannel, "tavcomp.dat");
  for (int r = 1; r <= kPairRows; ++r) {
    for (int c = 1; c <= kPairCols; ++c) {
      double v = files.input_number(kTableChannel);
      // Rounded as BASIC stores a number into an integer; absurd values count as 0.
      long long n = std::isfinite(v) && std::fabs(v) < 1e15 ? std::llround(v) : 0;
      language.pairs[r][c] = static_cast<uint8_t>(n & 0xFF);
    }
  }
  files.close(kTableChannel);
}

void tokenise(TokenList& list, const std::string& text) {
  cut_tokens(list, text, nullptr, nullptr);
}

void tokenise(TokenList& list, const std::string& text, const Language& language,
              const PairFault& on_fault) {
  cut_tokens(list, text, &language, &on_fault);
}

bool pair_allowed(const Language& language, const std::string& text, int p) {
  return pair_fault(language, code(text, p), code(text, p + 1)) == kPairAllowed;
}

int first_refused_pair(const Language& language, const std::string& text) {
  bool quote = false;
  for (int p = 1; p <= static_cast<int>(text.size()); ++p) {
    if (text[p - 1] == '"') {
      quote = !quote;
    } else if (!quote && !pair_allowed(language, text, p)) {
      return p;
    }
  }
  return 0;
}

}  // namespace compiler
