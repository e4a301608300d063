// The help window: one topic of davo.hlp on the whole screen, scrolled by lines and pages.
// The topic is read before the screen is touched, so that a missing help file fails with
// the caller's screen intact; the previous screen travels through the image "help2.$$$".
#include "screenlib/help_window.h"

#include <algorithm>

#include <fstream>
#include <iterator>

#include "platform/basic_error.h"

namespace screenlib {
namespace {

constexpr int kHelpChannel = 1;
constexpr uint8_t kRule = 0xC4;        // "─"
constexpr uint8_t kRightTee = 0xB4;    // "┤"
constexpr uint8_t kLeftTee = 0xC3;     // "├"
constexpr int kRuleLength = 26;
constexpr int kFirstTextRow = 2;

// Bit 7 is dropped, as select_attribute ignores it too, so cells written directly match those
// cleared by cls: 0x9E gives 0x1E.
uint8_t attribute_byte(int attribute) { return uint8_t(attribute & 0x7F); }

}  // namespace

void save_screen_image(platform::Platform& p, const std::string& name) {
  try {
    p.files->write_all(name, p.screen.save_image(), platform::Encoding::Cp437);
  } catch (const platform::BasicError& e) {
    // The error code is kept for the caller; only the text is replaced, to name the image.
    throw platform::BasicError(e.code(), "non si puo' scrivere " + name +
                                             " nella cartella corrente");
  }
}

void load_screen_image(platform::Platform& p, const std::string& name) {
  // Read as raw bytes: an image is binary, never text to be decoded.
  std::string image;
  try {
    image = p.files->file_system().read(p.files->resolve(name), platform::kMaxScreenImage);
  } catch (const platform::BasicError& e) {
    throw platform::BasicError(e.code(), name + (e.code() == platform::err::kFileNotFound
                                                     ? ": file non trovato"
                                                     : ": file illeggibile"));
  }
  p.screen.load_image(image);
}

// Splits an attribute into the two numbers that color takes: 0x1E gives foreground 6 + 8 = 14 and
// background 1.
void select_attribute(platform::Screen& screen, int attribute) {
  int fg = (attribute & 7) + ((attribute & 8) ? 8 : 0);
  int bg = (attribute & 0x70) / 16;
  screen.color(fg, bg);
}

// Blanks fill the field up to width, so a short line wipes out what a longer one left there. Text
// beyond width or column 80 is cut, never wrapped.
void put_field(platform::Screen& screen, int row, int col, const std::string& text, int width,
               uint8_t attr) {
  for (int i = 0; i < width && col + i <= platform::kColumns; ++i) {
    uint8_t ch = i < int(text.size()) ? uint8_t(text[i]) : uint8_t(' ');
    screen.put_cell(row, col + i, platform::Cell{ch, attr});
  }
}

// A line starting with '#' ends one topic and begins the next, and is not stored itself. Topic 1
// is therefore the text before the first such line. A topic below 1 or past the last one gives a
// count of 0, not an error.
int read_help_topic(platform::Files& files, int topic, std::vector<std::string>& text_lines) {
  try {
    files.open_data(kHelpChannel, kHelpFile);
  } catch (const platform::BasicError& e) {
    throw platform::BasicError(e.code(), std::string("manca il file ") + kHelpFile);
  }
  platform::ChannelGuard guard(files, kHelpChannel);  // closed on every way out
  // Element 0 is a filler, so that line i of the topic is text_lines[i], counted from 1 as in
  // HelpView.
  text_lines.assign(1, std::string());
  int n = 1, count = 0;
  while (n <= topic && !files.eof(kHelpChannel)) {
    std::string line = files.line_input(kHelpChannel);
    if (!line.empty() && line[0] == '#') {
      ++n;
    } else if (n == topic) {
      if (count == kMaxTopicLines) {
        // More text than the window keeps: say so instead of silently dropping it.
        text_lines.push_back(kTopicCutNotice);
        // The notice counts as a line, so that the view can scroll down to it; the count can thus
        // reach kMaxTopicLines + 1.
        ++count;
        break;
      }
      text_lines.push_back(std::move(line));
      ++count;
    }
  }
  return count;
}

// Two screen rows go to the title and the hint. With 25 lines, 23 rows show text and a page is 20,
// so paging keeps three lines of the previous view. An empty topic gives last = 0, and no line is
// shown.
HelpView start_view(int count, int line_count) {
  HelpView v;
  v.count = count;
  v.first = 1;
  v.last = std::min(line_count - 2, count);
  v.page = line_count - 5;
  return v;
}

void scroll_view(HelpView& v, const std::string& key) {
  // The scrolling keys arrive as two characters, the first of them NUL; other input leaves the
  // view as it is.
  if (key.size() != 2 || key[0] != '\0') return;
  switch (int(uint8_t(key[1]))) {
    case platform::key::kDown:
      ++v.first;
      ++v.last;
      // At the end of the topic the whole step is undone, so the view keeps its height; a topic
      // shorter than the window does not move at all.
      if (v.last > v.count) {
        v.last = v.count;
        --v.first;
      }
      break;
    case platform::key::kUp:
      --v.first;
      --v.last;
      if (v.first < 1) {
        v.first = 1;
        ++v.last;
      }
      break;
    case platform::key::kPgDn:
      v.first += v.page;
      v.last += v.page;
      if (v.last > v.count) {
        v.last = v.count;
        // The last page is a full window, since page + 3 is the number of text rows. With 50 lines
        // and a page of 20, the views are 1-23, 21-43 and then 28-50. The lower limit of 1 serves
        // topics shorter than the window.
        v.first = std::max(1, v.last - v.page - 2);
      }
      break;
    case platform::key::kPgUp:
      v.first -= v.page;
      v.last -= v.page;
      if (v.first < 1) {
        v.first = 1;
        // Back at the top, this is the same range that start_view gives.
        v.last = std::min(v.page + 3, v.count);
      }
      break;
    default:
      break;
  }
}

void help_window(platform::Platform& p, std::vector<std::string>& text_lines,
                 const std::vector<std::string>& titles,
                 const std::vector<std::string>& messages, int topic, int line_count,
                 int text_colour, int title_colour) {
  int count = read_help_topic(*p.files, topic, text_lines);
  // This must come before cls, as the image is the only copy of the caller's screen; if it cannot
  // be written, the error leaves with that screen still showing.
  save_screen_image(p, kHelpImage);

  platform::Screen& s = p.screen;
  const uint8_t text_attr = attribute_byte(text_colour);
  const uint8_t title_attr = attribute_byte(title_colour);
  select_attribute(s, text_colour);
  s.cls();

  const std::string rule(kRuleLength, char(kRule));
  put_field(s, 1, 1, rule + char(kRightTee), kRuleLength + 1, text_attr);
  // A topic without a title gets a blank field, as does a missing hint below.
  const std::string title = topic >= 0 && topic < int(titles.size()) ? titles[topic] : "";
  put_field(s, 1, kRuleLength + 2, title, kTitleWidth, title_attr);
  put_field(s, 1, kRuleLength + 2 + kTitleWidth, char(kLeftTee) + rule, kRuleLength + 1,
            text_attr);
  const std::string hint =
      kHelpHintMessage < int(messages.size()) ? messages[kHelpHintMessage] : "";
  put_field(s, line_count, 1, hint, platform::kColumns, title_attr);
  select_attribute(s, text_colour);

  HelpView v = start_view(count, line_count);
  for (;;) {
    const int rows = line_count - 2;
    for (int r = 0; r < rows; ++r) {
      int i = v.first + r;
      // Rows past v.last are drawn as blanks, which clears lines left by the previous view. The
      // index stays in range because v.last never exceeds count.
      const std::string& line = i <= v.last ? text_lines[i] : std::string();
      put_field(s, kFirstTextRow + r, 1, line, platform::kColumns, text_attr);
    }
    std::string key = p.wait_key();
    if (key.size() == 1 && key[0] == platform::key::kEsc) break;
    scroll_view(v, key);
  }
  load_screen_image(p, kHelpImage);
}

}  // namespace screenlib
