// The shared start of the sibling programs where no terminal can be had (standard output
// is a pipe here): the complaint carries the program's name and the work never starts.
// What happens on a real terminal is run in tests/help_terminal_test.cpp.
#include "platform/terminal/sibling_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(SiblingStartTest, OnAPipeComplainsUnderItsNameAndEndsWithStatusOne) {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO))
    GTEST_SKIP() << "run on a terminal: the terminal would be taken over";
  char name[] = "DAVO2XYZ";
  char* argv[] = {name, nullptr};
  bool ran = false;
  testing::internal::CaptureStderr();
  const int status =
      platform::run_sibling("DAVO2XYZ", 1, argv, [&](platform::Platform&) { ran = true; });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(err, "DAVO2XYZ: standard input and output must be a terminal\n");
}

}  // namespace
