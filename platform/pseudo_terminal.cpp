// The pseudo-terminal pair (see pseudo_terminal.h). Both ends are close-on-exec: the child
// opens the terminal side by its name, which also makes it the child's controlling terminal.
#include "platform/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

PseudoTerminal::~PseudoTerminal() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

int PseudoTerminal::open(const struct termios* modes, int rows, int cols) {
  if (is_open()) return EINVAL;
  int m = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m < 0) return errno;
  char name[128];
  if (grantpt(m) != 0 || unlockpt(m) != 0 || ptsname_r(m, name, sizeof name) != 0) {
    int e = errno;
    ::close(m);
    return e;
  }
  int s = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (s < 0) {
    int e = errno;
    ::close(m);
    return e;
  }
  if (modes) tcsetattr(s, TCSANOW, modes);
  master_ = m;
  slave_ = s;
  name_ = name;
  if (rows > 0 && cols > 0) set_size(rows, cols);
  return 0;
}

void PseudoTerminal::set_size(int rows, int cols) const {
  if (!is_open()) return;
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &ws);
}

bool PseudoTerminal::reads_keys() const {
  struct termios t {};
  if (slave_ < 0 || ::tcgetattr(slave_, &t) != 0) return true;
  return (t.c_lflag & ICANON) == 0;
}

bool PseudoTerminal::input_pending() const {
  if (slave_ < 0) return false;
  struct pollfd p {slave_, POLLIN, 0};
  while (poll(&p, 1, 0) < 0 && errno == EINTR) {
  }
  // The count, not the poll's answer: a terminal side in line mode reports POLLIN only
  // for a whole line.
  int n = 0;
  return ioctl(slave_, FIONREAD, &n) == 0 && n > 0;
}

bool terminal_size(int fd, int& rows, int& cols) {
  struct winsize ws {};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  rows = ws.ws_row;
  cols = ws.ws_col;
  return true;
}

}  // namespace platform
