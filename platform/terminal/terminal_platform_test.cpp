// Tests of the pieces that make_terminal_platform puts together (the terminal itself is
// tested on a pseudo-terminal in terminal_console_test.cpp).
#include "platform/terminal/terminal_platform.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {
namespace fs = std::filesystem;

TEST(TerminalPlatform, CommandTailIsUpperCasedWithoutLeadingBlank) {
  struct Case { std::vector<const char*> args; const char* tail; } cases[] = {
      {{"DAVO21"}, ""},
      {{"DAVO21", "/43"}, "/43"},
      {{"DAVO2HLP", "25"}, "25"},
      {{"VEXOR", "demo", "/f:10", "/d"}, "DEMO /F:10 /D"},
      {{"X", "perché"}, "PERCH\x82"},  // code page 437; accented letters stay as they are
  };
  for (auto& c : cases) {
    std::vector<char*> argv;
    for (auto* a : c.args) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(command_tail(int(argv.size()), argv.data()), c.tail);
  }
}

TEST(TerminalPlatform, PrintCommand) {
  setenv("DAVO_PRINTER", "tee out.prn", 1);
  EXPECT_EQ(default_print_command(), "tee out.prn");
  setenv("DAVO_PRINTER", "", 1);
  EXPECT_EQ(default_print_command(), "");
  unsetenv("DAVO_PRINTER");
  EXPECT_EQ(default_print_command(), find_on_path("lp", std::getenv("PATH")).empty() ? "" : "lp");
}

}  // namespace
}  // namespace platform
