// The cross-reference table: recording each listed token against its line, and writing the
// 80-column box-drawn table with its screen pauses through the output and console
// interfaces. The tool's frame (device, chooser, failures) is listing_tool.cpp; run_xref at
// the end of this file puts the two together.
#include "listings/xref.h"

#include "listings/listing_tool.h"
#include "listings/source_lines.h"
#include "platform/basic_error.h"

namespace listings {

namespace {

constexpr int kKeyDatLines = 80;
constexpr int kFieldWidth = 4;
constexpr int kTableHeadRows = 6;     // title, empty line, three frame rows, empty entry row
constexpr int kScreenReserve = 3;     // a pause when the rows pass the line count - 3
constexpr char kFormFeed = 12;

// Code page 437 double-line box characters.
constexpr char kH = char(0xCD), kV = char(0xBA);
constexpr char kTopLeft = char(0xC9), kTopTee = char(0xCB), kTopRight = char(0xBB);
constexpr char kMidLeft = char(0xCC), kCross = char(0xCE), kMidRight = char(0xB9);
constexpr char kBottomLeft = char(0xC8), kBottomTee = char(0xCA), kBottomRight = char(0xBC);

const char* const kPredefined[] = {"DATE$", "TIME$", "MAXINT", "MAXREAL", "TRUE", "FALSE"};

// Each frame row is 80 cells: three box characters, 13 for the name column and kLinesWidth (64)
// for the line numbers.
std::string frame(char left, char tee, char right) {
  return std::string(1, left) + std::string(13, kH) + tee + std::string(kLinesWidth, kH) + right;
}

// The resize also cuts: a name longer than the column loses its end, so the frame stays aligned.
std::string pad(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// "║" + 13 blanks + "║": the name column of a row without a name.
std::string empty_name() { return std::string(1, kV) + std::string(13, ' ') + kV; }

// Tokens that start with anything but a capital letter, such as numbers and operators, are dropped
// here; "->" is the one exception.
bool listed_candidate(const std::string& t) {
  return (!t.empty() && t[0] >= 'A' && t[0] <= 'Z') || t == "->";
}

}  // namespace

// --- keyword list ---------------------------------------------------------------------

void KeywordList::set(const std::vector<std::string>& key_dat_lines) {
  // Slot 0 holds "->", slots 1 to 80 the lines of key.dat and 81 to 86 the predefined names. A
  // shorter list leaves empty slots, so the lookup then holds the empty string too;
  // listed_candidate has already turned empty tokens away.
  entries_.fill({});
  entries_[0] = "->";
  for (int k = 1; k <= kKeyDatLines && k <= int(key_dat_lines.size()); ++k)
    entries_[k] = key_dat_lines[k - 1];
  for (int k = 0; k < 6; ++k) entries_[kKeyDatLines + 1 + k] = kPredefined[k];
  lookup_ = {entries_.begin(), entries_.end()};
}

void KeywordList::load(platform::Files& files, int channel) {
  failing_with(kMessageTables, [&] {
    files.open_data(channel, "key.dat");
    platform::ChannelGuard guard(files, channel);
    std::vector<std::string> lines;
    // All 80 lines are required: a file that ends early fails in this read and is reported with
    // kMessageTables. Lines after the 80th are not read.
    for (int k = 1; k <= kKeyDatLines; ++k) lines.push_back(files.line_input(channel));
    guard.close();
    set(lines);
  });
}

bool KeywordList::contains(const std::string& token) const { return lookup_.count(token) != 0; }

// --- table ----------------------------------------------------------------------------

void XrefTable::record(const std::string& name, int line) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    // The limit applies to new names only; a name already in the table still takes further lines
    // when the table is full.
    if (int(entries_.size()) >= kMaxNames) throw platform::BasicError(platform::err::kSubscriptOutOfRange);
    it = entries_.emplace(name, Entry{}).first;
  }
  it->second.lines.push_back(line);
}

std::string line_field(int n) {
  std::string digits = std::to_string(n);
  // 5 gives "   5" and 1234 gives "1234", with no blank before it. 12345 gives a field of six
  // characters, which the table writer has to allow for.
  if (digits.size() > size_t(kFieldWidth)) return " " + digits;
  // Two blanks and the number as BASIC prints it (a leading blank), the last 4 kept.
  std::string s = "   " + digits;
  return s.substr(s.size() - kFieldWidth);
}

XrefBuilder::XrefBuilder(const KeywordList& keywords, XrefMode mode)
    : keywords_(keywords), mode_(mode), lines_(std::make_unique<SourceLines>()) {}

XrefBuilder::~XrefBuilder() = default;

void XrefBuilder::add_line(const std::string& line) {
  // Counted before the split, so empty and comment lines also advance the number and the first
  // line is 1.
  ++line_;
  for (const std::string& st : lines_->split(line)) {
    if (!st.empty() && st[0] == '!') continue;
    int n = lines_->tokenise(st);
    for (int k = 1; k <= n; ++k) {
      const std::string& t = lines_->token(k);
      if (!listed_candidate(t)) continue;
      bool keyword = keywords_.contains(t);
      // One test serves both modes: FOR is recorded only in Keywords mode, a name that is not in
      // the list only in the other.
      if (keyword == (mode_ == XrefMode::Keywords)) table_.record(t, line_);
    }
  }
}

