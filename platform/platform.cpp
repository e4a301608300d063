// Line input at the cursor (LINE INPUT from the keyboard), shared by every program's
// prompts: echo in the current colours, Backspace, Esc to clear, Enter to end.
#include "platform/platform.h"

#include <utility>
#include <vector>

namespace platform {
namespace {
constexpr size_t kMaxLineInput = 255;  // BASIC's line buffer
}

std::string read_line(Platform& p, bool no_newline) {
  Screen& s = p.screen;
  const bool cursor_was = s.cursor_visible();
  s.show_cursor(true);
  std::string text;
  std::vector<std::pair<int, int>> where;  // the cell of each echoed character
  auto erase_last = [&] {
    auto [r, c] = where.back();
    where.pop_back();
    text.pop_back();
    s.locate(r, c);
    s.print(" ");
    s.locate(r, c);
  };
  for (;;) {
    std::string k = p.wait_key();
    if (k.empty() || k[0] == '\0') continue;  // extended keys do not edit the line
    auto c = uint8_t(k[0]);
    if (c == 13) break;
    if (c == 8) {
      if (!text.empty()) erase_last();
    } else if (c == 27) {
      while (!text.empty()) erase_last();
    } else if (c >= 32 && text.size() < kMaxLineInput) {
      s.print(std::string(1, char(c)));
      // The cell just written: column 80 leaves the wrap pending.
      where.emplace_back(s.cursor_row(), s.wrap_pending() ? kColumns : s.cursor_col() - 1);
      text += char(c);
    }
  }
  if (!no_newline) s.newline();
  s.show_cursor(cursor_was);
  return text;
}

}  // namespace platform
