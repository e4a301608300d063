// Signals as bytes on a pipe, so that a program that waits in poll() for its input and its
// child's output learns in the same wait of a hang-up, a termination request, a resize or
// its child's end, and then acts on it outside the handler. One at a time per process.
#pragma once
#include <signal.h>

#include <initializer_list>
#include <vector>

namespace platform {

class SignalPipe {
 public:
  // Catches these signals from now on (their earlier handlers are kept for the end).
  // Throws std::runtime_error when the pipe cannot be made or another one is active.
  explicit SignalPipe(std::initializer_list<int> signals);
  // Puts the earlier handlers back.
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // Readable when a signal has come.
  int fd() const { return read_fd_; }
  // The signals caught since the last call, in order of arrival (none: empty).
  std::vector<int> take();

 private:
  int read_fd_ = -1;
  std::vector<int> signals_;
  std::vector<struct sigaction> old_;
};

}  // namespace platform
