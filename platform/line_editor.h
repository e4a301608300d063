// The bounded line editor behind every typed answer (LINE INPUT, the prompt boxes, the
// template editor's questions): the text fills consecutive cells from its first cell,
// going on at the next row after column 80; Backspace erases the last character, Esc all
// of them, Enter ends; extended keys and the other control keys are ignored.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace platform {

struct LineField {
  int row = 1, col = 1;  // the first cell of the text
  int max_len = 0;       // typing stops at this many characters
  // Cells that belong to the field: blanked before the first key and after the text on
  // every change. 0: only the cells that held typed text are blanked again.
  int width = 0;
  std::optional<uint8_t> attr{};  // the field's attribute; none: the current colours
};

// Reads a text in the field and returns it. Meanwhile the cursor shows on the cell after
// the text (on the last cell of the screen at most); its visibility is put back after.
std::string edit_line(Platform& p, const LineField& field);

}  // namespace platform
