// The cross-reference listing: for one DAVO source, the names it uses (identifier form) or
// the keywords it uses (keyword form), sorted by their character codes, each with the
// numbers of the lines where it occurs, in a box-drawn table of 80-column rows.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "listings/listing_io.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "common/tools.h"

namespace listings {

// Identifiers: the program's own names (menu item 5); Keywords: the language's words.
using XrefMode = common::XrefMode;

constexpr int kMaxNames = 500;
constexpr int kKeywordListSize = 87;  // "->", the 80 lines of key.dat, 6 predefined names
constexpr int kNameWidth = 12;
constexpr int kLinesWidth = 64;       // 16 line fields of 4 characters

// Entry 0 "->", entries 1..80 the lines of key.dat, 81..86 the predefined names.
class KeywordList {
 public:
  // Reads key.dat (current folder, then the data folder): 80 whole lines. Any failure:
  // ListingFailure with message 4.
  void load(platform::Files& files, int channel);
  // From the 80 lines of key.dat directly.
  void set(const std::vector<std::string>& key_dat_lines);
  bool contains(const std::string& token) const;
  const std::array<std::string, kKeywordListSize>& entries() const { return entries_; }

 private:
  std::array<std::string, kKeywordListSize> entries_{};
  std::unordered_set<std::string> lookup_;  // the same texts, for the exact comparison
};

// The names met so far with the lines of their occurrences, in the order of their codes.
class XrefTable {
 public:
  // Appends `line` to the occurrences of `name`, creating its entry if needed; a 501st
  // name is BasicError 9.
  void record(const std::string& name, int line);
  struct Entry {
    std::vector<int> lines;  // in the order met, a line once per occurrence
  };
  const std::map<std::string, Entry>& entries() const { return entries_; }

 private:
  std::map<std::string, Entry> entries_;  // std::string orders by unsigned codes
};

class SourceLines;

// Feeds the source lines one at a time.
class XrefBuilder {
 public:
  XrefBuilder(const KeywordList& keywords, XrefMode mode);
  ~XrefBuilder();
  void add_line(const std::string& line);
  const XrefTable& table() const { return table_; }
  int line_count() const { return line_; }

 private:
  const KeywordList& keywords_;
  XrefMode mode_;
  XrefTable table_;
  int line_ = 0;
  std::unique_ptr<SourceLines> lines_;
};

// The 4-character field of line number n; from 10000 on the number keeps all its digits
// behind a blank.
std::string line_field(int n);

// Writes the table (title, frame, entries, and a form feed when the device is not the
// screen), clearing the screen first and pausing between screenfuls when it is. False when
// Esc stopped it after an entry.
bool write_xref_table(const XrefTable& table, const std::string& source_name,
                      ListingOutput& out, ListingConsole& console);

// Reads the whole source from an open input channel into `table`, polling for Esc after
// every line (false when it was pressed). A failed line read: ListingFailure 5; a failure
// of the splitter, the tokeniser or the table: ListingFailure 3.
bool build_xref(platform::Files& files, int channel, const KeywordList& keywords,
                XrefMode mode, ListingConsole& console, XrefTable& table);
// The same without a keyboard.
XrefTable build_xref(platform::Files& files, int channel, const KeywordList& keywords,
                     XrefMode mode);

// The tool inside DAVO21: everything from the cleared state to the end (the caller then
// restarts DAVO21). The mode comes from the menu item (5: identifiers); the signature fits
// common::ToolHandlers::xref.
void run_xref(platform::Platform& p, XrefMode mode);

}  // namespace listings
