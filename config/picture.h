// The two screen pictures of DAVO2CFG, drawn from a small text description: the grid of
// colour samples and the decoration around it, in a colour and a monochrome form. The
// build turns the description into davo-c.bld and davo-m.bld; the tests draw it directly.
#pragma once
#include <stdexcept>
#include <string>

#include "platform/screen.h"

namespace config {

// The grid of samples: 8 rows of foregrounds by 8 cells of backgrounds.
constexpr int kGridTop = 9, kGridBottom = 16;
constexpr int kGridLeft = 10, kGridRight = 66, kCellWidth = 8;
inline constexpr const char* kSample = "  AaBb  ";

struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Draws the description on a cleared 25-line screen, in its colour form (mono false) or its
// monochrome form. Description lines (UTF-8; ";" starts a comment):
//   attr COLOUR MONO          attribute bytes for what follows (decimal or 0x..)
//   fill R1 R2 C1 C2 "c"      fills the rectangle with the character
//   text R C "words"          writes the text from row R, column C
//   box R1 C1 R2 C2           a single-line frame
//   grid R C                  the 8 x 8 samples, each "  AaBb  " in its own colours
// A malformed line raises PictureError naming its number.
void draw_picture(platform::Screen& screen, const std::string& description, bool mono);

// The BSAVE image of the picture, with the segment of its display (B800h or B000h).
std::string picture_image(const std::string& description, bool mono);

}  // namespace config
