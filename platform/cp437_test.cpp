// Tests of the code page 437 table and the UTF-8 conversions at the file boundary.
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp437, EveryByteRoundTripsThroughItsGlyph) {
  for (int c = 1; c < 256; ++c) {
    if (c == 0x20) continue;
    char32_t u = cp437_to_unicode(uint8_t(c));
    EXPECT_EQ(unicode_to_cp437(u), c) << "byte " << c;
  }
}

TEST(Cp437, KnownGlyphs) {
  struct Case { uint8_t byte; char32_t cp; } cases[] = {
      {0x41, U'A'}, {0x85, U'à'}, {0x8A, U'è'}, {0x82, U'é'}, {0x95, U'ò'}, {0x97, U'ù'},
      {0x8D, U'ì'}, {0xC4, U'─'}, {0xB3, U'│'}, {0xDA, U'┌'}, {0xBF, U'┐'}, {0xC0, U'└'},
      {0xD9, U'┘'}, {0xDB, U'█'}, {0x01, U'☺'}, {0x10, U'►'}, {0xFE, U'■'}, {0xE1, U'ß'},
  };
  for (auto& c : cases) {
    EXPECT_EQ(cp437_to_unicode(c.byte), c.cp) << int(c.byte);
    EXPECT_EQ(unicode_to_cp437(c.cp), c.byte) << int(c.byte);
  }
  EXPECT_EQ(unicode_to_cp437(U'€'), '?');
  EXPECT_EQ(unicode_to_cp437(0x03B2), 0xE1);  // a typed beta lands on the sharp s cell
}

TEST(Cp437, Utf8RoundTripKeepsControlCodes) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += char(c);
  std::string utf8 = cp437_to_utf8(all);
  EXPECT_TRUE(is_valid_utf8(utf8));
  EXPECT_EQ(utf8_to_cp437(utf8), all);
  EXPECT_EQ(cp437_to_utf8("a\r\n\tb"), "a\r\n\tb");
  EXPECT_EQ(cp437_to_utf8("\x85"), "à");
}

TEST(Cp437, InvalidUtf8IsTakenAsCp437) {
  // "perch\x8A" is code page 437 for "perchè"; it is not valid UTF-8.
  EXPECT_FALSE(is_valid_utf8("perch\x8A"));
  EXPECT_EQ(utf8_to_cp437("perch\x8A"), "perch\x8A");
  EXPECT_EQ(utf8_to_cp437("perchè"), "perch\x8A");
  for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF8\x88\x80\x80\x80"})
    EXPECT_FALSE(is_valid_utf8(bad)) << bad;
}

}  // namespace
}  // namespace platform
