// DAVO2HLP's start, choice loop and end. The caller's screen is saved to "help1.$$$" first
// and comes back from it at the end, whatever happens in between, so that the shell always
// finds its own screen and no image file stays behind.
#include "help/help_viewer.h"

#include <algorithm>
#include <cctype>

#include "common/environment.h"
#include "platform/basic_error.h"
#include "screenlib/boxes.h"
#include "screenlib/help_window.h"
#include "screenlib/mouse.h"

namespace help {
namespace {

// Runs the help viewer from the command tail to the restored screen. The run function sets up the
// display and mouse, saves the caller's screen, draws the list of topics and hands control to
// choice_loop, which opens topics until Esc or the right button. Topics count from 1, and topic t
// stands on row kBoxTop + t; drawing, highlighting and mouse clicks all depend on that. The
// numbers above index settings.colours.
constexpr int kMenu = 0, kBarre = 1, kGuida = 2;  // the colours the viewer uses
constexpr int kTitleField = 25;

// Covers the 25 title columns between the two frame characters, so the frame keeps its colour.
void paint_row(platform::Platform& p, int row, int attribute) {
  screenlib::paint(p, row, row, kBoxLeft + 1, kBoxLeft + kTitleField, uint8_t(attribute));
}

void draw_topic_box(platform::Platform& p, const std::vector<std::string>& titles, int menu) {
  platform::Screen& s = p.screen;
  screenlib::select_attribute(s, menu);
  const int fg = s.fg(), bg = s.bg();
  const std::string rule(kTitleField, char(0xC4));
  s.locate(kBoxTop, kBoxLeft);
  s.print("\xDA" + rule + "\xBF");
  for (int t = 1; t <= kTopicCount; ++t) {
    s.locate(t + kBoxTop, kBoxLeft);
    s.print("\xB3");
    // The two backslashes and the 23 blanks between them make a PRINT USING field of 25
    // characters: shorter titles are padded and longer ones cut, which keeps the right border in
    // line.
    s.print_using("\\" + std::string(kTitleField - 2, ' ') + "\\", titles[t]);
    s.print("\xB3");
    screenlib::right_shadow(p, fg, bg);
  }
  s.locate(kBoxTop + kTopicCount + 1, kBoxLeft);
  s.print("\xC0" + rule + "\xD9");
  screenlib::right_shadow(p, fg, bg);
  screenlib::bottom_shadow(p, kBoxTop + kTopicCount + 2, kBoxLeft + 2, kTitleField + 1);
}

enum class Event { None, Enter, Esc, Down, Up };

// Enter and Esc arrive as a single character, while the arrows are compared as whole extended key
// strings.
Event to_event(const std::string& key) {
  if (key.size() == 1 && key[0] == platform::key::kEnter) return Event::Enter;
  if (key.size() == 1 && key[0] == platform::key::kEsc) return Event::Esc;
  if (key == platform::key::ext(platform::key::kDown)) return Event::Down;
  if (key == platform::key::ext(platform::key::kUp)) return Event::Up;
  return Event::None;
}

// Collects the digits of element 0 and caps the result at the titles present, so "12" with nine
// titles gives 9. An empty list gives -1, which choice_loop raises to 1 to keep its modulo valid.
int topic_count_of(const std::vector<std::string>& titles) {
  int n = 0;
  for (char c : titles.empty() ? std::string() : titles[0])
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return std::min(n, int(titles.size()) - 1);
}

void remove_images(platform::Files& files) {
  for (const char* name : {kFoundScreenImage, screenlib::kHelpImage})
    if (files.exists(name)) files.kill(name);
}

void choice_loop(platform::Platform& p, screenlib::MouseDriver& mouse,
                 const common::Settings& settings,
                 const std::vector<std::string>& titles, int line_count) {
  const int menu = settings.colours[kMenu], barre = settings.colours[kBarre];
  std::vector<std::string> text_lines;
  // The list's length is the number held in element 0 of the titles.
  const int topic_count = std::max(1, topic_count_of(titles));
  int topic = 1;
  for (;;) {
    // Runs again on each pass, which also brings the bar back after a help window closes.
    paint_row(p, topic + kBoxTop, barre);
    Event ev = Event::None;
    while (ev == Event::None) {
      screenlib::MouseStatus m = screenlib::mouse_status(p, mouse);
      if (m.right) {
        ev = Event::Esc;
        break;
      }
      if (m.left && m.row >= kFirstTopicRow && m.row <= kLastTopicRow) {
        // The old row loses its bar before topic changes; afterwards its number would be lost. The
        // arrow cases keep the same order.
        paint_row(p, topic + kBoxTop, menu);
        topic = m.row - kBoxTop;
        ev = Event::Enter;
        break;
      }
      std::string key = p.inkey();
      if (key.empty()) continue;
      ev = to_event(key);
      if (ev == Event::None) break;  // any other key: nothing, highlight again
    }
    switch (ev) {
      case Event::Enter:
        screenlib::help_window(p, text_lines, titles, settings.messages, topic, line_count,
                               settings.colours[kGuida], barre);
        break;
      case Event::Esc:
        return;
      case Event::Down:
        paint_row(p, topic + kBoxTop, menu);
        // Wraps at the end: with nine topics, 3 goes to 4 and 9 goes back to 1.
        topic = topic % topic_count + 1;
        break;
      case Event::Up:
        paint_row(p, topic + kBoxTop, menu);
        topic = topic == 1 ? topic_count : topic - 1;
        break;
      case Event::None:
        break;
    }
  }
}

}  // namespace

// Element 0 holds the count as text, so that titles[t] is the title of topic t. A new topic needs
// its title here in step with kTopicCount.
std::vector<std::string> topic_titles() {
  return {std::to_string(kTopicCount),
          " Processore dei comandi ",
          " Il linguaggio DAVO ",
          " Il L.O.E. ",
          " Edit - editor fullscreen",
          " Edlin - editor di linea",
          " Il Compilatore ",
          " Diagrammi sintattici",
          " Istruzioni Vexor",
          " Pagedt"};
}

// Skips leading blanks and reads digits up to the first other character: " 43" gives 43, while "",
// "/50" and "60" give 25. The limit of 1000 stops long digit strings before they overflow.
int line_count_from_tail(const std::string& tail) {
  size_t i = 0;
  while (i < tail.size() && tail[i] == ' ') ++i;
  long value = 0;
  for (; i < tail.size() && std::isdigit(uint8_t(tail[i])) && value < 1000; ++i)
    value = value * 10 + (tail[i] - '0');
  return value == 43 || value == 50 ? int(value) : 25;
}

void run(platform::Platform& p) {
  const int line_count = line_count_from_tail(p.command_tail);
  common::Settings settings = common::read_settings(*p.files);
  platform::Screen& s = p.screen;
  s.set_segment(common::choose_video_segment(*p.console));
  if (s.lines() != line_count) {
    // The caller's cells survive the change of text mode (the display memory holds all
    // 50 rows whatever the mode).
    std::vector<platform::Cell> found;
    for (int r = 1; r <= platform::kMaxLines; ++r)
      for (int c = 1; c <= platform::kColumns; ++c) found.push_back(s.cell(r, c));
    s.set_width(platform::kColumns, line_count);
    // Writes the cells back in the order they were collected, so the running index i needs no row
    // arithmetic.
    for (int r = 1, i = 0; r <= platform::kMaxLines; ++r)
      for (int c = 1; c <= platform::kColumns; ++c) s.put_cell(r, c, found[i++]);
  }
  screenlib::select_attribute(s, settings.colours[kMenu]);
  screenlib::MouseDriver mouse;
  screenlib::mouse_reset(p, mouse);
  screenlib::mouse_show(p, mouse);
  screenlib::mouse_hide(p, mouse);

  // Done before the try block, because the handler can only load an image that has been written.
  // The pointer is hidden at this moment.
  screenlib::save_screen_image(p, kFoundScreenImage);
  try {
    screenlib::mouse_show(p, mouse);
    const std::vector<std::string> titles = topic_titles();
    draw_topic_box(p, titles, settings.colours[kMenu]);
    choice_loop(p, mouse, settings, titles, line_count);
    screenlib::mouse_hide(p, mouse);
  } catch (...) {
    // Leave the caller its screen and no image files, then let the error end the program.
    try {
      // The image is loaded before remove_images deletes it. An error during this clean-up is
      // swallowed, so that the rethrow below passes on the original one.
      screenlib::load_screen_image(p, kFoundScreenImage);
      remove_images(*p.files);
    } catch (...) {
    }
    throw;
  }
  screenlib::load_screen_image(p, kFoundScreenImage);
  remove_images(*p.files);
  screenlib::mouse_show(p, mouse);
}

}  // namespace help
