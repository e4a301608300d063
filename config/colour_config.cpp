// DAVO2CFG's start, main loop, questions and the writing of davo.ini. The program has no
// error handler: every failure ends it, and because davo.ini is only ever replaced by a
// complete new file, the shell then reads the old colours or the new ones, never a mix.
#include "config/colour_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/environment.h"
#include "common/error_causes.h"
#include "config/picture.h"
#include "platform/basic_error.h"
#include "platform/cp437.h"
#include "platform/text.h"
#include "screenlib/help_window.h"

namespace config {
namespace {

namespace fs = std::filesystem;

constexpr int kZone = 14;  // PRINT's comma zones
constexpr const char* kItemKeys = "mbgef";
const char* const kLabels[kItems] = {"  Menu    ", "  Barre   ", "  Guida   ", "  Edit    ",
                                     " Finestre "};
constexpr char kRightTriangle = char(16), kLeftTriangle = char(17);
constexpr int kBlink = 16;
constexpr int kPlainCursorFg = 23;  // blinking white, for the cells whose sample is invisible
const char* const kNames[kItems] = {"Menu", "Barre", "Guida", "Edit", "Finestre"};
// Shown instead of the save question while a colour would hide its text; the key messages
// on the screen say how to go on ("C" takes the current colours).
const char* const kUnreadable = "Colori illeggibili (testo come lo sfondo):";

std::string number_text(int v) {
  return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -long(v) : long(v)) + " ";
}

char key_letter(const std::string& key) {
  return key.size() == 1 ? platform::lower(key[0]) : '\0';
}

// The picture's bytes: the current folder, the installation's data folder, then the
// further folders the caller names.
std::string read_picture(platform::Files& files, const char* name,
                         const std::vector<fs::path>& more_folders) {
  std::vector<fs::path> places;
  if (files.exists(name)) places.push_back(files.resolve(name));
  if (!files.data_dir().empty()) {
    platform::Files data(files.file_system(), files.data_dir());
    if (data.exists(name)) places.push_back(data.resolve(name));
  }
  for (const fs::path& folder : more_folders) {
    platform::Files more(files.file_system(), folder);
    if (more.exists(name)) places.push_back(more.resolve(name));
  }
  for (const fs::path& path : places) {
    try {
      return files.file_system().read(path, platform::kMaxScreenImage);
    } catch (const platform::BasicError&) {
      // Not a picture that can be read: the next place.
    }
  }
  throw platform::BasicError(platform::err::kFileNotFound, std::string("manca il file ") + name);
}

class ColourConfig {
 public:
  ColourConfig(platform::Platform& p, common::Settings settings,
               std::vector<fs::path> picture_folders)
      : p_(p), s_(p.screen), messages_(std::move(settings.messages)),
        current_(settings.colours), picture_folders_(std::move(picture_folders)) {}

  bool run() {
    s_.color(7, 0);
    s_.cls();
    s_.set_width(platform::kColumns, 25);
    s_.cls();
    const bool mono = s_.segment() == platform::kMonoSegment;
    std::string picture = read_picture(*p_.files, mono ? kMonoPicture : kColourPicture, picture_folders_);
    try {
      s_.load_image(picture);
    } catch (const platform::BasicError& e) {
      throw platform::BasicError(e.code(), std::string("immagine non valida: ") +
                                               (mono ? kMonoPicture : kColourPicture));
    }
    s_.locate(kFirstLabelRow, 1);
    for (int m = kFirstKeyMessage; m < kFirstKeyMessage + kKeyMessages; ++m)
      s_.print_line(messages_[m]);
    show_labels(kCurrentColumn, current_);

    for (;;) {
      draw_cursor();
      std::string key = p_.inkey();
      if (key.empty()) continue;
      if (warned_) clear_question_row();
      const char c = key_letter(key);
      const char* item = c ? std::strchr(kItemKeys, c) : nullptr;
      if (item) {
        int bright = ask(kBrightMessage) == 's' ? 8 : 0;
        new_[item - kItemKeys] = cell_attribute() + bright;
        show_labels(kNewColumn, new_);
      } else if (c == 'c') {
        new_ = current_;
        show_labels(kNewColumn, new_);
      } else if (key.size() == 1 && key[0] == platform::key::kEsc) {
        return false;
      } else if (key.size() == 1 && key[0] == platform::key::kEnter) {
        if (warn_unreadable()) continue;
        // Esc is taken as "no" too: Esc never changes davo.ini, whenever it is pressed.
        const char answer = ask(kSaveMessage);
        if (answer == 'n' || answer == platform::key::kEsc) return false;
        current_ = new_;
        write_ini(*p_.files, current_);
        return true;
      } else if (key.size() == 2 && key[0] == '\0') {
        move(uint8_t(key[1]));
      }
    }
  }

