// The machine for a program run by a person at a terminal: what every main() builds.
//
//   #include "platform/terminal/terminal_platform.h"
//   int main(int argc, char** argv) {
//     try {
//       auto m = platform::make_terminal_platform(argc, argv);  // terminal set up here
//       return shell::run(m->p);                                 // restored when m goes
//     } catch (const platform::TerminalQuit& q) {
//       return q.signal != 0 ? 128 + q.signal : 1;
//     }
//   }
//
// make_terminal_platform throws std::runtime_error (with a message fit for stderr) when
// standard input or output is not a terminal; catch it in main and print it. The key waits
// throw TerminalQuit (terminal already restored) when the user quits the notice of a
// terminal too small, or when the session ended while its end was held (platform/console.h);
// catch it in main and return 1, or the shell's status for the signal.
// It gives:
//  - p.screen: 80 x 25; when DAVO_SCREEN names a screen image (a parent program handed its
//    screen over), that image with its line count, as DOS would have left display memory;
//  - p.console: the ncursesw terminal (TerminalConsole);
//  - p.clock: the system clock;
//  - p.files: rooted at the current folder; data folder: $DAVO_DATA, else
//    <exe dir>/../share/davo when it exists, else the source tree's data/;
//    print command for LPT1:/LPT2:: $DAVO_PRINTER (a command line that /bin/sh runs, the
//    text on its standard input), else "lp" when installed, else none (writing to a
//    printer then fails with error 25);
//  - p.commands: the PosixCommandProcessor, siblings found next to this executable;
//  - p.command_tail: argv[1..] joined by single blanks, converted to code page 437 and
//    upper-cased (ASCII letters), WITHOUT the leading blank that DOS puts before the tail
//    ("DAVO21 /43" gives "/43");
//  - p.screen.segment(): B000h when DAVO_MONO=1 or the terminal has no colours, else B800h.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/command_processor_posix.h"
#include "platform/installation.h"
#include "platform/platform.h"
#include "platform/system_clock.h"
#include "platform/terminal/terminal_console.h"

namespace platform {

struct TerminalMachine {
  Platform p;
  std::unique_ptr<TerminalConsole> console;
  SystemClock clock;
  std::unique_ptr<PosixCommandProcessor> commands;
};

std::unique_ptr<TerminalMachine> make_terminal_platform(int argc, char** argv);

// The pieces, for programs and tests that build their own machine.
std::string command_tail(int argc, char** argv);
// DAVO_PRINTER, else "lp" when it is on PATH, else "".
std::string default_print_command();

}  // namespace platform
