// Tests of the shared character tests and string functions.
#include "common/chars.h"

#include <gtest/gtest.h>

#include "platform/basic_error.h"

namespace common {
namespace {

TEST(Chars, CharacterTestsOverEveryCode) {
  for (int c = -1; c <= 256; ++c) {
    const bool in = c >= 0 && c < 256;
    const char ch = in ? char(c) : 0;
    auto is = [&](const char* set) {
      return in && c != 0 && std::string(set).find(ch) != std::string::npos;
    };
    EXPECT_EQ(is_digit(c), c >= 48 && c <= 57) << c;
    EXPECT_EQ(is_upper_letter(c), c >= 65 && c <= 90) << c;
    EXPECT_EQ(is_sign(c), is("+-")) << c;
    EXPECT_EQ(is_type_suffix(c), is("#$%")) << c;
    EXPECT_EQ(is_arith_operator(c), is("+-*/^\\")) << c;
    EXPECT_EQ(is_opening_bracket(c), is("([")) << c;
    EXPECT_EQ(is_closing_mark(c), is("),;]")) << c;
    EXPECT_EQ(is_relational(c), is("=<>")) << c;
  }
  // The neighbours of the letter range and lower case are not letters here.
  EXPECT_FALSE(is_upper_letter('@'));
  EXPECT_FALSE(is_upper_letter('['));
  EXPECT_FALSE(is_upper_letter('a'));
}

TEST(Chars, PairClass) {
  const std::pair<int, int> cases[] = {{32, 1}, {95, 64}, {96, 0}, {97, 0}, {0, 65},
                                       {227, 0}, {65, 34}, {31, 0}, {1, 0}, {255, 0}};
  for (auto [c, want] : cases) EXPECT_EQ(pair_class(c), want) << c;
}

TEST(Chars, CellAttributeOffset) {
  EXPECT_EQ(cell_attr_offset(1, 1), 1);
  EXPECT_EQ(cell_attr_offset(1, 80), 159);
  EXPECT_EQ(cell_attr_offset(2, 1), 161);
  EXPECT_EQ(cell_attr_offset(25, 80), 3999);
}

TEST(Chars, TextBetween) {
  EXPECT_EQ(text_between("abcdef", 3, 2), "");
  EXPECT_EQ(text_between("abcdef", 2, 4), "bcd");
  EXPECT_EQ(text_between("abcdef", 1, 6), "abcdef");
  EXPECT_EQ(text_between("abcdef", 5, 9), "ef");
  EXPECT_EQ(text_between("abc", 7, 9), "");
  EXPECT_THROW(text_between("abcdef", 4, 2), platform::BasicError);
  EXPECT_THROW(text_between("abcdef", 0, 2), platform::BasicError);
}

TEST(Chars, PositivePart) {
  EXPECT_EQ(positive_part(-7), 0);
  EXPECT_EQ(positive_part(0), 0);
  EXPECT_EQ(positive_part(12), 12);
}

TEST(Chars, ReplaceCharacter) {
  EXPECT_EQ(replace_char("abcde", 5, "XY"), "abcdXY");
  EXPECT_EQ(replace_char("abcde", 5, "XY").size(), 6u);
  EXPECT_EQ(replace_char("abcde", 9, "XY"), "abcdeXY");
  EXPECT_EQ(replace_char("abcde", 1, ""), "bcde");
  EXPECT_EQ(replace_char("Il file # non", 9, "DEMO.r"), "Il file DEMO.r non");
  EXPECT_THROW(replace_char("abc", 0, "x"), platform::BasicError);
}

}  // namespace
}  // namespace common
