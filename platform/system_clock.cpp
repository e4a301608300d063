// Local time from the C library; TIMER counts from local midnight as on DOS.
#include "platform/system_clock.h"

#include <sys/time.h>

#include <cerrno>
#include <cmath>
#include <ctime>

namespace platform {
namespace {
std::string format_now(const char* fmt) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Both formats used here fit: 10 and 8 characters plus the terminating NUL. A result over 31
  // characters would leave the buffer's contents unspecified.
  char buf[32];
  std::strftime(buf, sizeof buf, fmt, &tm);
  return buf;
}
}  // namespace

std::string SystemClock::date() { return format_now("%m-%d-%Y"); }
std::string SystemClock::time() { return format_now("%H:%M:%S"); }

double SystemClock::timer() {
  struct timeval tv {};
  gettimeofday(&tv, nullptr);
  std::time_t t = tv.tv_sec;
  std::tm tm{};
  localtime_r(&t, &tm);
  // Whole seconds and fraction come from one reading, so they cannot disagree: 01:02:03.5 gives
  // 3600 + 120 + 3 + 0.5 = 3723.5.
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + tv.tv_usec / 1e6;
}

void SystemClock::sleep(double seconds) {
  // Written as a negation so that NaN returns here too, as zero and negatives do.
  if (!(seconds > 0)) return;
  struct timespec ts;
  ts.tv_sec = std::time_t(seconds);
  ts.tv_nsec = long((seconds - double(ts.tv_sec)) * 1e9);
  // nanosleep leaves the unslept time in ts, so a signal does not shorten the whole wait.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace platform
