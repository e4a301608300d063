// The command loop of DAVO21: a command line from the menu, cut into words, dispatched on
// its first word to a built-in command, a tool, an outside program or the running of a
// BASIC program through VEXOR; run-time errors end in the error notice and the loop goes
// on. run_davo21 is the whole program, from its start to "Bye ... ".
#pragma once
#include <array>
#include <string>

#include "platform/platform.h"
#include "screenlib/mouse.h"
#include "common/environment.h"
#include "common/tools.h"

namespace shell {

constexpr int kWordCount = 11;  // words 0..10
using Words = std::array<std::string, kWordCount>;

// A blank ends the current word only when it is not empty (so a leading blank, or a second
// blank in a row, starts the next word). A 12th word is BASIC error 9.
Words split_words(const std::string& line);

// Everything DAVO21 keeps for one start; a restart makes a fresh one.
struct ShellState {
  common::Environment env;
  screenlib::MouseDriver mouse;
  Words words{};
};

enum class Outcome { Continue, Exit, Restart };

// Acts on state.words as the command table says.
Outcome dispatch(platform::Platform& p, ShellState& state, const common::ToolHandlers& tools);
// Whether word 0 is one of the 17 commands of the table (else it names a program to run).
bool is_command(const std::string& word0);
// The program-run rule's file: word 0 when it ends in ".bas" (in any case), else word 0
// and ".bas"; "" for a word 0 with another extension, which is not run.
std::string program_file(const std::string& word0);
// The program-run rule for a word 0 that is no command. A refused name (another
// extension) gets the bell and the error notice saying why; a program older than its DAVO
// source is run only when the student says so.
void run_program_word(platform::Platform& p, common::Environment& env, const std::string& word0);
// Bell, close the files the command left open, error notice with the cause line.
void general_error(platform::Platform& p, common::Environment& env, const std::string& cause = "");
// Until exit or a tool: menu, split, dispatch; run-time errors go to general_error.
Outcome command_loop(platform::Platform& p, ShellState& state, const common::ToolHandlers& tools);

struct ShellExit {
  int status = 0;       // 0 after exit; not 0 when a data file kept DAVO21 from working
  std::string message;  // then: the file and what is wrong (code page 437)
  // After exit: the last words on the screen ("Bye ... " and its line end), for a terminal
  // that loses the program's screen when the program ends.
  std::string farewell;
};
// DAVO21 from its start, again after every tool, until exit.
ShellExit run_davo21(platform::Platform& p, const common::ToolHandlers& tools);

}  // namespace shell
