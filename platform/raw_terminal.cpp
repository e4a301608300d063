// Raw modes and their exact restore (see raw_terminal.h). A crash restores the modes from
// its handler with async-signal-safe calls only, then ends as the signal says.
#include "platform/raw_terminal.h"

#include <signal.h>
#include <unistd.h>

namespace platform {
namespace {

// What the crash handler may touch.
struct termios g_saved;
volatile sig_atomic_t g_fd = -1;
const int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_old[sizeof kCrashSignals / sizeof kCrashSignals[0]];

void on_crash(int sig) {
  if (g_fd >= 0) tcsetattr(g_fd, TCSANOW, &g_saved);
  g_fd = -1;
  raise(sig);  // SA_RESETHAND: the default action now
}

}  // namespace

RawTerminal::RawTerminal(int fd) : fd_(fd) {
  if (g_fd >= 0 || !isatty(fd) || tcgetattr(fd, &saved_) != 0) return;
  struct termios raw = saved_;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  g_saved = saved_;
  g_fd = fd;
  struct sigaction sa {};
  sa.sa_handler = on_crash;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
    sigaction(kCrashSignals[i], &sa, &g_old[i]);
  tcsetattr(fd, TCSANOW, &raw);
  active_ = true;
}

RawTerminal::~RawTerminal() { restore(); }

void RawTerminal::restore() {
  if (!active_) return;
  active_ = false;
  // TCSANOW: a terminal that no longer reads its output must not keep us waiting.
  tcsetattr(fd_, TCSANOW, &saved_);
  g_fd = -1;
  for (size_t i = 0; i < sizeof kCrashSignals / sizeof kCrashSignals[0]; ++i)
    sigaction(kCrashSignals[i], &g_old[i], nullptr);
}

}  // namespace platform
