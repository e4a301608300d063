// The display memory: 80 x 50 cells of a code page 437 character and an attribute byte,
// the line count of the text mode, the cursor and the current colour pair. Every screen
// operation of the programs works on this and nothing else; a backend presents it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int kColumns = 80;
constexpr int kMaxLines = 50;
constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kMonoSegment = 0xB000;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

class Screen {
 public:
  Screen();

  // --- text mode -------------------------------------------------------------------
  // WIDTH 80, lines: lines is 25, 43 or 50 (other values raise error 5). Clears the screen.
  void set_width(int columns, int lines);
  int lines() const { return lines_; }

  // --- cursor and colours ------------------------------------------------------------
  void locate(int row, int col);  // 1-based; out of range raises error 5
  int cursor_row() const { return row_; }  // CSRLIN
  // POS(0). After a glyph in column 80 the wrap waits for the next glyph (so a full last
  // row does not scroll); meanwhile this reports 80.
  int cursor_col() const { return col_ > kColumns ? kColumns : col_; }
  bool wrap_pending() const { return col_ > kColumns; }
  // COLOR fg, bg: fg 0..31 (16..31 blink), bg 0..7.
  void color(int fg, int bg);
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  uint8_t current_attr() const;
  void cls();  // blanks in the current colours, cursor to 1,1

  // --- output --------------------------------------------------------------------------
  // PRINT text; CR (13) and LF (10) end the line, BEL (7) beeps, TAB (9) moves to the
  // next tab stop (every 8 columns) with blanks; other bytes, control codes included, are
  // glyphs. Output past column 80 wraps; a line end on the last row scrolls the screen up.
  void print(std::string_view text);
  void print_line(std::string_view text);  // PRINT text (with the line end)
  void newline();
  // PRINT number;  -> leading blank when not negative, digits, trailing blank.
  void print_number(double value);
  // PRINT USING format; value;  (no line end added, as with print): the string fields
  // "\  \" (as many characters as the field is wide, padded with blanks), "!" (the first
  // character) and "&" (the whole value); "_" makes the next character literal; other
  // characters are printed as they stand. Output stops at a second field, which would need
  // a second value.
  void print_using(std::string_view format, std::string_view value);
  void beep() { ++beeps_; }
  unsigned beep_count() const { return beeps_; }

  // --- display memory ------------------------------------------------------------------
  const Cell& cell(int row, int col) const;  // 1-based
  uint8_t char_at(int row, int col) const { return cell(row, col).ch; }  // SCREEN(r,c)
  uint8_t attr_at(int row, int col) const { return cell(row, col).attr; }  // SCREEN(r,c,1)
  void put_cell(int row, int col, Cell c);
  void set_attr(int row, int col, uint8_t attr);  // POKE of an attribute byte
  std::string row_text(int row) const;  // the 80 characters of a row (code page 437)

  // Video segment (B800h colour, B000h monochrome), chosen at start-up.
  uint16_t segment() const { return segment_; }
  void set_segment(uint16_t s) { segment_ = s; }

  // BSAVE image of the whole text screen: 0xFD, segment, offset 0, length (2 x 80 x lines),
  // then the bytes. load_image accepts any length up to 80 x 50 cells.
  std::string save_image() const;
  void load_image(std::string_view image);

  // Bumped on every change, so that backends present only when something changed.
  uint64_t version() const { return version_; }
  // Cursor visibility (LOCATE ,,1 / ,,0).
  void show_cursor(bool on) { cursor_visible_ = on; ++version_; }
  bool cursor_visible() const { return cursor_visible_; }

 private:
  void put_glyph(uint8_t ch);
  void tab();
  void scroll_up();

  std::array<Cell, kColumns * kMaxLines> cells_{};
  int lines_ = 25;
  int row_ = 1, col_ = 1;
  int fg_ = 7, bg_ = 0;
  uint16_t segment_ = kColourSegment;
  unsigned beeps_ = 0;
  uint64_t version_ = 0;
  bool cursor_visible_ = false;
};

}  // namespace platform
