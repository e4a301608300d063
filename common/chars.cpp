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

std::string replace_char(const std::string& s, int p, const std::string& t) {
  if (p < 1) throw platform::BasicError(platform::err::kIllegalFunctionCall);
  if (size_t(p) > s.size()) return s + t;
  return s.substr(0, size_t(p - 1)) + t + s.substr(size_t(p));
}

}  // namespace common
