// Drop shadows, direct colouring of a rectangle, the centred message box and the two prompt
// boxes ("Device di uscita" and "Nome file") of the screen library. They draw on the
// Screen in the colours the caller has selected; shadows exist only on the colour segment.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace screenlib {

// Box characters of code page 437 and the desk's light shade.
namespace glyph {
constexpr char kTopLeft = char(0xDA), kTopRight = char(0xBF);
constexpr char kBottomLeft = char(0xC0), kBottomRight = char(0xD9);
constexpr char kHorizontal = char(0xC4), kVertical = char(0xB3);
constexpr char kLightShade = char(176);
}  // namespace glyph

constexpr int kShadowFg = 8, kShadowBg = 0;
// The message box's colours on a monochrome display: reverse video.
constexpr int kMonoBoxFg = 0, kMonoBoxBg = 7;

// The cursor stands just right of a box row's right edge: the two cells there take the
// shadow colour (8 on 0) and keep their characters; the cursor ends two cells further.
// Then f on b is selected. On the monochrome segment only the colours are selected.
void right_shadow(platform::Platform& p, int f, int b);
// Row r from column c, n + 1 cells, take the shadow colour, which stays selected.
// Nothing on the monochrome segment. Cells beyond column 80 are left out.
void bottom_shadow(platform::Platform& p, int row, int col, int length);
// Writes the attribute byte of every cell of the rectangle; the characters stay.
void paint(platform::Platform& p, int top, int bottom, int left, int right, uint8_t attr);

// The centred box on rows 11 to 13 with its shadows. On the monochrome segment f and b are
// first replaced by the library's colours (also in the caller's variables). Draws only; the
// caller waits. A text longer than 74 characters is cut so that the box stays on the screen.
void message_box(platform::Platform& p, const std::string& text, int& f, int& b);
constexpr int kMessageBoxMax = 74;
// The same box with one text row a line (rows 11 to 12 + the count), as wide as the widest
// line; the shorter lines are centred in it. One line draws exactly the box above.
void message_box(platform::Platform& p, const std::vector<std::string>& lines, int& f, int& b);

// Rows 10 to 12 from column 28, in the colours selected; then f on b. The answer is read
// at row 11, column 57 (20 columns).
void output_device_box(platform::Platform& p, int f, int b);
constexpr int kDeviceRow = 11, kDeviceCol = 57, kDeviceWidth = 20;

// Rows r + 5 to r + 7 from column 2, in the colours selected; then f on b. The name is read
// at row r + 6, column 15 (60 columns).
void file_name_box(platform::Platform& p, int row, int f, int b);
constexpr int kNameCol = 15, kNameWidth = 60;

}  // namespace screenlib
