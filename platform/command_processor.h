// Runs the command lines that the programs give to "the DOS command processor": dir with a
// redirection, the sibling programs, VEXOR, the editors, and an interactive shell for an
// empty line. Programs are started with an argument vector, never through a shell string.
#pragma once
#include <string>
#include <vector>

namespace platform {

class CommandProcessor {
 public:
  virtual ~CommandProcessor() = default;
  // Runs the command line and waits for its end; returns its exit status (the callers
  // mostly ignore it). A program that cannot be found prints "Bad command or file name".
  virtual int run(const std::string& command_line) = 0;
};

}  // namespace platform
