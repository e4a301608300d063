// The display memory and the BASIC text operations on it: cursor, colours, printing with
// wrap and scroll, PRINT USING string fields and BSAVE screen images.
// A glyph written in column 80 leaves the wrap pending until the next glyph, so that the
// programs can fill the last row without scrolling the screen.
#include "platform/screen.h"

#include "platform/basic_error.h"
#include "platform/basic_str.h"

namespace platform {
namespace {
// Turns text, numbers and format strings into cells of one flat array, row after row, 80 cells to
// a row. Printing runs from print through put_glyph, tab and newline, which share the cursor and
// the current colours; scroll_up is reached only from newline. The cursor column runs from 1 to
// 81, where 81 stands for the pending wrap. Cell access and image loading write to the array
// directly and leave the cursor alone.
constexpr uint8_t kImageMagic = 0xFD;
constexpr size_t kImageHeader = 7;
}  // namespace

Screen::Screen() { cls(); }

void Screen::set_width(int columns, int lines) {
  if (columns != kColumns || (lines != 25 && lines != 43 && lines != 50))
    throw BasicError(err::kIllegalFunctionCall);
  lines_ = lines;
  cls();
}

void Screen::locate(int row, int col) {
  if (row < 1 || row > lines_ || col < 1 || col > kColumns)
    throw BasicError(err::kIllegalFunctionCall);
  row_ = row;
  col_ = col;
  ++version_;
}

// Backgrounds 8..15 are accepted but lose their high bit, so 9 is stored as 1. Cells already on
// the screen keep their attributes.
void Screen::color(int fg, int bg) {
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) throw BasicError(err::kIllegalFunctionCall);
  fg_ = fg;
  bg_ = bg & 7;
}

// Foreground 20 on background 3 gives 4 | 0x30 | 0x80 = 0xB4: the 16 in the foreground becomes the
// blink bit.
uint8_t Screen::current_attr() const {
  return uint8_t((fg_ & 15) | (bg_ & 7) << 4 | (fg_ >= 16 ? 0x80 : 0));
}

void Screen::cls() {
  Cell blank{' ', current_attr()};
  // All 50 rows are blanked, not just those of the current mode.
  cells_.fill(blank);
  row_ = col_ = 1;
  ++version_;
}

void Screen::newline() {
  col_ = 1;
  if (row_ >= lines_)
    scroll_up();
  else
    ++row_;
  ++version_;
}

// Rows are copied from the top down, so each is read before it is overwritten. Rows below lines_
// stay as they are.
void Screen::scroll_up() {
  for (int r = 1; r < lines_; ++r)
    for (int c = 0; c < kColumns; ++c)
      cells_[(r - 1) * kColumns + c] = cells_[r * kColumns + c];
  Cell blank{' ', current_attr()};
  for (int c = 0; c < kColumns; ++c) cells_[(lines_ - 1) * kColumns + c] = blank;
  row_ = lines_;
}

// TAB: blanks up to the next of the tab stops 9, 17, ... 73 (past it: the next line).
void Screen::tab() {
  // At least one blank is written, so from column 9 the cursor goes on to 17. With a wrap pending,
  // the first blank lands in column 1 of the next line.
  do put_glyph(' ');
  while (col_ <= kColumns && (col_ - 1) % 8 != 0);
}

void Screen::put_glyph(uint8_t ch) {
  // The wrap is settled before the write, which keeps the cell index inside the row.
  if (col_ > kColumns) newline();
  cells_[(row_ - 1) * kColumns + (col_ - 1)] = Cell{ch, current_attr()};
  ++col_;
}

void Screen::print(std::string_view text) {
  for (char c : text) {
    auto ch = uint8_t(c);
    // CR and LF each end a line, so the pair CR LF ends two.
    if (ch == 13 || ch == 10)
      newline();
    else if (ch == 7)
      beep();
    else if (ch == 9)
      tab();
    else
      put_glyph(ch);
  }
  ++version_;
}

void Screen::print_line(std::string_view text) {
  print(text);
  // After exactly 80 characters this uses up the pending wrap, so no empty line follows.
  newline();
}

