// Shadows, painting and the boxes of the screen library. Shadows rewrite the cells' own
// characters in 8 on 0, which is how the library gives boxes their raised look without
// knowing what lies under them.
#include "screenlib/boxes.h"

#include <algorithm>

namespace screenlib {
namespace {
using platform::kColumns;

bool colour_segment(const platform::Platform& p) {
  return p.screen.segment() == platform::kColourSegment;
}

uint8_t shadow_attr() { return uint8_t(kShadowFg | kShadowBg << 4); }

// Cells off the screen are skipped here, so the shadow functions can pass a row below the last
// line or a column past 80 without a check of their own.
void shade_cell(platform::Screen& s, int row, int col) {
  if (row < 1 || row > s.lines() || col < 1 || col > kColumns) return;
  platform::Cell c = s.cell(row, col);
  c.attr = shadow_attr();
  s.put_cell(row, col, c);
}

// A count below zero gives an empty string; without the clamp the conversion to size_t would ask
// for an enormous one.
std::string run(char c, int n) { return std::string(size_t(std::max(n, 0)), c); }

void at(platform::Screen& s, int row, int col, const std::string& text) {
  s.locate(row, col);
  s.print(text);
}
}  // namespace

void right_shadow(platform::Platform& p, int f, int b) {
  platform::Screen& s = p.screen;
  // A row that ended in column 80 has no room for a shadow.
  if (colour_segment(p) && !s.wrap_pending()) {
    s.color(kShadowFg, kShadowBg);
    const int r = s.cursor_row(), c = s.cursor_col();
    shade_cell(s, r, c);
    shade_cell(s, r, c + 1);
    // The clamp keeps the cursor on the row: from column 79 it ends at 80, not 81.
    s.locate(r, std::min(c + 2, kColumns));
  }
  s.color(f, b);
}

void bottom_shadow(platform::Platform& p, int row, int col, int length) {
  if (!colour_segment(p)) return;
  platform::Screen& s = p.screen;
  s.color(kShadowFg, kShadowBg);
  // Both ends are included, so length + 1 cells are shaded: column 32 with length 23 covers 32 to
  // 55.
  for (int c = col; c <= col + length; ++c) shade_cell(s, row, c);
}

void paint(platform::Platform& p, int top, int bottom, int left, int right, uint8_t attr) {
  platform::Screen& s = p.screen;
  for (int r = std::max(top, 1); r <= std::min(bottom, s.lines()); ++r)
    for (int c = std::max(left, 1); c <= std::min(right, kColumns); ++c) s.set_attr(r, c, attr);
}

void message_box(platform::Platform& p, const std::string& text, int& f, int& b) {
  message_box(p, std::vector<std::string>{text}, f, b);
}

void message_box(platform::Platform& p, const std::vector<std::string>& lines, int& f, int& b) {
  constexpr int kTop = 11;
  std::vector<std::string> rows;
  int n = 0;
  for (const std::string& l : lines) {
    rows.push_back(l.substr(0, kMessageBoxMax));
    n = std::max(n, int(rows.back().size()));
  }
  // Every row is padded to n characters, so that the right borders line up. An odd remainder puts
  // the extra blank on the right: 3 characters in a width of 74 get 35 blanks before and 36 after.
  for (std::string& r : rows) {
    const int left = (n - int(r.size())) / 2;
    r = run(' ', left) + r + run(' ', n - int(r.size()) - left);
  }
  // A drawn row is n + 4 columns wide, with a border and a blank on each side. For n = 20 it
  // covers columns 30 to 53; for the limit of 74 it covers 3 to 80, the last column.
  const int x = 40 - n / 2;
  if (!colour_segment(p)) {
    f = kMonoBoxFg;
    b = kMonoBoxBg;
  }
  platform::Screen& s = p.screen;
  s.color(f, b);
  at(s, kTop, x, std::string(" ") + glyph::kTopLeft + run(glyph::kHorizontal, n) +
                     glyph::kTopRight + " ");
  int row = kTop + 1;
  for (const std::string& r : rows) {
    at(s, row++, x, std::string(" ") + glyph::kVertical + r + glyph::kVertical + " ");
    // This also selects f on b again, so the next row is not printed in the shadow colour.
    right_shadow(p, f, b);
  }
  at(s, row, x, std::string(" ") + glyph::kBottomLeft + run(glyph::kHorizontal, n) +
                    glyph::kBottomRight + " ");
  right_shadow(p, f, b);
  // The cursor is still on the bottom border's row, so the shadow falls one row below it. It
  // starts two columns in from x and runs to the end of the right shadow: for n = 20, columns 32
  // to 55.
  bottom_shadow(p, s.cursor_row() + 1, x + 2, n + 3);
  s.color(f, b);
}

void output_device_box(platform::Platform& p, int f, int b) {
  platform::Screen& s = p.screen;
  const int kTop = 10, kLeft = 28, kInner = 48;
  at(s, kTop, kLeft, glyph::kTopLeft + run(glyph::kHorizontal, kInner) + glyph::kTopRight);
  // The prompt's 28 characters and the 20 of the answer fill kInner exactly, and the answer starts
  // at 28 + 1 + 28 = 57, which is kDeviceCol. A change to the prompt must keep these in step.
  at(s, kTop + 1, kLeft,
     glyph::kVertical + std::string(" Device di uscita [SCRN:] : ") + run(' ', kDeviceWidth) +
         glyph::kVertical);
  right_shadow(p, f, b);
  at(s, kTop + 2, kLeft,
     glyph::kBottomLeft + run(glyph::kHorizontal, kInner) + glyph::kBottomRight);
  right_shadow(p, f, b);
  bottom_shadow(p, kTop + 3, kLeft + 2, kInner + 1);
  s.color(f, b);
}

void file_name_box(platform::Platform& p, int row, int f, int b) {
  platform::Screen& s = p.screen;
  const int kLeft = 2, kInner = 72;
  at(s, row + 5, kLeft, glyph::kTopLeft + run(glyph::kHorizontal, kInner) + glyph::kTopRight);
  // The prompt's 12 characters and the 60 of the name make kInner, and the name starts at 2 + 1 +
  // 12 = 15, which is kNameCol.
  at(s, row + 6, kLeft,
     glyph::kVertical + std::string(" Nome file: ") + run(' ', kNameWidth) + glyph::kVertical);
  right_shadow(p, f, b);
  at(s, row + 7, kLeft,
     glyph::kBottomLeft + run(glyph::kHorizontal, kInner) + glyph::kBottomRight);
  right_shadow(p, f, b);
  bottom_shadow(p, row + 8, kLeft + 2, kInner + 1);
  s.color(f, b);
}

}  // namespace screenlib
