// Drawing the editing screen. Every piece is drawn into display memory cell by cell, so
// a redraw costs the same whatever the length of the lines (only 80 columns ever show).
#include "loe/screen.h"

#include <algorithm>

#include "platform/basic_str.h"

namespace loe {
namespace {
// In key order: entries 0 to 4 fill the bottom row and 5 to 9 the row above. The first three
// characters are the key name, the rest its text, so a new label must keep that split.
constexpr const char* kLabels[10] = {
    "F1 Esp. Template",    "F2 Canc. Template", "F3 Esp. Frase",     "F4 Canc. Frase",
    "F5 Prep. Compilaz.",  "F6 Abbandona",      "F7 Ins. Direttiva", "F8 Ins. Commento",
    "F9 Salva & Continua", "F0 Salva & Esci"};
// One blank, 3 columns of key name and 12 of text make 16, and five such labels fill the 80
// columns. Longer texts are cut: "Esp. Template" shows as "Esp. Templat".
constexpr int kLabelWidth = 16, kLabelName = 3, kLabelText = 12;
constexpr int kNameCol = 1, kTemplateCol = 28, kLineCol = 55, kKindCol = 75;

uint8_t window_attr(const EditorState& st) { return attribute(st.env.colour(common::Menu)); }
}  // namespace

uint8_t attribute(int colour) { return uint8_t(colour & 0x7F); }

void put_text(platform::Screen& s, int row, int col, const std::string& text, uint8_t attr,
              int field) {
  if (row < 1 || row > s.lines()) return;
  const int n = field > 0 ? field : int(text.size());
  // With no field, an empty text writes nothing. Only a field makes the loop run past the text's
  // end and blank old cells.
  for (int i = 0; i < n && col + i <= platform::kColumns; ++i) {
    const char c = i < int(text.size()) ? text[size_t(i)] : ' ';
    s.put_cell(row, col + i, {uint8_t(c), attr});
  }
}

void draw_header(platform::Platform& p, const EditorState& st) {
  std::string row(platform::kColumns, ' ');
  auto at = [&](int col, const std::string& t) {
    for (size_t i = 0; i < t.size() && col - 1 + int(i) < platform::kColumns; ++i)
      row[size_t(col - 1) + i] = t[i];
  };
  const std::string name_label = " Nome file : ";
  // The name gets 27 columns less the 13 of its label, so 14 characters. Later pieces overwrite
  // earlier ones in `row`, hence the left-to-right order.
  at(kNameCol, name_label + st.file.substr(0, size_t(kTemplateCol - kNameCol) - name_label.size()));
  at(kTemplateCol, "   Template : " + st.template_name);
  at(kLineCol, "   Riga : " + platform::basic_str(st.line) + " " + "   ");
  at(kKindCol, st.prog.is_main() ? "PRG" : "LIB");
  put_text(p.screen, 1, 1, row, attribute(st.env.colour(common::Barre)));
}

void draw_key_line(platform::Platform& p, const EditorState& st) {
  for (int i = 0; i < 10; ++i) {
    // On a 25-line screen F1 to F5 go to row 25 and F6 to F0 to row 24; F8 (i = 7) starts at
    // column 33.
    const int row = i < 5 ? st.lines() : st.lines() - 1;
    const int col = 1 + (i % 5) * kLabelWidth;
    const std::string label = kLabels[i];
    put_text(p.screen, row, col, " " + label.substr(0, kLabelName), kKeyNameAttr);
    put_text(p.screen, row, col + 1 + kLabelName, label.substr(kLabelName), kKeyLabelAttr,
             kLabelText);
  }
}

void draw_ruler(platform::Platform& p, const EditorState& st) {
  std::string ruler;
  for (int i = 0; i < 8; ++i) ruler += "\xC4\xC1\xC4\xC1\xC4\xC1\xC4\xC1\xC4\xC5";  // ─┴─┴─┴─┴─┼
  put_text(p.screen, kRulerRow, 1, ruler, window_attr(st));
}

void draw_window(platform::Platform& p, const EditorState& st, int first, int at) {
  const uint8_t a = window_attr(st);
  static const std::string kNone;
  // Row and line number advance together, so a partial redraw must pass the line that belongs on
  // row `at`. Numbers outside the program give an empty text, padded to 80 blanks.
  for (int r = at, i = first; r <= st.window_bottom(); ++r, ++i) {
    const std::string& text = i >= 1 && i <= st.prog.count() ? st.prog.line(i) : kNone;
    put_text(p.screen, r, 1, text, a, platform::kColumns);
  }
}

void clear_message_area(platform::Platform& p) {
  for (int r = kMessageTop; r <= kMessageBottom; ++r)
    put_text(p.screen, r, 1, "", kMessageAttr, platform::kColumns);
}

void build_screen(platform::Platform& p, const EditorState& st) {
  p.screen.color(7, 0);
  p.screen.cls();
  draw_header(p, st);
  clear_message_area(p);
  draw_key_line(p, st);
  draw_ruler(p, st);
  draw_window(p, st, st.first_shown(), kWindowTop);
  // Must come after draw_window, which gives every cell of its rows the window colour and would
  // wipe out the cursor.
  show_cursor(p, st);
}

void show_cursor(platform::Platform& p, const EditorState& st) {
  p.screen.set_attr(st.row, st.col, kCursorAttr);
}

void hide_cursor(platform::Platform& p, const EditorState& st) {
  // Uses the current st.row and st.col, so call it before they change; otherwise the old cell
  // stays inverted.
  p.screen.set_attr(st.row, st.col, window_attr(st));
}

}  // namespace loe
