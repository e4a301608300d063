// Tests of the ASCII case functions: every byte, and bytes above 127 left alone.
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/basic_error.h"

namespace platform {
namespace {

TEST(Text, OnlyAsciiLettersChangeCase) {
  for (int code = 0; code < 256; ++code) {
    const char c = char(code);
    const bool capital = code >= 'A' && code <= 'Z', small = code >= 'a' && code <= 'z';
    EXPECT_EQ(uint8_t(lower(c)), capital ? code + 32 : code) << code;
    EXPECT_EQ(uint8_t(upper(c)), small ? code - 32 : code) << code;
  }
}

TEST(Text, Strings) {
  // 0x85 and 0x8A are the code page 437 letters a and e with grave accents.
  EXPECT_EQ(lower("DEMO.LOE /W \x85\x8A@[`{"), "demo.loe /w \x85\x8A@[`{");
  EXPECT_EQ(upper("lpt1: out.prn \x85\x8A@[`{"), "LPT1: OUT.PRN \x85\x8A@[`{");
  EXPECT_EQ(lower(""), "");
}

TEST(Text, ReplaceCharacter) {
  EXPECT_EQ(replace_char("abcde", 5, "XY"), "abcdXY");
  EXPECT_EQ(replace_char("abcde", 5, "XY").size(), 6u);
  EXPECT_EQ(replace_char("abcde", 9, "XY"), "abcdeXY");
  EXPECT_EQ(replace_char("abcde", 1, ""), "bcde");
  EXPECT_EQ(replace_char("Il file # non", 9, "DEMO.r"), "Il file DEMO.r non");
  EXPECT_THROW(replace_char("abc", 0, "x"), BasicError);
}

}  // namespace
}  // namespace platform
