// The statement checks that every statement passes before its translator (tokeniser with
// the character-pair check, based literals, the named constants, balance; after the
// declarations the token classification and the reference check) and the text operations
// that the translators share. The rewriting done here works outside string literals and on
// whole names and literals only, so that "TRUE" in a string or FALSEX stay as written.
#include "compiler/lexical.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "compiler/errors.h"
#include "compiler/text.h"

namespace compiler {

namespace {

constexpr int kProcedureFirst = 74, kProcedureLast = 76;  // FRC( ASN( ACS( in key.dat
constexpr int kFirstOnlyLast = 31, kFirstOrSecondLast = 39, kNeverFirst = 40;
const char kDigits[] = "0123456789ABCDEF";

// Characters that continue a name or a number: a match of a search text that starts or ends
// with one of them must not be glued to another one, else it is a piece of a longer word.
bool is_word_char(int c) {
  return is_letter(c) || is_digit(c) || (c >= 'a' && c <= 'z') || is_suffix(c) || c == '.';
}

int code(const std::string& t, int p) {  // 1-based, 0 outside
  return p >= 1 && p <= static_cast<int>(t.size()) ? static_cast<uint8_t>(t[p - 1]) : 0;
}

// Based literal t in base b with at most max_len characters: the decimal text, or "" after
// reporting error 6. Values up to 16 bits wrap into -32768..32767 as BASIC's &H form does.
std::string convert_literal(CompilerState& s, const std::string& t, int base, size_t max_len) {
  if (t.size() > max_len) {
    report_error(s, 6, 1, " : " + t);
    return {};
  }
  uint64_t value = 0;
  for (size_t p = 1; p < t.size(); ++p) {
    int digit = -1;
    for (int d = 0; d < base; ++d)
      if (kDigits[d] == t[p]) digit = d;
    if (digit < 0) {
      report_error(s, 6, 1, " : " + t);
      return {};
    }
    value = value * base + digit;
  }
  if (value > 0xFFFF) {
    report_error(s, 6, 1, " : " + t);
    return {};
  }
  int v = value > 0x7FFF ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
  return std::to_string(v);
}

void convert_based_literals(CompilerState& s) {
  struct Base {
    char prefix;
    int base;
    size_t max_len;
  };
  static const Base kBases[] = {{'%', 2, 33}, {'$', 16, 9}, {'&', 8, 17}};
  for (int j = 1; j <= s.token_count; ++j) {
    const char first = s.tokens[j].empty() ? '\0' : s.tokens[j][0];
    if (first != '%' && first != '$' && first != '&') continue;  // the usual token
    for (const Base& b : kBases) {
      if (s.tokens[j].empty() || s.tokens[j][0] != b.prefix) continue;
      const std::string t = s.tokens[j];
      std::string value = convert_literal(s, t, b.base, b.max_len);
      if (value.empty()) continue;
      s.tokens[j] = value;
      replace_all(s, t, value);
    }
  }
}

// Number syntax: digits [. digits] [E|D [sign] digits], or a final "#" without exponent.
bool valid_number(const std::string& t) {
  size_t p = 0, n = t.size();
  auto digits = [&] {
    size_t start = p;
    while (p < n && is_digit(t[p])) ++p;
    return p > start;
  };
  if (!digits()) return false;
  if (p < n && t[p] == '.') {
    ++p;
    if (p == n - 1 && t[p] == '#') return true;
    if (!digits()) return false;
  }
  if (p == n) return true;
  if (t[p] == '#') return p == n - 1;
  if (t[p] == 'E' || t[p] == 'D') {
    ++p;
    if (p < n && is_sign(t[p])) ++p;
    if (!digits()) return false;
    return p == n;
  }
  return false;
}

}  // namespace

void tokenise(CompilerState& s, const std::string& text, bool pair_check) {
  if (!pair_check) return tokenise(s, text);
  tokenise(s, text, s.language, [&s](int error, int position) { report_error(s, error, position); });
}

void statement_checks(CompilerState& s) {
  s.reported = s.cur();
  s.reports_this_statement = 0;
  tokenise(s, s.cur(), true);
  convert_based_literals(s);
  static const std::pair<const char*, const char*> kNamed[] = {
      {"TRUE", "-1"},
      {"FALSE", "0"},
      {"MAXINT", "32767"},
      {"MAXREAL", "1.701411834604692D38"},
      {"\xE3", "3.141592653589793"}};
  // Whole names outside strings only: a name can only be there as a token of its own (or
  // with the "(" or "[" glued to it), and pi, which no token keeps, as a character.
  unsigned present = 0;
  for (int j = 1; j <= s.token_count; ++j) {
    std::string_view tok(s.tokens[j]);
    if (tok.size() < 4 || tok.size() > 8 || (tok[0] != 'T' && tok[0] != 'F' && tok[0] != 'M'))
      continue;
    if (tok.back() == '(' || tok.back() == '[') tok.remove_suffix(1);
    for (unsigned k = 0; k + 1 < std::size(kNamed); ++k)
      if (tok == kNamed[k].first) present |= 1u << k;
  }
  if (s.cur().find('\xE3') != std::string::npos) present |= 1u << (std::size(kNamed) - 1);
  for (unsigned k = 0; k < std::size(kNamed); ++k)
    if (present & (1u << k)) replace_all(s, kNamed[k].first, kNamed[k].second);
  if (s.paren_depth != 0 || s.bracket_depth != 0)
    report_error(s, 10, static_cast<int>(s.cur().size()) + 1);
}

void classify_tokens(CompilerState& s) {
  s.keyword = 0;
  s.array_refs.clear();
  s.function_refs.clear();
  for (int j = 1; j <= s.token_count; ++j) {
    const std::string& t = s.tokens[j];
    if (t.empty()) continue;
    if (is_digit(static_cast<uint8_t>(t[0]))) {
      if (!valid_number(t)) report_error(s, 6, 1, " : " + t);
      continue;
    }
    // The word right after PROCEDURE names the procedure being defined, not a use of it.
    bool header_name = j == 2 && s.tokens[1] == "PROCEDURE";
    const int k = s.language.keyword_index(t);
    if (k > 0) {
      if (j == 1) s.keyword = k;
      if (j > 1 && k <= kFirstOnlyLast) {
        report_error(s, 5);
        continue;
      }
      if (j > 2 && k <= kFirstOrSecondLast) {
        report_error(s, 5);
        continue;
      }
      if (j == 1 && k >= kNeverFirst) {
        report_error(s, 5);
        continue;
      }
      if (k < kProcedureFirst || k > kProcedureLast) continue;
    } else {
      if (t.back() == '[') {
        if (static_cast<int>(s.array_refs.size()) >= kMaxRefs) fatal_runtime(9);
        s.array_refs.push_back(t);
        continue;
      }
      bool procedure = false;
      if (!header_name) {
        for (int p = 1; p <= s.proc_count && !procedure; ++p)
          if (s.procs[p].name == t) procedure = true;
      }
      if (procedure) {
        if (j > 1) report_error(s, 5);
        continue;
      }
    }
    if (t.back() == '(') {
      if (header_name || t == "(") continue;
      bool known = false;
      for (const std::string& r : s.function_refs) known = known || r == t;
      if (known) continue;
      if (static_cast<int>(s.function_refs.size()) >= kMaxRefs) fatal_runtime(9);
      s.function_refs.push_back(t);
    }
  }
}

void register_header_functions(CompilerState& s) {
  if (s.cur().compare(0, 10, "PROCEDURE ") != 0) return;
  for (const std::string& r : s.function_refs) {
    if (s.func_count >= kMaxFunctions) fatal_runtime(9);
    s.funcs[++s.func_count] = r;
  }
}

bool check_references(CompilerState& s) {
  for (const std::string& r : s.function_refs) {
    bool found = false;
    for (int f = 1; f <= s.func_count && !found; ++f) found = s.funcs[f] == r;
    if (!found) {
      s.error_detail = " : " + r;
      return false;
    }
  }
  for (const std::string& r : s.function_refs) replace_all(s, r, "FN" + r);
  if (!s.array_refs.empty()) {
    for (const std::string& r : s.array_refs) {
      bool found = false;
      for (int a = 1; a <= s.array_count && !found; ++a) found = s.arrays[a].name == r;
      if (!found) {
        s.error_detail = " : " + r;
        return false;
      }
    }
    // "[" and "]" become BASIC's brackets outside strings: one pass, in place.
    bool quote = false;
    for (char& c : s.cur()) {
      if (c == '"') quote = !quote;
      else if (!quote && c == '[') c = '(';
      else if (!quote && c == ']') c = ')';
    }
  }
  return true;
}

void replace_all(CompilerState& s, const std::string& search, const std::string& repl) {
  if (search.empty()) return;
  std::string& text = s.cur();
  if (text.find(search) == std::string::npos) return;
  const bool check_before = is_word_char(static_cast<uint8_t>(search.front()));
  const bool check_after = is_word_char(static_cast<uint8_t>(search.back()));
  std::string out;
  out.reserve(text.size() + repl.size());
  bool quote = false;
  size_t p = 0;
  const char first = search.front();
  while (p < text.size()) {
    char c = text[p];
    if (!quote && c == first && text.compare(p, search.size(), search) == 0) {
      bool glued_before = check_before && p > 0 && is_word_char(static_cast<uint8_t>(text[p - 1]));
      size_t after = p + search.size();
      bool glued_after = check_after && after < text.size() &&
                         is_word_char(static_cast<uint8_t>(text[after]));
      if (!glued_before && !glued_after) {
        out += repl;
        // A quote inside the search text (none of the callers has one) keeps the count.
        for (char q : search)
          if (q == '"') quote = !quote;
        p = after;
        continue;
      }
    }
    if (c == '"') quote = !quote;
    out += c;
    ++p;
  }
  text = std::move(out);
}

int find_char(const CompilerState& s, char c, int from, int to) {
  const std::string& t = s.src[s.i];
  if (from < 1) from = 1;
  if (to > static_cast<int>(t.size())) to = static_cast<int>(t.size());
  bool quote = false;
  for (int p = from; p <= to; ++p) {
    char ch = t[p - 1];
    if (ch == '"') {
      quote = !quote;
      if (c != '"') continue;
    }
    if (!quote && ch == c) return p;
  }
  return 0;
}

void split_parts(CompilerState& s, int from, int to) {
  const std::string& t = s.src[s.i];
  const int len = static_cast<int>(t.size());
  if (from < 1) from = 1;
  if (to > len) to = len;
  int index = 0, start = from, depth = 0;
  bool quote = false, arrow = false;
  s.last_input_part = -1;
  auto store = [&](int end) {  // the part start..end (inclusive)
    if (index >= kMaxParts) fatal_runtime(9);
    s.parts[index] = end >= start ? t.substr(start - 1, end - start + 1) : std::string();
  };
  for (int p = from; p <= to; ++p) {
    char c = t[p - 1];
    if (c == '"') quote = !quote;
    if (quote) continue;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (!arrow && c == '-' && p < len && t[p] == '>') {
      arrow = true;
      store(p - 1);
      s.last_input_part = index;
      ++index;
      start = p + 2;
      ++p;
    } else if (c == ',' && depth == 0) {
      store(p - 1);
      ++index;
      start = p + 1;
    }
  }
  store(to);
  s.last_part = index;
}

NameInfo analyse_name(const std::string& x) {
  NameInfo info;
  const size_t n = x.size();
  if (n == 0 || !is_letter(static_cast<uint8_t>(x[0]))) return info;
  size_t p = 1;
  while (p < n && (is_letter(static_cast<uint8_t>(x[p])) || is_digit(static_cast<uint8_t>(x[p]))))
    ++p;
  if (p < n && is_suffix(static_cast<uint8_t>(x[p]))) info.suffix = x[p++];
  if (p == n) {
    info.valid = true;
    return info;
  }
  if (x[p] == '(') {
    info.has_paren = true;
    info.valid = x.back() == ')';
  }
  return info;
}

int char_at(const CompilerState& s, int p) { return code(s.src[s.i], p); }

bool statement_not_closed(const CompilerState& s) {
  const std::string& t = s.src[s.i];
  return t.empty() || t.back() != ')';
}

}  // namespace compiler
