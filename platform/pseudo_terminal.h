// A pseudo-terminal for a child that must believe it has a terminal of its own (VEXOR's
// interpreter): the pair opened with the modes and the size of the real terminal, the size
// followed later, and the one question that a key relay needs answered: has the program on
// the other side read what was written to it?
#pragma once
#include <termios.h>

#include <string>

namespace platform {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Opens the pair; the terminal side gets `modes` (null: the system's defaults) and the
  // size rows x cols (0: left as it is). Returns 0 or the errno value that says why not.
  int open(const struct termios* modes, int rows, int cols);
  bool is_open() const { return master_ >= 0; }
  // The controlling side: what is written here is typed, what is read here was printed.
  int master() const { return master_; }
  // The device name of the terminal side, to be opened by the child.
  const std::string& terminal_name() const { return name_; }
  // New size; the program on the terminal side gets SIGWINCH from the system.
  void set_size(int rows, int cols) const;
  // Whether bytes written to the master still wait, unread, on the terminal side. Exact:
  // a poll of the terminal side first pushes the system's buffer between the two sides
  // (which may hold a write for several milliseconds) into the side's input queue.
  bool input_pending() const;
  // Whether the program on the terminal side reads it key by key (canonical line editing
  // off). A program that sets its modes with TCSAFLUSH discards what was typed before: the
  // first keys wait for this.
  bool reads_keys() const;

 private:
  int master_ = -1;
  int slave_ = -1;  // kept open, so that the question above can be asked
  std::string name_;
};

// The size of the terminal on `fd` (false when it is none).
bool terminal_size(int fd, int& rows, int& cols);

}  // namespace platform
