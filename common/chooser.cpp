// The file chooser and the output-device prompt. The entry positions come from the wide
// listing of the platform's dir (platform::kWideField apart, names of up to
// platform::kWideNameMax characters), so the highlighted cells and the returned name are
// always the same entry. Rows that do not fit in the box scroll with the selection. The
// wide listing cuts long names, so that two names sharing their first 14 characters look
// alike there: the long listing of the same folder, entry for entry in the same order,
// gives each field its full name.
#include "common/chooser.h"

#include <algorithm>
#include <cctype>

#include "screenlib/boxes.h"
#include "screenlib/waits.h"

namespace common {
namespace {
namespace err = platform::err;
using namespace screenlib::glyph;

constexpr int kListChannel = 1;
constexpr int kBoxTop = 12, kFirstRow = 13, kListCol = 3, kBoxInner = 75;
const char* const kListFile = "dd.tmp";
// The long form's tail after the name: " ", the size in 12 columns, "  ", the date and
// time in 17 (see platform::directory_listing).
constexpr size_t kLongTail = 1 + 12 + 2 + 17;
constexpr size_t kLongSize = 12;
const char* const kFolderSize = "<DIR>";
// The long listing's three heading lines and two summary lines.
constexpr size_t kLongHeading = 3, kLongSummary = 2;

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> read_listing(platform::Files& f) {
  std::vector<std::string> lines;
  f.open(kListChannel, kListFile, platform::OpenMode::Input);
  bool too_long = false;
  while (!f.eof(kListChannel)) {
    std::string line = f.line_input(kListChannel);
    if (lines.size() == size_t(kChooserMaxLines)) {
      too_long = true;
      break;
    }
    std::replace(line.begin(), line.end(), '\x01', ' ');
    lines.push_back(line);
  }
  f.close(kListChannel);
  f.kill(kListFile);
  if (too_long) throw platform::BasicError(err::kSubscriptOutOfRange);
  return lines;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : rtrim(s.substr(a));
}

struct LongEntry {
  std::string name;
  bool folder = false;
};

// The entry lines of the long listing, one for each line so that entry k stays entry k.
std::vector<LongEntry> long_entries(const std::vector<std::string>& lines) {
  std::vector<LongEntry> out;
  for (size_t i = kLongHeading; i + kLongSummary < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.size() <= kLongTail) {
      out.push_back({});
      continue;
    }
    const std::string size = trimmed(l.substr(l.size() - kLongTail + 1, kLongSize));
    out.push_back({rtrim(l.substr(0, l.size() - kLongTail)), size == kFolderSize});
  }
  return out;
}

std::string listed_form(const std::string& name, bool folder) {
  return folder ? "[" + name + "]" : name;
}
}  // namespace

std::string shown_name(const std::string& name, bool folder) {
  const size_t field = size_t(platform::kWideNameMax);
  if (listed_form(name, folder).size() <= field) return listed_form(name, folder);
  if (folder) return "[" + name.substr(0, field - 3) + kCutMark + "]";
  return name.substr(0, field - 1) + kCutMark;
}

std::vector<ChooserEntry> chooser_entries(const WideListing& wide,
                                          const std::vector<std::string>& long_lines) {
  const std::vector<LongEntry> full = long_entries(long_lines);
  std::vector<ChooserEntry> entries;
  for (int s = 1; s <= wide.file_count; ++s) {
    const std::string field = wide.entry(s);
    ChooserEntry e{field, field, false};
    if (size_t(s) <= full.size() && !full[size_t(s - 1)].name.empty()) {
      const LongEntry& f = full[size_t(s - 1)];
      const std::string listed = listed_form(f.name, f.folder);
      if (rtrim(listed.substr(0, size_t(platform::kWideNameMax))) == field)
        e = {f.name, shown_name(f.name, f.folder), listed.size() > size_t(platform::kWideNameMax)};
    }
    entries.push_back(e);
  }
  return entries;
}

int entry_column(int k) { return kListCol + platform::kWideField * k; }

std::string WideListing::entry(int s) const {
  if (s < 1) return "";
  const size_t row = size_t(s - 1) / platform::kWideEntries;
  const size_t k = size_t(s - 1) % platform::kWideEntries;
  if (row >= rows.size()) return "";
  const std::string& line = rows[row];
  const size_t at = size_t(platform::kWideField) * k;
  if (at >= line.size()) return "";
  return rtrim(line.substr(at, size_t(platform::kWideNameMax)));
}

WideListing parse_wide_listing(const std::vector<std::string>& lines) {
  WideListing w;
  const int n = int(lines.size());
  int first = 0;  // from 1; 0: none
  for (int i = 1; i <= n; ++i)
    if (!lines[size_t(i - 1)].empty() && lines[size_t(i - 1)][0] != ' ') {
      first = i;
      break;
    }
  if (first != 0)
    for (int i = first; i <= n - 2; ++i) w.rows.push_back(lines[size_t(i - 1)]);
  int present = 0;
  for (size_t r = 0; r < w.rows.size(); ++r)
    for (int k = 0; k < platform::kWideEntries; ++k) {
      const int s = int(r) * platform::kWideEntries + k + 1;
      if (!w.entry(s).empty()) present = s;
    }
  // The summary line (n - 1) starts with the count; without one, the entries are counted.
  int count = present;
  if (n >= 2) {
    const std::string& s = lines[size_t(n - 2)];
    size_t i = s.find_first_not_of(' ');
    if (i != std::string::npos && std::isdigit(static_cast<unsigned char>(s[i]))) {
      count = 0;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && count < 100000)
        count = count * 10 + (s[i++] - '0');
    }
  }
  w.file_count = std::min(count, present);
  return w;
}

