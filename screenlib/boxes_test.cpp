// Tests of the shadows, painting and boxes of the screen library on the headless screen.
#include "screenlib/boxes.h"

#include <gtest/gtest.h>

#include "testsupport/headless_fixture.h"

namespace screenlib {
namespace {

class BoxesTest : public testsupport::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    screen().color(7, 0);
    screen().cls();
    // A recognisable background, so that shadows can be seen to keep the characters.
    for (int r = 1; r <= 25; ++r) {
      screen().locate(r, 1);
      screen().print(std::string(r == 25 ? 79 : 80, 'x'));
    }
  }
  static constexpr uint8_t kShadow = 0x08;
};

TEST_F(BoxesTest, MessageBoxOfTwentyCharacters) {
  int f = 15, b = 4;
  message_box(p(), "12345678901234567890", f, b);
  const std::string dash(20, glyph::kHorizontal);
  EXPECT_EQ(text(11, 30, 53), std::string(" ") + glyph::kTopLeft + dash + glyph::kTopRight + " ");
  EXPECT_EQ(text(12, 30, 53),
            std::string(" ") + glyph::kVertical + "12345678901234567890" + glyph::kVertical + " ");
  EXPECT_EQ(text(13, 30, 53),
            std::string(" ") + glyph::kBottomLeft + dash + glyph::kBottomRight + " ");
  EXPECT_TRUE(attrs(11, 30, 53, 0x4F));
  EXPECT_TRUE(attrs(12, 30, 53, 0x4F));
  // Right shadow on rows 12 and 13 (not the top one), columns 54 and 55.
  EXPECT_TRUE(attrs(11, 54, 55, 0x07));
  EXPECT_TRUE(attrs(12, 54, 55, kShadow));
  EXPECT_TRUE(attrs(13, 54, 55, kShadow));
  EXPECT_EQ(text(12, 54, 55), "xx");  // the characters stay
  // Bottom shadow: row 14, columns 32 to 55.
  EXPECT_TRUE(attrs(14, 32, 55, kShadow));
  EXPECT_EQ(attr(14, 31), 0x07);
  EXPECT_EQ(attr(14, 56), 0x07);
  EXPECT_EQ(text(14, 32, 55), std::string(24, 'x'));
  EXPECT_EQ(f, 15);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(screen().fg(), 15);
  EXPECT_EQ(screen().bg(), 4);
}

TEST_F(BoxesTest, MonochromeHasNoShadowsAndItsOwnBoxColours) {
  screen().set_segment(platform::kMonoSegment);
  int f = 15, b = 4;
  message_box(p(), "abc", f, b);
  EXPECT_EQ(f, kMonoBoxFg);
  EXPECT_EQ(b, kMonoBoxBg);
  const uint8_t box = uint8_t(kMonoBoxFg | kMonoBoxBg << 4);
  const int x = 40 - 3 / 2;
  EXPECT_TRUE(attrs(12, x, x + 6, box));
  EXPECT_TRUE(attrs(12, x + 7, x + 8, 0x07));
  EXPECT_TRUE(attrs(14, x + 2, x + 8, 0x07));

  // After a right shadow the colours are the ones passed to it.
  screen().locate(5, 10);
  right_shadow(p(), 14, 1);
  EXPECT_EQ(screen().fg(), 14);
  EXPECT_EQ(screen().bg(), 1);
  EXPECT_EQ(attr(5, 10), 0x07);
  bottom_shadow(p(), 6, 1, 10);
  EXPECT_TRUE(attrs(6, 1, 11, 0x07));
}

TEST_F(BoxesTest, RightShadowMovesTheCursorAndRestoresColours) {
  screen().locate(3, 10);
  right_shadow(p(), 2, 3);
  EXPECT_TRUE(attrs(3, 10, 11, kShadow));
  EXPECT_EQ(attr(3, 12), 0x07);
  EXPECT_EQ(screen().cursor_col(), 12);
  EXPECT_EQ(screen().fg(), 2);
  EXPECT_EQ(screen().bg(), 3);
  // A row that ended in column 80 has no cells for a shadow: nothing wraps, nothing scrolls.
  screen().locate(4, 80);
  screen().print("e");
  right_shadow(p(), 2, 3);
  EXPECT_EQ(attr(4, 80), 0x32);  // as printed, not shaded
  EXPECT_EQ(attr(5, 1), 0x07);
  EXPECT_EQ(text(1, 1, 3), "xxx");
  // A bottom shadow that would pass column 80 stops there.
  bottom_shadow(p(), 7, 75, 10);
  EXPECT_TRUE(attrs(7, 75, 80, kShadow));
  EXPECT_EQ(attr(8, 1), 0x07);
}

TEST_F(BoxesTest, PaintWritesAttributesOnly) {
  paint(p(), 2, 3, 5, 7, 0x70);
  EXPECT_TRUE(attrs(2, 5, 7, 0x70));
  EXPECT_TRUE(attrs(3, 5, 7, 0x70));
  EXPECT_EQ(attr(2, 4), 0x07);
  EXPECT_EQ(attr(2, 8), 0x07);
  EXPECT_EQ(attr(4, 5), 0x07);
  EXPECT_EQ(text(2, 5, 7), "xxx");
}

