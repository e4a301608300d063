// The self-pipe (see signal_pipe.h). The handler writes one byte, the signal's number, with
// errno kept; a full pipe drops the byte, which loses nothing that matters: the reader
// already has a wake-up waiting.
#include "platform/signal_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace platform {
namespace {

volatile sig_atomic_t g_write_fd = -1;  // what the handler may touch

void on_signal(int sig) {
  int saved = errno;
  unsigned char b = static_cast<unsigned char>(sig);
  if (g_write_fd >= 0) (void)!::write(g_write_fd, &b, 1);
  errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(std::initializer_list<int> signals) : signals_(signals) {
  if (g_write_fd >= 0) throw std::runtime_error("a signal pipe is already active");
  int p[2];
  if (pipe2(p, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe");
  read_fd_ = p[0];
  g_write_fd = p[1];
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  // No SA_RESTART: a wait in poll() returns at once with EINTR, the byte already written.
  sa.sa_flags = 0;
  old_.resize(signals_.size());
  for (size_t i = 0; i < signals_.size(); ++i) sigaction(signals_[i], &sa, &old_[i]);
}

SignalPipe::~SignalPipe() {
  for (size_t i = 0; i < signals_.size(); ++i) sigaction(signals_[i], &old_[i], nullptr);
  int w = g_write_fd;
  g_write_fd = -1;
  ::close(w);
  ::close(read_fd_);
}

std::vector<int> SignalPipe::take() {
  std::vector<int> got;
  unsigned char buf[64];
  for (;;) {
    ssize_t n = ::read(read_fd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) got.push_back(buf[i]);
  }
  return got;
}

}  // namespace platform
