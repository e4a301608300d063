// The command processor of this system: the command lines that the programs give are
// parsed into an argument vector and started through the process unit (never through a
// shell string), with the console suspended around them; "dir" is built in. Before a sibling
// program (DAVO2HLP, DAVO2CFG, VEXOR) starts, the screen image goes to a temporary file
// named in DAVO_SCREEN, so that the child starts on the screen that the parent left.
//
//   "dir [PATTERN] [/w] [> FILE]"  built in: the listing of directory_listing (PATTERN
//                                  defaults to "*.*") on the Screen, or into FILE (UTF-8,
//                                  CR LF lines); ">>" appends.
//   "DAVO2HLP 25", "DAVO2CFG", "VEXOR NAME /F:10 /S:1024 /D"
//                                  the sibling executable, looked for next to the running
//                                  executable (case-blind), then on PATH; the other words
//                                  are its arguments.
//   "edit FILE", "edlin FILE", "pagedt FILE"
//                                  the user's editor: the words of DAVO_EDITOR, else VISUAL,
//                                  else EDITOR, else nano when installed, else vi; the rest
//                                  of the line (blanks trimmed) is ONE argument. nano and vim
//                                  are set up for DAVO from the data folder (editor_command.h).
//   ""                             the user's interactive shell ($SHELL, else /bin/sh).
//   anything else                  the program named by the first word, found on PATH,
//                                  with the other words as its arguments.
// A program that cannot be started prints "Bad command or file name" on the Screen and
// gives status 127. A child runs in a process group of its own that has the terminal
// meanwhile: Ctrl-C and Ctrl-\ reach it alone, and a signal that ends this program is
// passed on to it and whatever it started (signal_cleanup.h). A sibling's argument that
// begins with "-" or "+" gets "./": the siblings take DOS switches, so it is a name.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/command_processor.h"
#include "platform/platform.h"
#include "platform/process.h"

namespace platform {

constexpr const char* kScreenHandoverVar = "DAVO_SCREEN";
constexpr const char* kBadCommand = "Bad command or file name";

struct Command {
  enum class Kind { Dir, Program };
  Kind kind = Kind::Program;
  // Program: argv[0] is a path when it was found, else a name to look for on PATH.
  std::vector<std::string> argv;
  bool sibling = false;  // hand the screen over
  // Dir:
  std::string pattern = "*.*";
  bool wide = false;
  std::string output;  // "" = the screen
  bool append = false;
};

using EnvLookup = std::function<const char*(const char*)>;

// Parses a command line as described above (pure: the environment and the search for
// files come from the arguments, so tests can give their own).
// `data_dir` is where the editors' syntax files are.
Command parse_command(const std::string& line, const std::filesystem::path& exe_dir,
                      const EnvLookup& env, const std::filesystem::path& data_dir = {});

class PosixCommandProcessor : public CommandProcessor {
 public:
  // exe_dir: the folder of the running executable (where the siblings are).
  PosixCommandProcessor(Platform& p, std::filesystem::path exe_dir);
  int run(const std::string& command_line) override;

 private:
  int run_dir(const Command& c);
  int spawn(const Command& c);
  Platform& p_;
  std::filesystem::path exe_dir_;
};

// The child's side of the screen handover: when DAVO_SCREEN names a screen image, load it
// onto `screen` (taking its line count when it is 25, 43 or 50 lines) and forget the
// variable, so that the image is not taken twice. Returns whether an image was loaded.
bool load_handed_screen(Screen& screen);

}  // namespace platform
