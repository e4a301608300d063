// The screen host of compil. The pager follows type's rules (a pause before row 24, the
// prompt on the last row, the screen cleared after the key) and keeps row 1 for the
// progress line, which it draws again after each pause.
#include "compiler/interactive/screen_host.h"

#include <algorithm>

#include "platform/basic_error.h"

namespace compil {

namespace {
constexpr int kReportChannel = 2;
constexpr int kProgressRow = 1, kProgressColumn = 28;
constexpr int kFirstReportRow = 2;  // below the progress line
constexpr int kPagerRow = 24;
constexpr double kPollInterval = 0.2;  // seconds between two Esc polls
constexpr char kEsc = 27;
const char kMore[] = "----- More ------";

int rows_of(size_t length) {
  return std::max(1, int((length + platform::kColumns - 1) / platform::kColumns));
}
}  // namespace

ScreenHost::ScreenHost(platform::Platform& p, common::Environment& env, std::string device)
    : p_(p), env_(env), device_(std::move(device)), screen_(device_ == "SCRN:") {}

void ScreenHost::make_room(size_t length) { make_room_rows(rows_of(length)); }

void ScreenHost::report_block_begins(const std::vector<std::string>& lines) {
  if (!screen_ || (quiet_ && !summary_)) return;
  int rows = 0;
  for (const std::string& line : lines) rows += rows_of(line.size());
  // A block taller than a page is cut as it comes.
  if (rows <= kPagerRow - kFirstReportRow) make_room_rows(rows);
}

void ScreenHost::make_room_rows(int rows) {
  const int row = p_.screen.cursor_row();
  if (row <= kFirstReportRow || row + rows - 1 < kPagerRow) return;
  p_.screen.locate(p_.screen.lines(), 1);
  p_.screen.print(kMore);
  if (p_.wait_key() == std::string(1, kEsc)) quiet_ = true;
  p_.screen.cls();
  if (!last_progress_.empty()) progress(last_progress_);
  p_.screen.locate(kFirstReportRow, 1);
}

void ScreenHost::report_line(const std::string& line) {
  if (!open_) {
    p_.files->open(kReportChannel, device_, platform::OpenMode::Output);
    open_ = true;
  }
  if (screen_) {
    if (quiet_ && !summary_) return;
    make_room(line.size());
    if (quiet_ && !summary_) return;  // Esc at this very pause
  }
  p_.files->print_line(kReportChannel, line);
  // A file or a printer: the summary on the screen too, for the key awaited at the end.
  if (!screen_ && summary_) p_.screen.print_line(line);
}

void ScreenHost::screen_text(const std::string& text, bool line_end) {
  if (screen_) make_room(text.size());
  if (line_end)
    p_.screen.print_line(text);
  else
    p_.screen.print(text);
}

void ScreenHost::progress(const std::string& text) {
  last_progress_ = text;
  const int row = p_.screen.cursor_row(), col = p_.screen.cursor_col();
  common::set_colour(p_, env_, common::Barre);
  p_.screen.locate(kProgressRow, kProgressColumn);
  p_.screen.print(" " + text + " ");
  common::set_colour(p_, env_, common::Menu);
  p_.screen.locate(row, col);
}

bool ScreenHost::escape_pressed() {
  const double now = p_.clock->timer();
  if (polled_ && now >= last_poll_ && now - last_poll_ < kPollInterval) return false;
  polled_ = true;
  last_poll_ = now;
  const std::string k = p_.inkey();
  return k.size() == 1 && k[0] == kEsc;
}

void ScreenHost::beep() { p_.screen.beep(); }

void ScreenHost::close() {
  if (open_) p_.files->close(kReportChannel);
  open_ = false;
}

}  // namespace compil
