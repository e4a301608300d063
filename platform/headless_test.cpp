// Tests of the headless backend and of line input at the cursor.
#include "platform/headless.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Headless, KeysMouseAndExhaustion) {
  HeadlessPlatform h("/tmp");
  h.console.push_key("a");
  h.console.push_mouse({3, 4, true, false, false});
  h.console.push_key(key::ext(key::kDown));
  EXPECT_EQ(h.p.inkey(), "a");
  EXPECT_EQ(h.p.inkey(), "");  // the mouse event stands before the next key
  MouseState m = h.console.mouse();
  EXPECT_TRUE(m.left);
  EXPECT_EQ(m.row, 3);
  EXPECT_EQ(h.p.wait_key(), std::string("\0P", 2));
  EXPECT_TRUE(h.console.mouse().left);  // the state stays until the next mouse event
  EXPECT_THROW(h.p.wait_key(), ScriptExhausted);
  EXPECT_THROW(for (;;) h.p.inkey(), ScriptExhausted);
}

TEST(Headless, ClockFormatsAndTicks) {
  HeadlessClock c;
  c.set(3600 * 13 + 62.7, "12-31-2026");
  EXPECT_EQ(c.time(), "13:01:02");
  EXPECT_EQ(c.date(), "12-31-2026");
  c.sleep(1);
  EXPECT_DOUBLE_EQ(c.timer(), 3600 * 13 + 63.7);
  c.tick = 0.5;
  c.timer();
  EXPECT_DOUBLE_EQ(c.timer(), 3600 * 13 + 64.2);
  c.tick = 0;
  // Midnight: TIMER starts again from 0; a wait too small for the clock's precision still
  // moves it, so that a loop that sleeps until a time ends.
  c.set(86399.5);
  c.sleep(1);
  EXPECT_DOUBLE_EQ(c.timer(), 0.5);
  EXPECT_EQ(c.time(), "00:00:00");
  c.set(80000.25);
  c.sleep(1e-13);
  EXPECT_GT(c.timer(), 80000.25);
}

TEST(Headless, RecordingCommandProcessor) {
  HeadlessPlatform h("/tmp");
  h.commands.action = [](const std::string& l) { return int(l.size()); };
  EXPECT_EQ(h.p.commands->run("dir *.r /w > dd.tmp"), 19);
  ASSERT_EQ(h.commands.lines.size(), 1u);
  EXPECT_EQ(h.commands.lines[0], "dir *.r /w > dd.tmp");
}

TEST(ReadLine, EchoBackspaceEscAndEnter) {
  HeadlessPlatform h("/tmp");
  h.p.screen.color(14, 1);
  h.p.screen.locate(11, 57);
  h.console.push_text("lpz");
  h.console.push_key("\b");
  h.console.push_key(key::ext(key::kLeft));  // ignored
  h.console.push_text("t1:\r");
  EXPECT_EQ(read_line(h.p), "lpt1:");
  EXPECT_EQ(h.p.screen.row_text(11).substr(56, 6), "lpt1: ");
  EXPECT_EQ(h.p.screen.attr_at(11, 57), 0x1E);
  EXPECT_EQ(h.p.screen.cursor_row(), 11);  // no line end by default

  h.console.push_text("abc");
  h.console.push_key("\x1b");
  h.console.push_text("z\r");
  EXPECT_EQ(read_line(h.p, false), "z");
  EXPECT_EQ(h.p.screen.cursor_row(), 12);
}

TEST(ReadLine, BackspaceAcrossTheWrap) {
  HeadlessPlatform h("/tmp");
  h.p.screen.locate(5, 79);
  h.console.push_text("abc\b\b\bX\r");
  EXPECT_EQ(read_line(h.p), "X");
  EXPECT_EQ(h.p.screen.char_at(5, 79), 'X');
  EXPECT_EQ(h.p.screen.char_at(5, 80), ' ');
  EXPECT_EQ(h.p.screen.char_at(6, 1), ' ');
}

}  // namespace
}  // namespace platform
