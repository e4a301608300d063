// Declarations: CONST gives names to literal values and DIM declares arrays with square
// brackets. Both stay ordinary BASIC statements at their place and fill the constant and array
// tables that later statements consult (assignment targets, array bounds, whole-array copies).
#include "compiler/declarations.h"

#include "compiler/errors.h"
#include "compiler/layout.h"
#include "compiler/lexical.h"

namespace compiler {

namespace {

bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_suffix(char c) { return c == '#' || c == '$' || c == '%'; }

// A bound written as a plain unsigned integer that prints back as itself (no sign, no leading
// zero, no point or exponent, and few enough digits that single precision keeps them all).
bool plain_integer(const std::string& item) {
  if (item.empty() || item.size() > 7) return false;
  for (char c : item)
    if (!is_digit(c)) return false;
  return item == "0" || item[0] != '0';
}

// The value text of the constant named `name`, searching from the last one defined.
const std::string* constant_value(const CompilerState& s, const std::string& name) {
  for (int k = s.const_count; k >= 1; --k)
    if (s.consts[k].name == name) return &s.consts[k].value;
  return nullptr;
}

// CONST N=10,M=20  ->  :N=10::M=20:
// Each constant is a BASIC variable assigned once, here; the table keeps the value text for
// DIM bounds and rejects later assignments to the name.
void const_statement(CompilerState& s) {
  const int len = static_cast<int>(s.cur().size());
  split_parts(s, 7, len);
  const int last = s.last_part;
  for (int k = 0; k <= last; ++k) {
    const int name_token = 4 * k + 2, value_token = 4 * k + 4;
    const std::string name = name_token <= kMaxTokens ? s.tokens[name_token] : std::string();
    const std::string value = value_token <= kMaxTokens ? s.tokens[value_token] : std::string();
    const NameInfo info = analyse_name(name);
    if (!info.valid || info.has_paren) {
      report_error(s, 5);
      return;
    }
    // A definition without "=" and a value (CONST A, CONST A=1,B) would write a BASIC line
    // that stops the program with a syntax error.
    const std::string& part = s.parts[k];
    if (part.size() <= name.size() + 1 || part.compare(0, name.size() + 1, name + "=") != 0) {
      report_error(s, 5);
      return;
    }
    if (s.const_count >= kMaxConstants) fatal_runtime(9);
    s.consts[++s.const_count] = Constant{name, value};
    if (info.suffix == '$' && (value.empty() || value[0] != '"')) {
      report_error(s, 5);
      return;
    }
  }
  std::string text;
  for (int k = 0; k <= last; ++k) text += ":" + s.parts[k] + ":";
  s.rewrite(s.i, text);
}

// DIM A[10],M%[N,3]  ->  DIM A(10),M%(N,3)
// The table records each array's bounds with constant names resolved, which is what a
// whole-array copy needs; the BASIC text keeps the names, whose variables hold the values.
void dim_statement(CompilerState& s) {
  const std::string text = s.cur();
  const int len = static_cast<int>(text.size());
  auto at = [&](int p) { return p >= 1 && p <= len ? text[p - 1] : '\0'; };
  int p = 5;
  for (;;) {
    std::string name;
    while (is_letter(at(p)) || is_digit(at(p))) name += at(p++);
    if (is_suffix(at(p))) name += at(p++);
    if (at(p) != '[') {
      report_error(s, 1, p);
      return;
    }
    name += '[';
    for (int k = 1; k <= s.array_count; ++k)
      if (s.arrays[k].name == name) {
        report_error(s, 1, p);
        return;
      }
    if (s.array_count >= kMaxArrays) {
      report_error(s, 3);
      return;
    }
    if (!is_letter(name[0])) {
      report_error(s, 1, p);
      return;
    }
    ArrayEntry& entry = s.arrays[++s.array_count];
    entry = ArrayEntry{};
    entry.name = name;

    ++p;  // past "["
    std::vector<std::string> items(1);
    while (true) {
      const char c = at(p);
      if (is_letter(c) || is_digit(c) || is_suffix(c)) {
        items.back() += c;
      } else if (c == ',') {
        items.emplace_back();
      } else {
        break;
      }
      ++p;
    }
    if (at(p) != ']' || (items.size() == 1 && items[0].empty())) {
      report_error(s, 1, p);
      return;
    }
    for (std::string& item : items) {
      if (plain_integer(item)) continue;
      const std::string* value = item.empty() ? nullptr : constant_value(s, item);
      if (value == nullptr) {
        report_error(s, 1, p);
        return;
      }
      item = *value;
    }
    entry.dims = static_cast<int>(items.size());
    entry.bounds = items;

    ++p;  // past "]"
    if (p > len) break;
    if (at(p) != ',') {
      report_error(s, 1, p);
      return;
    }
    ++p;
  }
  replace_all(s, "[", "(");
  replace_all(s, "]", ")");
}

}  // namespace

// A faulty declaration is still a declaration: the layout follows it as after a good one, so
// that one fault in the last declaration before BEGIN (or before the procedures) is one
// report, not every later statement reported as out of place and the fatal layout error.
void translate_const(CompilerState& s) {
  const_statement(s);
  after_declaration_check(s);
}

void translate_dim(CompilerState& s) {
  dim_statement(s);
  after_declaration_check(s);
}

}  // namespace compiler