void Screen::print_number(double value) { print(basic_str(value) + " "); }

void Screen::print_using(std::string_view format, std::string_view value) {
  std::string out;
  bool used = false;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '_' && i + 1 < format.size()) {
      out += format[++i];
      continue;
    }
    // Width 0 means that the character is no field and is printed as it stands, as with a
    // backslash that has no partner.
    size_t width = 0;
    if (c == '!') {
      width = 1;
    } else if (c == '&') {
      width = std::string_view::npos;
    } else if (c == '\\') {
      size_t j = i + 1;
      while (j < format.size() && format[j] == ' ') ++j;
      if (j < format.size() && format[j] == '\\') {
        // Both backslashes count: with two blanks between them the field is 4 wide.
        width = j - i + 1;
        i = j;
      }
    }
    if (width == 0) {
      out += c;
      continue;
    }
    if (used) break;  // a second field would take a second value
    used = true;
    if (width == std::string_view::npos) {
      out += value;
    } else {
      std::string field(value.substr(0, width));
      field.resize(width, ' ');
      out += field;
    }
  }
  print(out);
}

const Cell& Screen::cell(int row, int col) const {
  // The limit is kMaxLines, not lines_, so rows below the current text mode can be reached too.
  if (row < 1 || row > kMaxLines || col < 1 || col > kColumns)
    throw BasicError(err::kIllegalFunctionCall);
  return cells_[(row - 1) * kColumns + (col - 1)];
}

void Screen::put_cell(int row, int col, Cell c) {
  if (row < 1 || row > kMaxLines || col < 1 || col > kColumns)
    throw BasicError(err::kIllegalFunctionCall);
  cells_[(row - 1) * kColumns + (col - 1)] = c;
  ++version_;
}

void Screen::set_attr(int row, int col, uint8_t attr) {
  if (row < 1 || row > kMaxLines || col < 1 || col > kColumns)
    throw BasicError(err::kIllegalFunctionCall);
  cells_[(row - 1) * kColumns + (col - 1)].attr = attr;
  ++version_;
}

std::string Screen::row_text(int row) const {
  std::string s;
  s.reserve(kColumns);
  for (int c = 1; c <= kColumns; ++c) s += char(cell(row, c).ch);
  return s;
}

std::string Screen::save_image() const {
  size_t length = size_t(2) * kColumns * lines_;
  std::string img;
  img.reserve(kImageHeader + length);
  auto word = [&img](unsigned w) {
    img += char(w & 0xFF);
    img += char((w >> 8) & 0xFF);
  };
  img += char(kImageMagic);
  word(segment_);
  word(0);
  // Words go low byte first: 25 lines make 4000 bytes, 0x0FA0, stored as A0 0F.
  word(unsigned(length));
  for (int i = 0; i < kColumns * lines_; ++i) {
    img += char(cells_[i].ch);
    img += char(cells_[i].attr);
  }
  return img;
}

void Screen::load_image(std::string_view image) {
  if (image.size() < kImageHeader || uint8_t(image[0]) != kImageMagic)
    throw BasicError(err::kBadFileMode);
  size_t offset = uint8_t(image[3]) | uint8_t(image[4]) << 8;
  size_t length = uint8_t(image[5]) | uint8_t(image[6]) << 8;
  size_t avail = image.size() - kImageHeader;
  // A header that promises more than the image holds is cut to the bytes present.
  if (length > avail) length = avail;
  // Byte k of the image lands at display offset (offset + k), as BLOAD puts it.
  for (size_t k = 0; k < length; ++k) {
    // Even positions are characters, odd ones attributes; offset 160 starts at row 2, column 1.
    size_t pos = offset + k;
    if (pos >= size_t(2) * cells_.size()) break;
    auto b = uint8_t(image[kImageHeader + k]);
    if (pos % 2 == 0)
      cells_[pos / 2].ch = b;
    else
      cells_[pos / 2].attr = b;
  }
  ++version_;
}

}  // namespace platform
