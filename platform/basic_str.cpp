// STR$: the value is rounded to its type first (a single keeps 7 significant digits), then
// written with that many digits less the trailing zeros: in the fixed form while it fits the
// precision, in the E (or D) form past it.
#include "platform/basic_str.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::string basic_str(double value, bool double_precision) {
  const int precision = double_precision ? 16 : 7;
  if (!double_precision) {
    constexpr double kMaxSingle = 3.4028234663852886e38;
    if (std::fabs(value) > kMaxSingle) value = std::copysign(kMaxSingle, value);
    // Stored as a single first (below the normal range a float would lose digits).
    if (std::fabs(value) >= 1.1754943508222875e-38) value = double(float(value));
  }
  if (value == 0 || std::isnan(value)) return " 0";
  std::string out = value < 0 ? "-" : " ";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
  // buf holds d.ddddde[+-]XX: the significant digits and the exponent of the first one.
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = int(digits.size());
  const int k = exponent + 1;  // value = 0.digits x 10^k
  if (k > precision || (k <= 0 && n - k > precision)) {
    out += digits[0];
    if (n > 1) out += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "%c%c%02d", double_precision ? 'D' : 'E',
                  exponent < 0 ? '-' : '+', std::abs(exponent));
    out += e;
  } else if (k <= 0) {
    out += "." + std::string(size_t(-k), '0') + digits;
  } else if (n <= k) {
    out += digits + std::string(size_t(k - n), '0');
  } else {
    out += digits.substr(0, size_t(k)) + "." + digits.substr(size_t(k));
  }
  return out;
}

}  // namespace platform
