// Tests of the bounded line editor on the headless backend: the text and attributes of the
// cells, the cursor before each key, and the text returned.
#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless.h"

namespace platform {
namespace {

struct Seen {
  int row, col;
  bool visible;
  bool operator==(const Seen&) const = default;
};

class LineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every cell holds a mark, so that a cell the editor should leave alone shows it.
    s().color(15, 4);
    for (int r = 1; r <= s().lines(); ++r)
      for (int c = 1; c <= kColumns; ++c) s().put_cell(r, c, {'#', 0x4F});
    h.console.on_present = [this](const Screen& screen) {
      seen.push_back({screen.cursor_row(), screen.cursor_col(), screen.cursor_visible()});
    };
  }
  Screen& s() { return h.p.screen; }
  // The characters of row r from column a to column b.
  std::string cells(int r, int a, int b) {
    return s().row_text(r).substr(size_t(a - 1), size_t(b - a + 1));
  }
  std::string attrs(int r, int a, int b) {
    std::string out;
    for (int c = a; c <= b; ++c) out += char(s().attr_at(r, c));
    return out;
  }
  HeadlessPlatform h{"/tmp"};
  std::vector<Seen> seen;  // the cursor each time a key is awaited
};

TEST_F(LineEditorTest, TypingBackspaceAtTheStartAndEnter) {
  s().color(14, 1);
  h.console.push_key("\b");  // nothing to erase yet
  h.console.push_text("ab\bcd\r");
  EXPECT_EQ(edit_line(h.p, {11, 57, 20}), "acd");
  EXPECT_EQ(cells(11, 56, 61), "#acd##");  // only the typed cells change
  EXPECT_EQ(attrs(11, 56, 61), "\x4F\x1E\x1E\x1E\x4F\x4F");
  const std::vector<Seen> want = {{11, 57, true}, {11, 57, true}, {11, 58, true}, {11, 59, true},
                                  {11, 58, true}, {11, 59, true}, {11, 60, true}};
  EXPECT_EQ(seen, want);
  EXPECT_FALSE(s().cursor_visible());  // as it was before
  EXPECT_EQ(s().cursor_row(), 11);
  EXPECT_EQ(s().cursor_col(), 60);
}

TEST_F(LineEditorTest, TypingStopsAtTheMaximumLength) {
  s().show_cursor(true);
  h.console.push_text("abcdefg\bZ\r");
  EXPECT_EQ(edit_line(h.p, {5, 1, 5}), "abcdZ");
  EXPECT_EQ(cells(5, 1, 7), "abcdZ##");
  EXPECT_EQ(seen.back(), (Seen{5, 6, true}));
  EXPECT_TRUE(s().cursor_visible());
}

TEST_F(LineEditorTest, EscErasesEverythingAndTypingGoesOn) {
  h.console.push_text("xyz\x1bq\r");
  EXPECT_EQ(edit_line(h.p, {7, 10, 20}), "q");
  EXPECT_EQ(cells(7, 9, 14), "#q  ##");  // Esc blanked what was typed, in the current colours
  EXPECT_EQ(attrs(7, 10, 12), "\x4F\x4F\x4F");
  EXPECT_EQ(seen[4], (Seen{7, 10, true}));  // after Esc the cursor is back on the first cell
}

TEST_F(LineEditorTest, ExtendedAndControlKeysAreIgnored) {
  h.console.push_key("a");
  h.console.push_keys({key::ext(key::kLeft), key::ext(key::kDel), "\t", "\x01", "\n"});
  h.console.push_text("b\r");
  EXPECT_EQ(edit_line(h.p, {2, 1, 10}), "ab");
  EXPECT_EQ(cells(2, 1, 3), "ab#");
}

TEST_F(LineEditorTest, AFieldOfItsOwnAcrossTheRowEnd) {
  // Rows 3 and 4 from column 75: 86 cells in attribute 7, whatever the current colours; the
  // last one stays free for the cursor.
  s().color(14, 1);
  const LineField field{3, 75, 85, 86, 0x07};
  h.console.push_text("abcdefghij");
  h.console.push_key("\b");
  h.console.push_text(std::string(90, 'z') + "\r");
  EXPECT_EQ(edit_line(h.p, field), "abcdefghi" + std::string(76, 'z'));
  EXPECT_EQ(cells(3, 74, 80), "#abcdef");
  EXPECT_EQ(cells(4, 1, 80), "ghi" + std::string(76, 'z') + " ");
  EXPECT_EQ(attrs(3, 75, 80), std::string(6, '\x07'));
  EXPECT_EQ(attrs(4, 1, 80), std::string(80, '\x07'));
  EXPECT_EQ(cells(5, 1, 1), "#");
  EXPECT_EQ(seen[0], (Seen{3, 75, true}));
  EXPECT_EQ(seen[10], (Seen{4, 5, true}));  // after "j": the next row
  EXPECT_EQ(seen.back(), (Seen{4, 80, true}));
}

TEST_F(LineEditorTest, TheFieldIsBlankedBeforeTheFirstKey) {
  h.console.on_present = [this](const Screen& screen) {
    if (seen.empty()) {
      EXPECT_EQ(screen.row_text(3).substr(70), "#####     ");
    }
    seen.push_back({screen.cursor_row(), screen.cursor_col(), screen.cursor_visible()});
  };
  h.console.push_key("\r");
  EXPECT_EQ(edit_line(h.p, {3, 76, 4, 5, 0x07}), "");
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(LineEditorTest, NothingIsDrawnBelowTheLastRow) {
  h.console.push_text("abcd\r");
  EXPECT_EQ(edit_line(h.p, {25, 78, 10}), "abcd");
  EXPECT_EQ(cells(25, 77, 80), "#abc");
  EXPECT_EQ(s().char_at(26, 1), ' ');  // beyond the 25 lines of the text mode
  EXPECT_EQ(seen.back(), (Seen{25, 80, true}));
}

}  // namespace
}  // namespace platform
