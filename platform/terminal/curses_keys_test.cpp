// The table of curses key codes and the DOS keys they give.
#include "platform/terminal/curses_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "platform/console.h"

namespace platform {
namespace {

std::string x(int scan) { return key::ext(scan); }

TEST(KeyDecoder, CursesCodes) {
  EXPECT_EQ(key_from_curses(KEY_F(1)), x(59));
  EXPECT_EQ(key_from_curses(KEY_F(10)), x(68));
  EXPECT_EQ(key_from_curses(KEY_F(13)), x(84));
  EXPECT_EQ(key_from_curses(KEY_F(14)), x(85));
  EXPECT_EQ(key_from_curses(KEY_F(22)), x(93));
  EXPECT_EQ(key_from_curses(KEY_IC), x(82));
  EXPECT_EQ(key_from_curses(KEY_NPAGE), x(81));
  EXPECT_EQ(key_from_curses(KEY_BACKSPACE), "\b");
  EXPECT_EQ(key_from_curses('z'), "z");
  EXPECT_EQ(key_from_curses(KEY_RESIZE), "");
}

}  // namespace
}  // namespace platform
