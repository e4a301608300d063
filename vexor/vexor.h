// VEXOR, the launcher of generated BASIC programs: finds the program (case-blind, ".BAS"
// added when the name has no extension), maps the classic interpreter options onto the
// interpreter's (pcbasic; /F:n -> --max-files=n, /S:n -> --max-reclen=n, /D -> --double)
// and runs it, at the terminal or in batch mode.
//
//   VEXOR NAME [/F:n] [/S:n] [/D] [--wait | --no-wait] [--timeout=SECONDS]
//       Full screen at the terminal: the interpreter runs on a pseudo-terminal and VEXOR
//       passes the keys on one at a time (vexor/pty_relay.h). When the program ends
//       (SYSTEM, END, an error, Break) its last screen stays, with VEXOR's hint on the
//       bottom row, until a key is pressed, so that a student can read what it printed;
//       then VEXOR returns. --no-wait (or DAVO_VEXOR_WAIT=0) returns at once. Ctrl-D ends
//       the run at once.
//   VEXOR --batch NAME [options] [--timeout=SECONDS]
//       No terminal. Standard input is typed at the keyboard: all of it goes into the
//       interpreter's keyboard buffer (its -k option), a line end becoming Enter, so INPUT,
//       LINE INPUT, INPUT$ and INKEY$ all take their characters from it, in order. When it
//       runs out, an INPUT or LINE INPUT ends the program quietly; INKEY$ gives "" (a
//       loop waiting for a key then runs until the timeout). Standard input longer than
//       kMaxKeyBytes goes to the interpreter's -i file instead, which only INPUT and LINE
//       INPUT read. The output goes to standard output as UTF-8 with the interpreter's
//       CR LF line ends turned into LF. The interpreter's settings folders point to a
//       temporary folder that is removed afterwards. Default timeout: 60 s (0 = none);
//       at the end of it the run is killed and the status is 124.
//   Either way the interpreter runs in a process group of its own; the timeout, SIGTERM,
//   SIGINT and SIGHUP end that whole group (TERM, then KILL after half a second), the
//   temporary folder is removed, and the status is 124 after the timeout, 128 + the
//   signal after a signal.
//   A program the compiler wrote that stops on its run-time error line gets, after its own
//   "[ Runtime error # n]", what the error means and the DAVO file, line and statement
//   (from NAME.MAP), in Italian: at the terminal under it on the program's last screen, in batch
//   mode on standard error with "FILE:LINE: " before each line (vexor/runtime_error.h).
//   Exit status: the interpreter's (0 when the program ran; it also exits 0 after a BASIC
//   error, whose message is in the output), 1 program not found, 2 bad options,
//   124 timeout, 127 interpreter not installed, 128 + n after signal n (129: the terminal
//   was closed).
//   DAVO_PCBASIC names another interpreter command (its words; tests use it).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace vexor {

constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
constexpr int kExitTimeout = 124;
constexpr int kExitNoInterpreter = 127;
constexpr size_t kMaxKeyBytes = 100000;  // one argument may not pass 128 KiB
constexpr double kDefaultBatchTimeout = 60;

struct Options {
  bool batch = false;
  bool wait = true;  // at the terminal: keep the last screen until a key
  std::string name;
  int max_files = -1;   // /F:n
  int max_reclen = -1;  // /S:n
  bool double_precision = false;  // /D
  double timeout = kDefaultBatchTimeout;
};

// Parses the words after the program name; throws std::invalid_argument with a message.
Options parse_options(const std::vector<std::string>& args);

// The interpreter's options for a run (after the program path).
std::vector<std::string> interpreter_options(const Options& o);

// The program file: NAME as it is, case-blind, then NAME.BAS when NAME has no extension.
// Empty when there is none.
std::filesystem::path find_program(const std::filesystem::path& cwd, const std::string& name);

// Standard input's text as the interpreter's -k key string (UTF-8 in; "\r" for a line
// end; backslashes and control codes escaped).
std::string keys_from_text(const std::string& text);

// CR LF to LF.
std::string unix_line_ends(const std::string& text);

// The interpreter command: the words of DAVO_PCBASIC, else "pcbasic" when on PATH; empty
// when there is none.
std::vector<std::string> interpreter_command();

// Runs at the terminal, through the key relay. Messages go to stderr.
int run_terminal(const Options& o);
// Runs without a terminal: `input` is what is typed, the output is appended to `output`.
// A run-time error's explanation goes to `explanation` when given, else to stderr.
int run_batch(const Options& o, const std::string& input, std::string& output,
              std::string* explanation = nullptr);

// The whole program: argv as main() gets it.
int vexor_main(int argc, char** argv);

}  // namespace vexor
