// What the compiler core talks to inside DAVO21: the report channel on the chosen device,
// the screen notices, the progress line on the top bar and the Esc poll. On "SCRN:" the
// report pauses every screenful, so that the first errors (the useful ones) do not scroll
// away; on a file or a printer the summary is shown on the screen as well.
#pragma once
#include <string>

#include "common/environment.h"
#include "compiler/compile_host.h"
#include "platform/platform.h"

namespace compil {

class ScreenHost : public compiler::CompileHost {
 public:
  ScreenHost(platform::Platform& p, common::Environment& env, std::string device);

  // The report channel is opened with its first line (after loading, as the walk begins).
  // On the screen a line that would reach row 24 first waits at "----- More ------" on
  // the last row, as type does; Esc there stops showing the error reports (the compile
  // goes on, and its summary is shown).
  void report_line(const std::string& line) override;
  void screen_text(const std::string& text, bool line_end) override;
  void progress(const std::string& text) override;
  // A keyboard poll may wait some tens of milliseconds when nothing is pending: the keys
  // are read at the first statement and then at most every fifth of a second.
  bool escape_pressed() override;
  void beep() override;
  void summary_begins() override { summary_ = true; }
  // An error report that would not fit above the pause row starts the next page.
  void report_block_begins(const std::vector<std::string>& lines) override;

  void close();

 private:
  // Pauses when a text of this length, printed from the cursor, would reach row 24.
  void make_room(size_t length);
  void make_room_rows(int rows);

  platform::Platform& p_;
  common::Environment& env_;
  std::string device_;
  bool screen_;               // the report goes to the screen
  bool open_ = false;
  bool polled_ = false;
  double last_poll_ = 0;
  bool quiet_ = false;        // Esc at a pause: the remaining error reports are not shown
  bool summary_ = false;      // the summary's lines have begun
  std::string last_progress_; // drawn again after a pause has cleared the screen
};

}  // namespace compil
