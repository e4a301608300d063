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
