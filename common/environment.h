// The environment of DAVO21 and of every tool inside it: the message table, the five named
// colours, the work file, the line count and the video segment, loaded from davo.msg,
// davo.ini and davo.prj by environment_setup. Also the small shared notices: set colour,
// the key marker, the error notice and the argument-error notice.
//
// A tool starts from a fresh Environment:
//     common::Environment env = common::environment_setup(p);
//     common::set_colour(p, env, common::Menu);
// and reports a failure with common::error_notice(p, env, cause) or with its own messages
// (env.messages[n], platform::replace_char for the placeholders).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/basic_error.h"
#include "platform/platform.h"

namespace common {

constexpr int kMessageCount = 51;  // messages 0..50
constexpr int kColourCount = 5;

// The five colours in the order of davo.ini (and of the labels of DAVO2CFG).
enum Colour { Menu = 0, Barre = 1, Guida = 2, Edit = 3, Finestre = 4 };

// Message numbers that the shell itself shows.
namespace msg {
constexpr int kErrorNotice = 0;
constexpr int kBottomBar = 1;
}  // namespace msg

// The four output fields of PRINT USING: "\" + blanks + "\", 80, 16, 25 and 8 columns.
enum Field { Field80 = 0, Field16 = 1, Field25 = 2, Field8 = 3 };

struct Environment {
  uint16_t segment = platform::kColourSegment;  // B000h on a monochrome display
  int lines = 25;                                // 25, 43 or 50
  std::array<std::string, kMessageCount> messages{};
  std::array<int, kColourCount> colours{};  // attributes, indexed by Colour
  std::string work_file;                    // "" when none is set
  int fg = 7, bg = 0;                       // the pair last chosen by set_colour
  std::array<std::string, 4> fields{};      // indexed by Field
  std::string blank_line;                   // 80 blanks
  int current_menu = 1, current_item = 1;

  const std::string& message(int n) const { return messages.at(size_t(n)); }
  int colour(Colour c) const { return colours[c]; }
  const std::string& field(Field f) const { return fields[f]; }
};

// A shared data file that is missing, unreadable or malformed. It carries the BASIC error
// number the reading met (53 missing, 62 too short, 9 too many entries, 13 not a number),
// so that a tool's handler can treat it as any run-time error; what() names the file and
// what is wrong, for the one-line complaint DAVO21 prints before it ends.
class DataFileError : public platform::BasicError {
 public:
  DataFileError(int code, std::string file, const std::string& what)
      : platform::BasicError(code, file + ": " + what), file_(std::move(file)) {}
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

// Reads davo.msg, davo.ini and davo.prj (current folder first, then the installation's
// data folder), chooses the video segment (and sets it on the Screen), builds the fields
// and takes the line count from the command tail. Does not change the screen mode.
// Throws DataFileError for a missing or malformed davo.msg or davo.ini; a missing or empty
// davo.prj only means that no work file is set.
Environment environment_setup(platform::Platform& p);

// The settings that DAVO2HLP and DAVO2CFG read at their start, with the same readers as
// environment_setup, so that all three programs accept and refuse exactly the same files.
struct Settings {
  std::vector<std::string> messages;  // kMessageCount entries
  std::array<int, kColourCount> colours{};
};
Settings read_settings(platform::Files& files);

// The readers behind environment_setup and read_settings.
std::array<std::string, kMessageCount> read_message_file(platform::Files& files);
std::array<int, kColourCount> read_colour_file(platform::Files& files);
std::string read_work_file(platform::Files& files);
// "/43" -> 43, "/50" -> 50 (leading blanks removed, letters upper-cased), else 25.
int line_count_from_tail(const std::string& tail);
// B000h when the terminal has no colours (or DAVO_MONO=1), else B800h.
uint16_t choose_video_segment(const platform::Console& console);
// The lines of a data file (current folder first, then the data folder); DataFileError
// when it cannot be opened or read.
std::vector<std::string> read_data_lines(platform::Files& files, const std::string& name);

// Decodes an attribute (foreground bits 0-2 and bright bit 3, background bits 4-6),
// selects it on the screen and records it as the current colour pair.
void set_colour(platform::Platform& p, Environment& env, int attribute);
inline void set_colour(platform::Platform& p, Environment& env, Colour c) {
  set_colour(p, env, env.colour(c));
}

// " T " at the last screen line, column 77, in the current colours; then waits for a key.
void key_marker_and_wait(platform::Platform& p);
// Message 0 between six blanks on each side in the message box in the Finestre colour,
// with the cause (what went wrong, see error_causes.h) on a second line of the box when
// one is given; then the key marker and the wait.
void error_notice(platform::Platform& p, Environment& env, const std::string& cause = "");
// A command without its argument: the error notice, then the key marker and wait again.
void argument_error_notice(platform::Platform& p, Environment& env,
                           const std::string& cause = "");
// Reads the five colours of davo.ini again and sets the screen to 80 x the line count.
void reread_colours(platform::Platform& p, Environment& env);

}  // namespace common
