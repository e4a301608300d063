// Tests of the relay's two pure parts: where one key ends in the bytes read from the
// terminal, and which of the interpreter's output waits until the last screen was seen.
// The relay itself runs at a real terminal in tests/vexor_terminal_test.cpp.
#include "vexor/pty_relay.h"

#include <gtest/gtest.h>

namespace vexor {
namespace {

TEST(KeyLength, OneKeyAtTheFront) {
  struct Case {
    std::string typed;
    size_t length;
  } cases[] = {
      {"Mario\r", 1},           {"\r", 1},
      {"\x03rest", 1},          {"\xC3\xA0z", 2},         // à
      {"\xE2\x82\xAC!", 3},     {"\xF0\x9F\x98\x80", 4},  // € and an emoji
      {"\xC3", 0},              {"\xE2\x82", 0},          // cut short: wait for the rest
      {"\xC3z", 1},             {"\xA0z", 1},             // broken UTF-8: byte by byte
      {"\x1b", 0},              {"\x1b\x1b[A", 1},        // a lone Esc waits; Esc Esc
      {"\x1b[A\x1b[B", 3},      {"\x1b[1;5C", 6},         // arrows, Ctrl+Right
      {"\x1b[15~x", 5},         {"\x1b[", 0},             // F5; a CSI cut short
      {"\x1b[12", 0},           {"\x1bOPq", 3},           // F1 (SS3)
      {"\x1bO", 0},             {"\x1b[[Ax", 4},          // the Linux console's F1
      {"\x1bx", 2},             {"\x1b\xC3\xA0", 3},      // Alt+x, Alt+à
      {"\x1b[\x03", 2},         {"", 0},                  // a sequence broken by Ctrl-C
  };
  for (const auto& c : cases)
    EXPECT_EQ(key_length(c.typed), c.length) << testing::PrintToString(c.typed);
}

// Each case: the chunks read from the interpreter, what is shown after each, and what is
// still held at the end.
TEST(ScreenEndHold, HoldsFromTheLastScreenEnd) {
  struct Case {
    std::vector<std::string> chunks, shown;
    std::string held;
  } cases[] = {
      {{"hello"}, {"hello"}, ""},
      // The interpreter's end: reset, then the alternate screen's end, held.
      {{"out\x1b[0m\x1b[?1049l"}, {"out\x1b[0m"}, "\x1b[?1049l"},
      {{"x\x1b[?1049lafter"}, {"x"}, "\x1b[?1049lafter"},
      // A screen end cut between two reads.
      {{"x\x1b[?10", "49l"}, {"x", ""}, "\x1b[?1049l"},
      // Output after a held screen end: the program went on, all of it is shown.
      {{"a\x1b[?1049l", "b"}, {"a", "\x1b[?1049lb"}, ""},
      {{"a\x1b[?47l", "b\x1b[?1047lc"}, {"a", "\x1b[?47lb"}, "\x1b[?1047lc"},
      // Not a screen end: shown at once.
      {{"\x1b[?1049h\x1b[2J"}, {"\x1b[?1049h\x1b[2J"}, ""},
      {{"\x1b[?25", "h"}, {"\x1b[?25", "h"}, ""},
      // The beginning of one waits for the rest, then goes when it turns out to be none.
      {{"x\x1b[?4", "7h"}, {"x", "\x1b[?47h"}, ""},
  };
  for (const auto& c : cases) {
    ScreenEndHold hold;
    for (size_t i = 0; i < c.chunks.size(); ++i)
      EXPECT_EQ(hold.pass(c.chunks[i]), c.shown[i]) << testing::PrintToString(c.chunks) << " " << i;
    EXPECT_EQ(hold.release(), c.held) << testing::PrintToString(c.chunks);
    EXPECT_EQ(hold.release(), "");
  }
}

TEST(RelayResult, ExitCodeSaysWhatHappened) {
  RelayResult r;
  r.status.code = 3;
  EXPECT_EQ(r.exit_code(), 3);
  r.signal = 1;
  EXPECT_EQ(r.exit_code(), 129);
  r.timed_out = true;
  EXPECT_EQ(r.exit_code(), 124);
  r.ended_by_user = true;
  EXPECT_EQ(r.exit_code(), 0);
}

}  // namespace
}  // namespace vexor