 private:
  int fg() const { return row_ - kGridTop; }
  int bg() const { return (col_ - kGridLeft) / kCellWidth; }
  int cell_attribute() const { return fg() + 16 * bg(); }

  void draw_cursor() {
    s_.locate(row_, col_);
    if (fg() == bg()) {
      s_.color(kPlainCursorFg, 0);
      s_.print(std::string(1, kRightTriangle) + "      " + kLeftTriangle);
    } else {
      s_.color(fg() + kBlink, bg());
      s_.print(std::string(1, kRightTriangle) + " AaBb " + kLeftTriangle);
    }
  }
  void redraw_cell() {
    s_.locate(row_, col_);
    s_.color(fg(), bg());
    s_.print(kSample);
  }
  void move(int scan) {
    switch (scan) {
      case platform::key::kUp: redraw_cell(); --row_; break;
      case platform::key::kDown: redraw_cell(); ++row_; break;
      case platform::key::kLeft: redraw_cell(); col_ -= kCellWidth; break;
      case platform::key::kRight: redraw_cell(); col_ += kCellWidth; break;
      default: return;
    }
    if (col_ < kGridLeft) col_ = kGridRight;
    if (col_ > kGridRight) col_ = kGridLeft;
    if (row_ < kGridTop) row_ = kGridBottom;
    if (row_ > kGridBottom) row_ = kGridTop;
  }
  void show_labels(int column, const Colours& colours) {
    for (int k = 0; k < kItems; ++k) {
      s_.locate(kFirstLabelRow + k, column);
      screenlib::select_attribute(s_, colours[k]);
      s_.print(kLabels[k]);
    }
  }
  // Shows a question on the last row, waits for the answer and wipes the row again.
  char ask(int message) {
    s_.color(7, 0);
    s_.locate(kQuestionRow, 1);
    s_.print(messages_[message]);
    std::string answer = p_.wait_key();
    clear_question_row();
    return key_letter(answer);
  }
  void clear_question_row() {
    s_.color(7, 0);
    s_.locate(kQuestionRow, 1);
    s_.print(std::string(platform::kColumns, ' '));
    warned_ = false;
  }
  // Saving a colour whose text cannot be seen would leave DAVO21 unreadable, with no way
  // back through its own menus: such items are named on the last row (until the next
  // key) and the grid goes on. True when there was one.
  bool warn_unreadable() {
    std::string names;
    for (int k = 0; k < kItems; ++k)
      if (unreadable(new_[k])) names += std::string(" ") + kNames[k];
    if (names.empty()) return false;
    s_.color(7, 0);
    s_.locate(kQuestionRow, 1);
    s_.print((kUnreadable + names).substr(0, platform::kColumns));
    warned_ = true;
    return true;
  }

  platform::Platform& p_;
  platform::Screen& s_;
  std::vector<std::string> messages_;
  Colours current_;
  Colours new_{};
  std::vector<fs::path> picture_folders_;
  int row_ = kStartRow, col_ = kStartCol;
  bool warned_ = false;  // the last row names unreadable items
};

}  // namespace

bool unreadable(int attribute) {
  return (attribute & 7) == ((attribute & 0x70) >> 4);
}

std::string ini_line(const Colours& colours) {
  std::string line;
  for (int k = 0; k < kItems; ++k) {
    line += number_text(colours[k]);
    if (k + 1 < kItems) line.append((kZone - line.size() % kZone) % kZone, ' ');
  }
  return line + "\r\n";
}

void write_ini(platform::Files& files, const Colours& colours) {
  // The existing davo.ini under its real (case-blind) name, else a new one here: written
  // whole through a scratch file of its own, so a crash, a full disk or a read-only davo.ini
  // leaves the old settings, and its permissions stay.
  try {
    files.file_system().write_whole(files.resolve(kIniFile), ini_line(colours));
  } catch (const platform::BasicError& e) {
    // The sibling's ending adds " (errore N)"; the meaning goes to a terminal in UTF-8.
    throw platform::BasicError(e.code(), "davo.ini non \xC3\xA8 stato scritto: " +
                                             platform::cp437_to_utf8(common::error_meaning(e.code())));
  }
}

bool run(platform::Platform& p, std::vector<std::filesystem::path> picture_folders) {
  p.screen.set_segment(common::choose_video_segment(*p.console));
  ColourConfig program(p, common::read_settings(*p.files), std::move(picture_folders));
  return program.run();
}

}  // namespace config
