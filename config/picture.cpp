// Interprets the picture description line by line onto a Screen. The description is kept
// as text in the source tree, so that the decoration can be changed without touching code;
// the samples themselves are drawn here, because their colours follow from their place.
#include "config/picture.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "platform/cp437.h"

namespace config {
namespace {

// Turns a picture description into cells on a Screen, one line at a time. Each line is cut up by
// split_words, and draw_picture picks a branch by the first word. The operands pass through
// number_of or quoted_text before they are used, and bad ones leave through fail as a
// PictureError. The attribute byte is the one drawing setting carried from line to line. Cells go
// straight to the Screen, so after an error the earlier lines are already drawn.
[[noreturn]] void fail(int line, const std::string& why) {
  throw PictureError("line " + std::to_string(line) + ": " + why);
}

// Splits a description line into words; a word in double quotes may hold blanks.
std::vector<std::string> split_words(const std::string& line, int number) {
  // Quoted words keep their quotes, so that quoted_text can tell them from bare ones. A ";"
  // between quotes is text; elsewhere it ends the line.
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    if (line[i] == ';') break;
    if (line[i] == '"') {
      size_t close = line.find('"', i + 1);
      if (close == std::string::npos) fail(number, "unterminated quote");
      words.push_back(line.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    size_t end = line.find_first_of(" \t;", i);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// Base 0 accepts decimal, 0x and octal forms: "0x1F" gives 31 and "010" gives 8. Comparing used
// with the length rejects trailing characters, as in "12a".
int number_of(const std::string& word, int line, int low, int high) {
  size_t used = 0;
  long v = 0;
  try {
    v = std::stol(word, &used, 0);
  } catch (const std::exception&) {
    fail(line, "not a number: " + word);
  }
  if (used != word.size() || v < low || v > high)
    fail(line, "out of range: " + word);
  return int(v);
}

std::string quoted_text(const std::string& word, int line) {
  if (word.size() < 2 || word.front() != '"' || word.back() != '"')
    fail(line, "text must be in double quotes");
  // The conversion comes before any length check, so callers count screen cells and not UTF-8
  // bytes.
  return platform::utf8_to_cp437(word.substr(1, word.size() - 2));
}

}  // namespace

void draw_picture(platform::Screen& screen, const std::string& description, bool mono) {
  constexpr int kRows = 25;
  screen.set_segment(mono ? platform::kMonoSegment : platform::kColourSegment);
  screen.color(7, 0);
  screen.set_width(platform::kColumns, kRows);
  uint8_t attr = 0x07;
  std::istringstream in(description);
  std::string line;
  int number = 0;
  auto put = [&](int r, int c, uint8_t ch) { screen.put_cell(r, c, platform::Cell{ch, attr}); };
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error matches the description.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = split_words(line, number);
    if (w.empty()) continue;
    const std::string& op = w[0];
    auto arity = [&](size_t n) {
      if (w.size() != n + 1) fail(number, op + " takes " + std::to_string(n) + " values");
    };
    auto row = [&](size_t i) { return number_of(w[i], number, 1, kRows); };
    auto col = [&](size_t i) { return number_of(w[i], number, 1, platform::kColumns); };
    if (op == "attr") {
      arity(2);
      // Only the value for the form being drawn is parsed; the put lambda holds attr by reference
      // and uses it from here on.
      attr = uint8_t(number_of(w[mono ? 2 : 1], number, 0, 255));
    } else if (op == "fill") {
      arity(5);
      std::string ch = quoted_text(w[5], number);
      if (ch.size() != 1) fail(number, "fill takes one character");
      // Both rows come before both columns here, unlike box. Ends are inclusive, and a reversed
      // range draws nothing.
      for (int r = row(1); r <= row(2); ++r)
        for (int c = col(3); c <= col(4); ++c) put(r, c, uint8_t(ch[0]));
    } else if (op == "text") {
      arity(3);
      int r = row(1), c = col(2);
      std::string t = quoted_text(w[3], number);
      // Ten characters from column 71 end at 80 and pass; from column 72 they fail.
      if (c + int(t.size()) - 1 > platform::kColumns) fail(number, "text runs past column 80");
      for (size_t i = 0; i < t.size(); ++i) put(r, c + int(i), uint8_t(t[i]));
    } else if (op == "box") {
      arity(4);
      int r1 = row(1), c1 = col(2), r2 = row(3), c2 = col(4);
      if (r2 <= r1 || c2 <= c1) fail(number, "empty box");
      for (int c = c1 + 1; c < c2; ++c) put(r1, c, 0xC4), put(r2, c, 0xC4);
      for (int r = r1 + 1; r < r2; ++r) put(r, c1, 0xB3), put(r, c2, 0xB3);
      put(r1, c1, 0xDA), put(r1, c2, 0xBF), put(r2, c1, 0xC0), put(r2, c2, 0xD9);
    } else if (op == "grid") {
      arity(2);
      if (row(1) != kGridTop || col(2) != kGridLeft)
        fail(number, "the grid belongs at row 9, column 10");
      // Foreground f sits in the low bits and background b from bit 4: f = 7, b = 1 gives 23. The
      // current attr is neither used nor changed.
      for (int f = 0; f < 8; ++f)
        for (int b = 0; b < 8; ++b)
          for (int i = 0; i < kCellWidth; ++i)
            screen.put_cell(kGridTop + f, kGridLeft + kCellWidth * b + i,
                            platform::Cell{uint8_t(kSample[i]), uint8_t(f + 16 * b)});
    } else {
      fail(number, "unknown word " + op);
    }
  }
}

std::string picture_image(const std::string& description, bool mono) {
  platform::Screen screen;
  draw_picture(screen, description, mono);
  return screen.save_image();
}

}  // namespace config
