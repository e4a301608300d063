// The file chooser and the output-device prompt that the compiler, the template editor and
// the listing tools start with. The chooser lists a pattern in a box from the wide listing
// of "dir PATTERN /w > dd.tmp"; the arrows move the highlight, Enter picks, Esc leaves.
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
  std::string file;    // the name picked (trailing blanks removed)
  bool chosen = false; // false after Esc or when the picked entry was empty
  std::string device;  // the output device; empty after Esc (no prompt then)
};

constexpr int kChooserMaxLines = 20;  // lines of the listing; more is BASIC error 9
constexpr int kChooserHighlight = 0x70;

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

}  // namespace common
