// Line input at the cursor (LINE INPUT from the keyboard): the line editor in the current
// colours, as long as BASIC's line buffer.
#include "platform/platform.h"

#include "platform/line_editor.h"

namespace platform {
namespace {
constexpr int kMaxLineInput = 255;  // BASIC's line buffer
}

std::string read_line(Platform& p, bool no_newline) {
  Screen& s = p.screen;
  std::string text = edit_line(p, {s.cursor_row(), s.cursor_col(), kMaxLineInput});
  if (!no_newline) s.newline();
  return text;
}

}  // namespace platform