TEST_F(BoxesTest, OutputDeviceBox) {
  screen().color(0, 7);
  output_device_box(p(), 15, 1);
  const std::string dash(48, glyph::kHorizontal);
  EXPECT_EQ(text(10, 28, 77), glyph::kTopLeft + dash + glyph::kTopRight);
  EXPECT_EQ(text(11, 28, 77), glyph::kVertical + std::string(" Device di uscita [SCRN:] : ") +
                                  std::string(20, ' ') + glyph::kVertical);
  EXPECT_EQ(text(12, 28, 77), glyph::kBottomLeft + dash + glyph::kBottomRight);
  EXPECT_TRUE(attrs(11, 28, 77, 0x70));
  EXPECT_TRUE(attrs(11, 78, 79, kShadow));
  EXPECT_TRUE(attrs(12, 78, 79, kShadow));
  EXPECT_TRUE(attrs(10, 78, 79, 0x07));
  EXPECT_TRUE(attrs(13, 30, 79, kShadow));
  EXPECT_EQ(attr(13, 29), 0x07);
  EXPECT_EQ(screen().fg(), 15);
  EXPECT_EQ(screen().bg(), 1);
  // The answer goes right after the prompt text.
  EXPECT_EQ(text(kDeviceRow, kDeviceCol - 2, kDeviceCol - 1), ": ");
}

TEST_F(BoxesTest, FileNameBox) {
  screen().color(0, 3);
  file_name_box(p(), 7, 15, 1);
  const std::string dash(72, glyph::kHorizontal);
  EXPECT_EQ(text(12, 2, 75), glyph::kTopLeft + dash + glyph::kTopRight);
  EXPECT_EQ(text(13, 2, 75),
            glyph::kVertical + std::string(" Nome file: ") + std::string(60, ' ') +
                glyph::kVertical);
  EXPECT_EQ(text(14, 2, 75), glyph::kBottomLeft + dash + glyph::kBottomRight);
  EXPECT_TRUE(attrs(13, 2, 75, 0x30));
  EXPECT_TRUE(attrs(13, 76, 77, kShadow));
  EXPECT_TRUE(attrs(14, 76, 77, kShadow));
  EXPECT_TRUE(attrs(15, 4, 77, kShadow));
  EXPECT_EQ(attr(15, 3), 0x07);
  EXPECT_EQ(text(13, kNameCol - 2, kNameCol - 1), ": ");
}

TEST_F(BoxesTest, LongMessageIsCutToStayOnTheScreen) {
  int f = 15, b = 4;
  message_box(p(), std::string(90, 'm'), f, b);
  EXPECT_EQ(text(12, 3, 80), std::string(" ") + glyph::kVertical + std::string(74, 'm') +
                                 glyph::kVertical + " ");
  EXPECT_EQ(text(13, 1, 2), "xx");  // nothing wrapped onto the next row
}

// Two lines: one row more, as wide as the wider line, the shorter one centred in it; the
// shadows follow the taller box.
TEST_F(BoxesTest, MessageBoxOfTwoLines) {
  int f = 15, b = 4;
  message_box(p(), std::vector<std::string>{"12345678901234567890", "abcdef"}, f, b);
  const std::string dash(20, glyph::kHorizontal);
  EXPECT_EQ(text(11, 30, 53), std::string(" ") + glyph::kTopLeft + dash + glyph::kTopRight + " ");
  EXPECT_EQ(text(12, 30, 53),
            std::string(" ") + glyph::kVertical + "12345678901234567890" + glyph::kVertical + " ");
  EXPECT_EQ(text(13, 30, 53), std::string(" ") + glyph::kVertical + "       abcdef       " +
                                  glyph::kVertical + " ");
  EXPECT_EQ(text(14, 30, 53),
            std::string(" ") + glyph::kBottomLeft + dash + glyph::kBottomRight + " ");
  EXPECT_TRUE(attrs(13, 30, 53, 0x4F));
  EXPECT_TRUE(attrs(14, 30, 53, 0x4F));
  EXPECT_TRUE(attrs(11, 54, 55, 0x07));
  for (int r = 12; r <= 14; ++r) EXPECT_TRUE(attrs(r, 54, 55, kShadow)) << r;
  EXPECT_TRUE(attrs(15, 32, 55, kShadow));
  EXPECT_EQ(attr(16, 40), 0x07);

  // The wider second line widens the box; the first is centred then, and both are cut at
  // the same limit as a single line.
  message_box(p(), std::vector<std::string>{"abc", std::string(80, 'z')}, f, b);
  EXPECT_EQ(text(12, 3, 80), std::string(" ") + glyph::kVertical + std::string(35, ' ') + "abc" +
                                 std::string(36, ' ') + glyph::kVertical + " ");
  EXPECT_EQ(text(13, 3, 80), std::string(" ") + glyph::kVertical + std::string(74, 'z') +
                                 glyph::kVertical + " ");
}

}  // namespace
}  // namespace screenlib
