// Tests of the shared character and string functions.
#include "common/chars.h"

#include <gtest/gtest.h>

#include "platform/basic_error.h"

namespace common {
namespace {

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
