// Tests of the display memory: printing with wrap and scroll, colours, PRINT USING string
// fields and the BSAVE image form.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include "platform/basic_error.h"

namespace platform {
namespace {

// Drives a fresh Screen in each test through its public calls and checks the text, attributes and
// cursor that result. The row helper drops trailing blanks, so tests in which those matter print a
// "|" after them or read row_text directly. Expected values are spelled out as numbers and bytes,
// which pins the attribute layout and the image form.
class ScreenTest : public ::testing::Test {
 protected:
  Screen s;
  std::string row(int r) {
    std::string t = s.row_text(r);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
};

TEST_F(ScreenTest, PrintNumberAddsBlanks) {
  s.print_number(5);
  s.print_number(-3);
  s.print("|");
  // The 5 has a blank on both sides, the -3 only after it.
  EXPECT_EQ(row(1), " 5 -3 |");
}

TEST_F(ScreenTest, WrapWaitsForTheNextGlyphAndScrollsAtTheBottom) {
  s.locate(25, 1);
  s.print(std::string(80, 'x'));
  EXPECT_EQ(s.cursor_row(), 25);  // the full last row has not scrolled
  EXPECT_EQ(s.cursor_col(), 80);
  EXPECT_EQ(row(25), std::string(80, 'x'));
  // Only this glyph carries out the wrap: the row of x moves up to 24 and y lands in column 1.
  s.print("y");
  EXPECT_EQ(row(24), std::string(80, 'x'));
  EXPECT_EQ(row(25), "y");
  EXPECT_EQ(s.cursor_col(), 2);
}

TEST_F(ScreenTest, LineEndsAndBell) {
  s.print("ab\rcd\nef\a");
  EXPECT_EQ(row(1), "ab");
  EXPECT_EQ(row(2), "cd");
  EXPECT_EQ(row(3), "ef");
  EXPECT_EQ(s.beep_count(), 1u);
  s.cls();
  s.print("a\tb\x01\t\tc");
  // The first tab fills columns 2..8. After the glyph in column 10, the next two fill 11..16 and
  // 17..24, which makes 14 blanks and puts c in column 25.
  EXPECT_EQ(row(1), "a       b\x01" + std::string(14, ' ') + "c");
  EXPECT_EQ(s.cursor_col(), 26);
}

TEST_F(ScreenTest, ScrollFillsTheNewRowInTheCurrentColours) {
  s.print_line("first");
  s.locate(25, 1);
  s.color(14, 1);
  // The line end on row 25 scrolls, so the text moves to row 24 and the new row 25 is blank in
  // 0x1E.
  s.print_line("last");
  EXPECT_EQ(row(24), "last");
  EXPECT_EQ(row(1), "");  // "first" scrolled off
  EXPECT_EQ(s.attr_at(25, 1), 0x1E);
  EXPECT_EQ(s.attr_at(24, 1), 0x1E);
  EXPECT_EQ(s.attr_at(24, 5), 0x07);  // the rest of the old row keeps its colour
}

TEST_F(ScreenTest, ClsColoursBlinkAndErrors) {
  s.color(20, 3);  // 16..31 blink
  EXPECT_EQ(s.current_attr(), 0x80 | 0x30 | 4);
  s.cls();
  EXPECT_EQ(s.cursor_row(), 1);
  // Row 50 lies outside the 25-line mode, yet cls has coloured it.
  EXPECT_EQ(s.attr_at(50, 80), 0xB4);
  EXPECT_EQ(s.char_at(10, 10), ' ');
  EXPECT_THROW(s.color(32, 0), BasicError);
  EXPECT_THROW(s.locate(26, 1), BasicError);
  EXPECT_THROW(s.set_width(80, 30), BasicError);
  s.set_width(80, 43);
  EXPECT_NO_THROW(s.locate(43, 80));
  try {
    s.locate(0, 1);
    FAIL();
  } catch (const BasicError& e) {
    EXPECT_EQ(e.code(), 5);
  }
}

TEST_F(ScreenTest, PrintUsingStringFields) {
  // In the "_!" case the "!" is literal and the two backslashes after it form a field 2 wide, so Q
  // gets one blank. In "& ! &" output stops at the "!", after the blank before it.
  struct Case { const char* fmt; const char* value; const char* out; } cases[] = {
      {"\\  \\", "ABCDEFG", "ABCD"}, {"\\  \\", "AB", "AB  "}, {"!", "XYZ", "X"},
      {"&", "HELLO", "HELLO"}, {"AB\\ \\CD", "XYZW", "ABXYZCD"}, {"& ! &", "ONE", "ONE "},
      {"_!\\\\", "Q", "!Q "}, {"\\", "Q", "\\"},
  };
  for (auto& c : cases) {
    s.cls();
    s.print_using(c.fmt, c.value);
    s.print("|");
    EXPECT_EQ(row(1), std::string(c.out) + "|") << c.fmt;
  }
  // The 80-column field of the shell fills a whole row.
  s.cls();
  s.print_using("\\" + std::string(78, ' ') + "\\", "menu");
  EXPECT_EQ(s.row_text(1), "menu" + std::string(76, ' '));
  // The wrap is still pending after 80 characters, so the cursor stays on row 1.
  EXPECT_EQ(s.cursor_row(), 1);
}

TEST_F(ScreenTest, ImageHeaderAndRoundTrip) {
  s.color(1, 3);
  s.locate(2, 3);
  s.print("hi");
  std::string img = s.save_image();
  ASSERT_EQ(img.size(), 7u + 4000u);
  // The length 7 is given because the header contains zero bytes, which would end a plain C string
  // early.
  EXPECT_EQ(img.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7));
  // Row 2, column 3 is cell 80 + 2, at two bytes a cell after the 7 of the header.
  EXPECT_EQ(img[7 + 2 * (80 + 2)], 'h');
  EXPECT_EQ(uint8_t(img[7 + 2 * (80 + 2) + 1]), 0x31);

  Screen t;
  t.load_image(img);
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(t.char_at(r, c), s.char_at(r, c));
      ASSERT_EQ(t.attr_at(r, c), s.attr_at(r, c));
    }
  s.set_segment(kMonoSegment);
  s.set_width(80, 50);
  img = s.save_image();
  // 50 lines make 8000 bytes, 0x1F40, low byte first.
  EXPECT_EQ(img.substr(0, 7), std::string("\xFD\x00\xB0\x00\x00\x40\x1F", 7));
  EXPECT_THROW(t.load_image("junk"), BasicError);
}

TEST_F(ScreenTest, VersionChangesOnEveryChange) {
  auto v = s.version();
  s.set_attr(3, 3, 0x70);
  EXPECT_GT(s.version(), v);
  v = s.version();
  s.put_cell(1, 1, {'A', 7});
  EXPECT_GT(s.version(), v);
  EXPECT_EQ(s.char_at(1, 1), 'A');
}

}  // namespace
}  // namespace platform
