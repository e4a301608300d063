// Pause, wait for a key, and the bounded line read of the prompt boxes. The pause sleeps
// on the platform clock instead of polling it, so that it costs no processor time.
#include "screenlib/waits.h"

#include <algorithm>

namespace screenlib {
namespace {
constexpr double kSecondsPerDay = 86400;
// TIMER near 86400 holds about ten decimal digits of a second: closer than this is "there".
constexpr double kTolerance = 1e-3;
}

void pause(platform::Platform& p, double seconds) {
  const double start = p.clock->timer();
  for (;;) {
    double elapsed = p.clock->timer() - start;
    if (elapsed < 0) elapsed += kSecondsPerDay;  // TIMER went back to 0 at midnight
    if (elapsed >= seconds - kTolerance) return;
    p.clock->sleep(std::max(seconds - elapsed, kTolerance));
  }
}

void wait_for_key(platform::Platform& p) { (void)p.wait_key(); }

std::string read_field(platform::Platform& p, int max_len) {
  platform::Screen& s = p.screen;
  const bool cursor_was = s.cursor_visible();
  s.show_cursor(true);
  const int row = s.cursor_row(), col = s.cursor_col();
  std::string text;
  auto show = [&](const std::string& old) {
    s.locate(row, col);
    s.print(text + std::string(old.size() > text.size() ? old.size() - text.size() : 0, ' '));
    s.locate(row, std::min(col + int(text.size()), platform::kColumns));
  };
  for (;;) {
    std::string k = p.wait_key();
    if (k.empty() || k[0] == '\0') continue;
    auto c = uint8_t(k[0]);
    std::string old = text;
    if (c == platform::key::kEnter) break;
    if (c == platform::key::kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (c == platform::key::kEsc) {
      text.clear();
    } else if (c >= 32 && int(text.size()) < max_len) {
      text += char(c);
    } else {
      continue;
    }
    show(old);
  }
  s.show_cursor(cursor_was);
  return text;
}

}  // namespace screenlib
