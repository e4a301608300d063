// Messages, answers and menus in the message area (rows 2-4, white on black). The key
// marker is written over the key line, which is drawn again after the wait.
#include "loe/dialogs.h"

#include <algorithm>

#include "common/environment.h"
#include "loe/screen.h"
#include "platform/basic_str.h"
#include "platform/line_editor.h"
#include "platform/text.h"

namespace loe {
namespace {
bool is_ext(const std::string& k, int scan) {
  return k.size() == 2 && k[0] == '\0' && uint8_t(k[1]) == scan;
}
constexpr int kMenuRowWidth = platform::kColumns;
}  // namespace

void show_text(platform::Platform& p, int row, const std::string& text) {
  put_text(p.screen, row, 1, text, kMessageAttr, platform::kColumns);
}

void show_message(platform::Platform& p, EditorState& st, int k, const std::string& value, int at) {
  const int number = k == kRuntime ? msg::kRuntimeError : msg::kNumbered + k;
  std::string text = st.env.message(number);
  if (at > 0) text = platform::replace_char(text, at, value);
  p.screen.beep();
  show_text(p, kMessageRow, text);
  p.screen.color(7, 0);
  common::key_marker_and_wait(p);
  clear_message_area(p);
  draw_key_line(p, st);
}

void report_error(platform::Platform& p, EditorState& st, int code) {
  show_message(p, st, kRuntime, platform::basic_str(code), msg::kErrorAt);
}

std::string read_answer(platform::Platform& p, int row, int col) {
  const int start = (row - 1) * platform::kColumns + (col - 1);  // cell index of the answer
  const int end = kMessageBottom * platform::kColumns;           // one past row 4, column 80
  const int room = std::max(0, end - start - 1);  // the last cell stays free for the cursor
  return platform::edit_line(p, {row, col, room, room + 1, kMessageAttr});
}

int template_menu(platform::Platform& p, EditorState& st, bool declarations) {
  const int first = declarations ? 1 : kDeclarationTemplates + 1;
  const int count = declarations ? kDeclarationTemplates : kStatementTemplates;
  const int width = declarations ? kDeclarationField : kStatementField;
  const int last = first + count - 1;
  if (st.selection < first || st.selection > last) st.selection = first;
  auto draw = [&] {
    for (int i = 0; i < count; ++i) {
      const int cell = i * width;
      const int row = kMessageTop + cell / kMenuRowWidth, col = cell % kMenuRowWidth + 1;
      const int pos = first + i;
      put_text(p.screen, row, col, st.names[size_t(pos)],
               pos == st.selection ? kCursorAttr : kMessageAttr, width);
    }
  };
  for (;;) {
    draw();
    const std::string k = p.wait_key();
    if (is_ext(k, platform::key::kLeft)) {
      st.selection = st.selection == first ? last : st.selection - 1;
    } else if (is_ext(k, platform::key::kRight)) {
      st.selection = st.selection == last ? first : st.selection + 1;
    } else if (k == std::string(1, platform::key::kEnter)) {
      clear_message_area(p);
      return st.selection - first + 1;
    } else if (k == std::string(1, platform::key::kEsc)) {
      st.selection = last + 1;
      clear_message_area(p);
      return 0;
    }
  }
}

std::string phrase_editor(platform::Platform& p, const std::string& start_text, int pos) {
  // The editing area is row 3. A text longer than the row scrolls under the cursor, which
  // never leaves the row: typing at its end goes on appending.
  constexpr int kRightStop = 79;
  std::string text = start_text;
  bool insert = false;
  int offset = 0;  // characters scrolled off the left edge
  auto limit = [&] { return std::max(kRightStop, int(text.size()) + 1); };
  pos = std::clamp(pos, 1, limit());
  auto draw = [&] {
    if (pos - offset > platform::kColumns) offset = pos - platform::kColumns;
    if (pos - offset < 1) offset = pos - 1;
    const std::string shown = offset < int(text.size()) ? text.substr(size_t(offset)) : "";
    put_text(p.screen, kMessageRow, 1, shown, kMessageAttr, platform::kColumns);
    p.screen.set_attr(kMessageRow, pos - offset, kCursorAttr);
  };
  clear_message_area(p);
  draw();
  for (;;) {
    const std::string k = p.wait_key();
    if (k.empty()) continue;
    if (k[0] == '\0') {
      if (k.size() != 2) continue;
      const int scan = uint8_t(k[1]);
      if (scan == platform::key::kLeft && pos > 1)
        --pos;
      else if (scan == platform::key::kRight && pos < limit())
        ++pos;
      else if (scan == platform::key::kIns)
        insert = !insert;
      else
        continue;
      draw();
      continue;
    }
    const auto c = uint8_t(k[0]);
    if (c == platform::key::kEnter) break;
    if (c == platform::key::kBackspace) {
      if (pos > 1) {
        if (pos - 2 < int(text.size())) text.erase(size_t(pos - 2), 1);
        --pos;
      }
    } else if (c == platform::key::kEsc) {
      text.clear();
      pos = 1;
    } else if (c >= 32) {
      if (pos > int(text.size()))
        text += char(c);
      else if (insert)
        text.insert(size_t(pos - 1), 1, char(c));
      else
        text[size_t(pos - 1)] = char(c);
      pos = std::min(pos + 1, limit());
    } else {
      continue;  // other control keys do not edit
    }
    draw();
  }
  return text;
}

}  // namespace loe
