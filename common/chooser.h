// The file chooser and the output-device prompt that the compiler, the template editor and
// the listing tools start with. The chooser lists a pattern in a box from the wide listing
// of "dir PATTERN /w > dd.tmp"; the arrows move the highlight, Enter picks, Esc leaves.
// A folder holds any number of files: the rows scroll in the box. A name too long for its
// field shows cut with a final "~" (the full name of the highlighted one stands on the
// box's lower edge), and picking it gives the full name.
//
//     common::ChooserResult r = common::file_chooser(p, env, "*.r");
//     if (!r.chosen) ...;                       // Esc or an empty entry
//     bool to_file_or_printer = common::output_device_flag(r.device);
//
// With a work file the tools skip the chooser and ask only for the device:
//     std::string device = common::output_device_prompt(p, env);
#pragma once
#include <string>
#include <vector>

#include "common/environment.h"
#include "platform/platform.h"

namespace common {

struct ChooserResult {
  std::string file;    // the full name of the entry picked (a folder's without brackets)
  bool chosen = false; // false after Esc or when the picked entry was empty
  std::string device;  // the output device; empty after Esc (no prompt then)
};

// Lines of the listing (five entries a line) that the chooser reads; more is BASIC error 9.
constexpr int kChooserMaxLines = 4000;
constexpr int kChooserHighlight = 0x70;
constexpr char kCutMark = '~';

// The box, the listing, the selection, then the device prompt unless Esc was pressed.
ChooserResult file_chooser(platform::Platform& p, Environment& env, const std::string& pattern);

// "Device di uscita": "SCRN:" (also for an empty answer), "LPT1:", "LPT2:" or "OUT.PRN",
// upper-cased; any other answer gets the bell and a new read. Ends with 7 on 0 selected.
std::string output_device_prompt(platform::Platform& p, Environment& env);
// True when the output does not go to the screen.
bool output_device_flag(const std::string& device);

// The entries of the wide listing (the lines of dd.tmp, code 1 already made blank): the
// entry lines, the file count from the summary line, and where each entry stands.
struct WideListing {
  std::vector<std::string> rows;  // the shown lines: entry rows only
  int file_count = 0;
  // Entry s (from 1): row (s - 1) / 5, field (s - 1) % 5.
  std::string entry(int s) const;
};
WideListing parse_wide_listing(const std::vector<std::string>& lines);
// Screen column of field k (0..4) of a row printed from column 3.
int entry_column(int k);

// The entries as the chooser offers them: the full name behind each field of the wide
// listing and the field's text as shown, a name too long for it cut with kCutMark.
struct ChooserEntry {
  std::string name;   // the full name; a folder's without its brackets
  std::string shown;  // at most platform::kWideNameMax characters
  bool cut = false;   // the name does not fit in its field
};
// Entries 1..file_count of `wide`, their full names taken from the long listing of the
// same folder (the lines of platform::directory_listing without /w, in the same order).
// An entry that the long listing does not confirm (the folder changed in between) keeps
// the field's own text.
std::vector<ChooserEntry> chooser_entries(const WideListing& wide,
                                          const std::vector<std::string>& long_lines);
// A name as its field shows it: cut to 13 characters and kCutMark when it is longer than
// the field; a folder as "[NAME]", cut inside its brackets.
std::string shown_name(const std::string& name, bool folder);

}  // namespace common