bool output_device_flag(const std::string& device) { return device != "SCRN:"; }

std::string output_device_prompt(platform::Platform& p, Environment& env) {
  set_colour(p, env, Barre);
  screenlib::output_device_box(p, env.fg, env.bg);
  std::string answer;
  for (;;) {
    p.screen.locate(screenlib::kDeviceRow, screenlib::kDeviceCol);
    p.screen.print(std::string(screenlib::kDeviceWidth, ' '));
    p.screen.locate(screenlib::kDeviceRow, screenlib::kDeviceCol);
    answer = screenlib::read_field(p, screenlib::kDeviceWidth);
    if (answer.empty()) answer = "SCRN:";
    for (auto& c : answer) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (answer == "SCRN:" || answer == "LPT1:" || answer == "LPT2:" || answer == "OUT.PRN") break;
    p.screen.beep();
  }
  p.screen.color(7, 0);
  return answer;
}

ChooserResult file_chooser(platform::Platform& p, Environment& env, const std::string& pattern) {
  ChooserResult result;
  result.chosen = true;
  platform::Screen& s = p.screen;
  const int lines = s.lines();
  const int last_row = lines - 3;
  set_colour(p, env, Menu);
  s.locate(kBoxTop, 1);
  s.print(kTopLeft + std::string(kBoxInner, kHorizontal) + kTopRight);
  for (int r = kFirstRow; r <= last_row; ++r) {
    s.locate(r, 1);
    s.print(kVertical + std::string(kBoxInner, ' ') + kVertical);
    screenlib::right_shadow(p, env.fg, env.bg);
  }
  s.locate(lines - 2, 1);
  s.print(kBottomLeft + std::string(kBoxInner, kHorizontal) + kBottomRight);
  screenlib::right_shadow(p, env.fg, env.bg);
  screenlib::bottom_shadow(p, lines - 1, 4, kBoxInner);
  set_colour(p, env, Menu);

  (void)p.commands->run("dir " + pattern + " /w > " + kListFile);
  const WideListing list = parse_wide_listing(read_listing(*p.files));
  const std::vector<ChooserEntry> entries =
      chooser_entries(list, platform::directory_listing(*p.files, pattern, false));
  // The rows as shown: every cut name with its mark, in the cells of its field.
  std::vector<std::string> rows = list.rows;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].cut) continue;
    std::string& row = rows[i / platform::kWideEntries];
    const size_t at = size_t(platform::kWideField) * (i % platform::kWideEntries);
    if (row.size() < at + entries[i].shown.size()) row.resize(at + entries[i].shown.size(), ' ');
    row.replace(at, entries[i].shown.size(), entries[i].shown);
  }

  const int visible = last_row - kFirstRow + 1;
  int top = 0;  // the first listing row in the box
  auto show_rows = [&] {
    set_colour(p, env, Menu);
    for (int r = 0; r < visible; ++r) {
      s.locate(kFirstRow + r, 2);
      s.print(std::string(kBoxInner, ' '));
      if (size_t(top + r) < rows.size()) {
        s.locate(kFirstRow + r, kListCol);
        s.print(rows[size_t(top + r)].substr(0, size_t(kBoxInner - 1)));
      }
    }
  };
  show_rows();
  // The lower edge of the box carries the full name of a highlighted cut entry.
  auto show_full_name = [&](int sel) {
    set_colour(p, env, Menu);
    s.locate(lines - 2, 2);
    s.print(std::string(kBoxInner, kHorizontal));
    if (sel < 1 || size_t(sel) > entries.size() || !entries[size_t(sel - 1)].cut) return;
    std::string name = entries[size_t(sel - 1)].name;
    const size_t room = size_t(kBoxInner - 4);
    if (name.size() > room) name = name.substr(0, room - 1) + kCutMark;
    s.locate(lines - 2, kListCol);
    s.print(" " + name + " ");
  };
  const uint8_t normal = uint8_t(env.colour(Menu) & 0xFF);
  auto paint_entry = [&](int sel, uint8_t attr) {
    const int row = (sel - 1) / platform::kWideEntries - top;
    const int col = entry_column((sel - 1) % platform::kWideEntries);
    screenlib::paint(p, kFirstRow + row, kFirstRow + row, col,
                     col + platform::kWideNameMax - 1, attr);
  };

  int sel = 1;
  for (;;) {
    if (list.file_count > 0) {
      const int row = (sel - 1) / platform::kWideEntries;
      if (row < top || row >= top + visible) {
        top = row < top ? row : row - visible + 1;
        show_rows();
      }
      paint_entry(sel, kChooserHighlight);
      show_full_name(sel);
    }
    const std::string k = p.wait_key();
    const bool ext = k.size() == 2 && k[0] == '\0';
    if (ext && uint8_t(k[1]) == platform::key::kRight && list.file_count > 0) {
      paint_entry(sel, normal);
      sel = sel + 1 > list.file_count ? 1 : sel + 1;
    } else if (ext && uint8_t(k[1]) == platform::key::kLeft && list.file_count > 0) {
      paint_entry(sel, normal);
      sel = sel - 1 < 1 ? list.file_count : sel - 1;
    } else if (k == std::string(1, platform::key::kEnter)) {
      break;
    } else if (k == std::string(1, platform::key::kEsc)) {
      result.chosen = false;
      return result;
    }
  }
  result.file = entries.empty() ? "" : entries[size_t(sel - 1)].name;
  if (result.file.empty()) result.chosen = false;
  result.device = output_device_prompt(p, env);
  return result;
}

}  // namespace common
