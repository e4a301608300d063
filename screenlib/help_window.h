// The help window of the screen library: reads one topic of the help text file davo.hlp,
// shows it on the whole screen with a title row and a key-hint row, lets the user scroll it
// and puts the previous screen back on Esc (through the image file "help2.$$$").
#pragma once
#include <string>
#include <vector>

#include "platform/platform.h"

namespace screenlib {

constexpr int kMaxTopicLines = 1000;     // a topic holds at most this many lines
constexpr int kHelpHintMessage = 41;     // the last row of the window
constexpr int kTitleWidth = 25;          // the title's field on the first row
inline constexpr const char* kHelpFile = "davo.hlp";
inline constexpr const char* kHelpImage = "help2.$$$";
// Shown after the first kMaxTopicLines lines of a longer topic, so the reader knows that
// the text does not really end there.
inline constexpr const char* kTopicCutNotice =
    " ... (argomento troppo lungo: sono mostrate solo le prime 1000 righe)";

// Reads topic `topic` (from 1) of davo.hlp: the lines before the first "#" line are topic 1,
// each "#" line starts the next topic. text_lines[1..count] receive the lines (element 0 is
// unused, as in the caller's 0..1000 array); a topic longer than kMaxTopicLines keeps its
// first kMaxTopicLines lines followed by kTopicCutNotice. Returns count. A missing file is
// BASIC error 53, raised before anything else happens.
int read_help_topic(platform::Files& files, int topic, std::vector<std::string>& text_lines);

// The visible part of a topic: the numbers of the lines on the first and the last text row.
struct HelpView {
  int count = 0;  // lines in the topic
  int first = 1;
  int last = 0;
  int page = 20;  // line count - 5: a page step keeps three lines of the old page in view
};
HelpView start_view(int count, int line_count);
// Applies one key (DOS form) to the view; keys other than the four scroll keys change nothing.
void scroll_view(HelpView& view, const std::string& key);

// Shows topic `topic` until Esc, then loads the screen back from "help2.$$$" (the file stays;
// the viewer deletes it). titles[t] is the title of topic t; messages[41] the last row.
void help_window(platform::Platform& p, std::vector<std::string>& text_lines,
                 const std::vector<std::string>& titles,
                 const std::vector<std::string>& messages, int topic, int line_count,
                 int text_colour, int title_colour);

// Writes `text` into row `row` from column `col`, cut or padded with blanks to `width`
// cells, all in attribute `attr`. Bytes go in as glyphs (a control byte of a damaged text
// file shows as its picture instead of moving the cursor or scrolling the screen).
void put_field(platform::Screen& screen, int row, int col, const std::string& text, int width,
               uint8_t attr);

// The whole screen to and from a BSAVE image file (line count x 160 bytes after the header).
void save_screen_image(platform::Platform& p, const std::string& name);
void load_screen_image(platform::Platform& p, const std::string& name);

// Selects the colours of an IBM attribute byte as the settings describe them: foreground
// bits 0-2 plus bright bit 3, background bits 4-6; the higher bits are ignored.
void select_attribute(platform::Screen& screen, int attribute);

}  // namespace screenlib
