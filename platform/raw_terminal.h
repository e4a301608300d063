// The real terminal in raw mode for a program that relays it byte for byte (VEXOR): every
// key reaches the program as bytes (Ctrl-C too, which is then the relayed program's), and
// what the program writes is shown untouched. The modes found are put back exactly when
// the object goes, and also when the program crashes.
#pragma once
#include <termios.h>

namespace platform {

class RawTerminal {
 public:
  // Raw modes on `fd` when it is a terminal (else nothing happens: active() is false).
  explicit RawTerminal(int fd);
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  bool active() const { return active_; }
  // The modes found at the start.
  const struct termios& saved() const { return saved_; }
  // Puts the modes found back now (the destructor then does nothing more).
  void restore();

 private:
  int fd_;
  bool active_ = false;
  struct termios saved_ {};
};

}  // namespace platform
