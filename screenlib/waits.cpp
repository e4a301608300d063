// Pause, wait for a key, and the bounded line read of the prompt boxes. The pause sleeps
// on the platform clock instead of polling it, so that it costs no processor time.
#include "screenlib/waits.h"

#include <algorithm>

#include "platform/line_editor.h"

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
  return platform::edit_line(p, {p.screen.cursor_row(), p.screen.cursor_col(), max_len});
}

}  // namespace screenlib
