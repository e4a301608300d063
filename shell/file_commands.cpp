// work, dir, del, ren, type and print. The copy writes every byte to the device: the
// screen device ends a line at a CR, a CR LF or a bare LF, and a print command reads the
// text as it is, so that files with either kind of line end come out one line per row.
#include "shell/file_commands.h"

namespace shell {
namespace {
constexpr int kIn = 1, kOut = 2;
constexpr int kPagerRow = 24;
constexpr int kPollEvery = 80;  // bytes without a line end between two Esc polls
// The console's poll waits a little when no key is pending: to a printer, whose output
// does not pause, the poll comes every few lines only.
constexpr int kPrinterPollLines = 16;
// While the print command works through its text, Esc is polled this often.
constexpr int kPrinterWaitMs = 50;
const char* const kMore = "----- More ------";
const char* const kPrjFile = "davo.prj";
// The second line of the argument-error notice: what the command was missing.
const char* const kNoNameToDelete = "Manca il nome del file da cancellare";
const char* const kTwoNamesToRename = "Servono due nomi: il file e il suo nuovo nome";
const char* const kNoNameToShow = "Manca il nome del file da mostrare";
const char* const kNoNameToPrint = "Manca il nome del file da stampare";
const std::string kEscKey(1, platform::key::kEsc);
}  // namespace

void work_command(platform::Platform& p, common::Environment& env, const std::string& name) {
  env.work_file = name;
  p.files->open(kIn, kPrjFile, platform::OpenMode::Output);
  p.files->print_line(kIn, name);
  p.files->close(kIn);
}

// A long listing pauses as type does, so that its start does not scroll away unseen.
void dir_command(platform::Platform& p, const std::string& pattern) {
  p.screen.cls();
  const std::vector<std::string> lines =
      platform::directory_listing(*p.files, pattern.empty() ? "*.*" : pattern, false);
  for (size_t i = 0; i < lines.size(); ++i) {
    p.screen.print_line(lines[i]);
    if (p.screen.cursor_row() == kPagerRow && i + 1 < lines.size()) {
      p.screen.locate(p.screen.lines(), 1);
      p.screen.print(kMore);
      (void)p.wait_key();
      p.screen.cls();
    }
  }
  common::key_marker_and_wait(p);
}

void del_command(platform::Platform& p, common::Environment& env, const std::string& pattern) {
  if (pattern.empty()) return common::argument_error_notice(p, env, kNoNameToDelete);
  p.files->kill(pattern);
}

void ren_command(platform::Platform& p, common::Environment& env, const std::string& from,
                 const std::string& to) {
  if (from.empty() || to.empty()) return common::argument_error_notice(p, env, kTwoNamesToRename);
  p.files->rename(from, to);
}

void copy_command(platform::Platform& p, common::Environment& env, const std::string& name,
                  const std::string& device) {
  if (name.empty()) {
    common::argument_error_notice(p, env,
                                  device == kScreenDevice ? kNoNameToShow : kNoNameToPrint);
    common::key_marker_and_wait(p);
    return;
  }
  common::set_colour(p, env, common::Menu);
  p.screen.cls();
  platform::Files& f = *p.files;
  f.open(kIn, name, platform::OpenMode::Input);
  f.open(kOut, device, platform::OpenMode::Output);
  const bool to_screen = device == kScreenDevice;
  int since_poll = 0, lines = 0;
  bool stopped = false;
  while (!f.eof(kIn)) {
    const std::string c = f.input_bytes(kIn, 1);
    f.print(kOut, c);
    bool poll = false;
    if (c == "\n") {
      since_poll = 0;
      poll = to_screen || ++lines % kPrinterPollLines == 0;
    } else if (++since_poll >= kPollEvery) {
      since_poll = 0;
      poll = true;
    }
    if (poll && p.inkey() == kEscKey) {
      stopped = true;
      break;
    }
    if (to_screen && p.screen.cursor_row() == kPagerRow) {
      p.screen.locate(p.screen.lines(), 1);
      p.screen.print(kMore);
      (void)p.wait_key();
      p.screen.cls();
    }
  }
  // A print command takes the text at its own pace: wait for it with Esc still heard, so
  // that one that does not read cannot hang the shell. Esc abandons the print as it stops
  // the copy to a file: what the command has taken stays taken, and it is ended.
  if (!to_screen) {
    if (!stopped) f.end_output(kOut);
    while (!stopped && f.busy(kOut, kPrinterWaitMs)) stopped = p.inkey() == kEscKey;
    if (stopped) f.abandon(kOut);
  }
  f.close(kOut);
  f.close(kIn);
  common::key_marker_and_wait(p);
}

}  // namespace shell
