// The bounded line editor: one key loop, and one drawing of the field after each change
// (the text, then blanks over the cells it held before or the field owns).
#include "platform/line_editor.h"

#include <algorithm>

namespace platform {

std::string edit_line(Platform& p, const LineField& field) {
  Screen& s = p.screen;
  const int start = (field.row - 1) * kColumns + (field.col - 1);  // cell index, from 0
  const int last = s.lines() * kColumns - 1;
  std::string text;
  auto draw = [&](size_t shown_before) {
    const uint8_t attr = field.attr.value_or(s.current_attr());
    const int cells = std::max({field.width, int(shown_before), int(text.size())});
    for (int i = 0; i < cells && start + i <= last; ++i) {
      const int cell = start + i;
      const char c = i < int(text.size()) ? text[size_t(i)] : ' ';
      s.put_cell(cell / kColumns + 1, cell % kColumns + 1, {uint8_t(c), attr});
    }
    const int cursor = std::min(start + int(text.size()), last);
    s.locate(cursor / kColumns + 1, cursor % kColumns + 1);
  };
  const bool cursor_was = s.cursor_visible();
  s.show_cursor(true);
  draw(0);
  for (;;) {
    const std::string k = p.wait_key();
    if (k.empty() || k[0] == '\0') continue;  // extended keys do not edit the line
    const auto c = uint8_t(k[0]);
    const size_t shown_before = text.size();
    if (c == key::kEnter) break;
    if (c == key::kBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (c == key::kEsc) {
      text.clear();
    } else if (c >= 32 && int(text.size()) < field.max_len) {
      text += char(c);
    } else {
      continue;
    }
    draw(shown_before);
  }
  s.show_cursor(cursor_was);
  return text;
}

}  // namespace platform