bool build_xref(platform::Files& files, int channel, const KeywordList& keywords,
                XrefMode mode, ListingConsole& console, XrefTable& table) {
  XrefBuilder b(keywords, mode);
  for (;;) {
    std::string line;
    // Reading and processing fail under different messages: a read error counts as a source that
    // cannot be opened, while too many statements in a line is a runtime error.
    bool more = failing_with(kMessageCannotOpen, [&] {
      if (files.eof(channel)) return false;
      line = files.line_input(channel);
      return true;
    });
    if (!more) break;
    failing_with(kMessageRuntimeError, [&] { b.add_line(line); });
    if (console.escape_pressed()) return false;
  }
  // Handed over only after the last line; after Esc the caller's table is left as it was.
  table = b.table();
  return true;
}

XrefTable build_xref(platform::Files& files, int channel, const KeywordList& keywords,
                     XrefMode mode) {
  ListingConsole no_keyboard;
  XrefTable t;
  build_xref(files, channel, keywords, mode, no_keyboard, t);
  return t;
}

// --- writing --------------------------------------------------------------------------

bool write_xref_table(const XrefTable& table, const std::string& source_name,
                      ListingOutput& out, ListingConsole& console) {
  const bool screen = console.screen_device();
  if (screen) console.clear_screen();
  out.line("  PROGRAMMA   : " + source_name);
  out.line("");
  out.line(frame(kTopLeft, kTopTee, kTopRight));
  out.line(std::string(1, kV) + "IDENTIFICAT. " + kV + " NUMERO DI LINEA" +
           std::string(48, ' ') + kV);
  out.line(frame(kMidLeft, kCross, kMidRight));
  const std::string blank_row = empty_name() + std::string(kLinesWidth, ' ') + kV;
  out.line(blank_row);

  int rows = kTableHeadRows;
  for (const auto& [name, entry] : table.entries()) {
    // Rows of whole fields, 16 of 4 characters each; a wider field of a line beyond 9999
    // starts a new row rather than being cut.
    std::string piece;
    bool first = true;
    auto emit = [&] {
      std::string head = first ? std::string(1, kV) + " " + pad(name, kNameWidth) + kV
                               : empty_name();
      out.line(head + pad(piece, kLinesWidth) + kV);
      piece.clear();
      first = false;
      ++rows;
    };
    for (int n : entry.lines) {
      std::string f = line_field(n);
      // Sixteen fields of 4 fill the 64 columns exactly, and the seventeenth starts a new row. Of
      // the six-character fields ten fit.
      if (piece.size() + f.size() > size_t(kLinesWidth)) emit();
      piece += f;
    }
    // Writes the last row, which is never blank: record gives each name at least one line, and a
    // field follows every emit in the loop.
    emit();
    // Tested after a whole entry, so the rows of one name are not split by a pause. With 25 lines
    // and one-row entries the first pause comes after 17 names, when rows reaches 23.
    if (screen && rows > console.screen_lines() - kScreenReserve) {
      console.wait_key();
      console.clear_screen();
      rows = 1;
    }
    if (console.escape_pressed()) return false;
  }
  out.line(blank_row);
  out.line(frame(kBottomLeft, kBottomTee, kBottomRight));
  if (!screen) out.line(std::string(1, kFormFeed));
  return true;
}

// --- the tool -------------------------------------------------------------------------

void run_xref(platform::Platform& p, XrefMode mode) {
  ToolFrame t(p);
  t.run([&] {
    t.setup();
    KeywordList keywords;
    // Loaded before the source is chosen, so a bad key.dat ends the tool before the device prompt.
    keywords.load(*p.files, kTableChannel);
    if (!t.choose_source()) return;
    t.clear_in_menu_colour();
    p.screen.locate(1, 1);
    p.screen.print_line("Sto elaborando " + t.source() + ".......");
    t.open_files();
    ScreenConsole console(p, t.env(), t.device());
    ChannelOutput out(*p.files, kDeviceChannel);
    XrefTable table;
    // After Esc during the reading the && skips the writing, so not even the table head reaches
    // the device.
    bool whole = build_xref(*p.files, kSourceChannel, keywords, mode, console, table) &&
                 failing_with(kMessageRuntimeError, [&] {
                   return write_xref_table(table, t.source(), out, console);
                 });
    if (whole) {
      p.screen.newline();
    } else {
      // A listing stopped by Esc still ends its output with a line end; stopped while reading,
      // that is all the device receives.
      failing_with(kMessageRuntimeError, [&] { out.line(""); });
    }
    // Reached after Esc as well; when a failure is thrown instead, show_failure closes the files.
    t.close_files();
  });
}

}  // namespace listings
