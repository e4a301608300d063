// The shared character and string functions: pure, no state.
#include "common/chars.h"

#include "platform/basic_error.h"

namespace common {
namespace {
constexpr int kEndOfLineClass = 65;
}  // namespace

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

std::string replace_char(const std::string& s, int p, const std::string& t) {
  if (p < 1) throw platform::BasicError(platform::err::kIllegalFunctionCall);
  if (size_t(p) > s.size()) return s + t;
  return s.substr(0, size_t(p - 1)) + t + s.substr(size_t(p));
}

}  // namespace common
