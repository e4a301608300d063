// What a program has of the machine: the display memory, the console that shows it and
// delivers keys and mouse, the clock, the files and the command processor, and the command
// tail. main() builds one (terminal or headless) and hands it to the program.
#pragma once
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/command_processor.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace platform {

struct Platform {
  Screen screen;
  Console* console = nullptr;
  Clock* clock = nullptr;
  CommandProcessor* commands = nullptr;
  std::unique_ptr<Files> files;
  std::string command_tail;  // upper-cased, as DOS gives it

  std::string inkey() { return console->inkey(screen); }
  std::string wait_key() { return console->wait_key(screen); }
  void present() { console->present(screen); }
};

// LINE INPUT at the cursor on the screen: echoes the typed characters in the current
// colours, Backspace erases, Enter ends (the line end is not printed when no_newline).
std::string read_line(Platform& p, bool no_newline = true);

}  // namespace platform
