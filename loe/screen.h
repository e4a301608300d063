// The editing screen: the header (file name, template name, line number, PRG or LIB), the
// message area (rows 2-4, 7 on 0), the ruler, the program window and the key line, and the
// cursor shown as a black-on-white cell. Cells are written directly, so that a line of any
// bytes (a control character too) shows as it is, cut at column 80.
#pragma once
#include <cstdint>
#include <string>

#include "loe/editor_state.h"
#include "platform/platform.h"

namespace loe {

constexpr uint8_t kMessageAttr = 0x07;
constexpr uint8_t kCursorAttr = 0x70;
constexpr uint8_t kKeyNameAttr = 0x70;   // 0 on 7
constexpr uint8_t kKeyLabelAttr = 0x31;  // 1 on 3
constexpr int kMessageTop = 2, kMessageRow = 3, kMessageBottom = 4, kRulerRow = 5;

// The attribute byte of a colour of davo.ini (bit 7 and the higher bits ignored).
uint8_t attribute(int colour);

// Writes text from (row, col) with one attribute, cut at column 80; `field` > 0 pads or
// cuts it to that many columns.
void put_text(platform::Screen& s, int row, int col, const std::string& text, uint8_t attr,
              int field = 0);

void draw_header(platform::Platform& p, const EditorState& st);
void draw_key_line(platform::Platform& p, const EditorState& st);
void draw_ruler(platform::Platform& p, const EditorState& st);
// Lines first, first + 1, ... from row `at` down to the window's last row; rows left over
// are blanked.
void draw_window(platform::Platform& p, const EditorState& st, int first, int at);
void clear_message_area(platform::Platform& p);
// The whole screen: clear, header, key line, ruler, the window as the cursor has it.
void build_screen(platform::Platform& p, const EditorState& st);

// The cursor cell in black on white; the cell it leaves gets the window colour back.
void show_cursor(platform::Platform& p, const EditorState& st);
void hide_cursor(platform::Platform& p, const EditorState& st);

}  // namespace loe
