// The shared character tests and string functions: pure, no state.
#include "shell/chars.h"

#include <string_view>

#include "compiler/text.h"
#include "platform/basic_error.h"

namespace shell {
namespace {
bool one_of(int c, std::string_view set) {
  return c > 0 && c < 256 && set.find(char(c)) != std::string_view::npos;
}
constexpr int kEndOfLineClass = 65;
}  // namespace

bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_upper_letter(int c) { return c >= 'A' && c <= 'Z'; }
bool is_sign(int c) { return one_of(c, "+-"); }
bool is_type_suffix(int c) { return one_of(c, "#$%"); }
bool is_arith_operator(int c) { return one_of(c, "+-*/^\\"); }
bool is_opening_bracket(int c) { return one_of(c, "(["); }
bool is_closing_mark(int c) { return one_of(c, "),;]"); }
bool is_relational(int c) { return one_of(c, "=<>"); }

int pair_class(int c) {
  if (c >= 32 && c <= 95) return c - 31;
  if (c == 0) return kEndOfLineClass;
  return 0;
}

int cell_attr_offset(int row, int col) { return 160 * row + 2 * col - 161; }

std::string text_between(const std::string& s, int a, int b) {
  if (a < 1 || b < a - 1) throw platform::BasicError(platform::err::kIllegalFunctionCall);
  if (size_t(a) > s.size()) return "";
  return s.substr(size_t(a - 1), size_t(b - a + 1));
}

int positive_part(int x) { return x > 0 ? x : 0; }

// One rule with the compiler, which puts values into its messages the same way.
std::string replace_char(const std::string& s, int p, const std::string& t) {
  return compiler::replace_character(s, p, t);
}

}  // namespace shell
