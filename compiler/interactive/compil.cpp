// compil: the compile driver as the user meets it inside DAVO21. The core needs only files
// and a host; this unit is that host on the Screen and the chosen device, plus the steps
// before the core runs (tables first, then the work file or the chooser and the prompt).
#include "compiler/interactive/compil.h"

#include "common/chooser.h"
#include "common/environment.h"
#include "compiler/compile_host.h"
#include "compiler/driver.h"
#include "compiler/language.h"
#include "platform/basic_error.h"
#include "platform/signal_cleanup.h"
#include "screenlib/waits.h"

namespace compil {

namespace {

constexpr int kMsgTables = 4;
constexpr int kReportChannel = 2;
constexpr int kProgressRow = 1, kProgressColumn = 28;
constexpr double kPollInterval = 0.2;  // seconds between two Esc polls
constexpr char kEsc = 27;

class ScreenHost : public compiler::CompileHost {
 public:
  ScreenHost(platform::Platform& p, common::Environment& env, std::string device)
      : p_(p), env_(env), device_(std::move(device)) {}

  // The report channel is opened with its first line (after loading, as the walk begins).
  void report_line(const std::string& line) override {
    if (!open_) {
      p_.files->open(kReportChannel, device_, platform::OpenMode::Output);
      open_ = true;
    }
    p_.files->print_line(kReportChannel, line);
  }
  void screen_text(const std::string& text, bool line_end) override {
    if (line_end)
      p_.screen.print_line(text);
    else
      p_.screen.print(text);
  }
  void progress(const std::string& text) override {
    const int row = p_.screen.cursor_row(), col = p_.screen.cursor_col();
    common::set_colour(p_, env_, common::Barre);
    p_.screen.locate(kProgressRow, kProgressColumn);
    p_.screen.print(" " + text + " ");
    common::set_colour(p_, env_, common::Menu);
    p_.screen.locate(row, col);
  }
  // A keyboard poll may wait some tens of milliseconds when nothing is pending: the keys
  // are read at the first statement and then at most every fifth of a second.
  bool escape_pressed() override {
    const double now = p_.clock->timer();
    if (polled_ && now >= last_poll_ && now - last_poll_ < kPollInterval) return false;
    polled_ = true;
    last_poll_ = now;
    const std::string k = p_.inkey();
    return k.size() == 1 && k[0] == kEsc;
  }
  void beep() override { p_.screen.beep(); }

  void close() {
    if (open_) p_.files->close(kReportChannel);
    open_ = false;
  }

 private:
  platform::Platform& p_;
  common::Environment& env_;
  std::string device_;
  bool open_ = false;
  bool polled_ = false;
  double last_poll_ = 0;
};

}  // namespace

void run_compil(platform::Platform& p) {
  // A failure here (without davo.msg there is no message to show) goes to the shell's own
  // handler.
  common::Environment env = common::environment_setup(p);
  // The tables come before the source is chosen: without them there is nothing to do. The
  // compile then takes them as loaded here.
  compiler::Language language;
  try {
    compiler::load_tables(language, *p.files);
  } catch (const platform::BasicError&) {
    p.screen.beep();
    p.screen.print_line(env.message(kMsgTables));
    p.files->close_all();
    // No device has been chosen yet: the message would vanish with the restart of
    // DAVO21, so the key is awaited as on the screen.
    screenlib::wait_for_key(p);
    return;
  }

  std::string source, device;
  if (!env.work_file.empty()) {
    source = env.work_file + ".r";
    device = common::output_device_prompt(p, env);
  } else {
    common::ChooserResult r = common::file_chooser(p, env, "*.r");
    device = r.device;
    if (!r.chosen) {
      if (device == "SCRN:") screenlib::wait_for_key(p);
      return;
    }
    source = r.file;
  }
  common::set_colour(p, env, common::Menu);
  p.screen.cls();

  ScreenHost host(p, env, device);
  compiler::CompileRequest request;
  request.files = p.files.get();
  request.source_name = source;
  request.messages = env.messages;
  request.language = &language;
  request.host = &host;
  // The expanded source does not outlive a DAVO21 that a signal ends mid-compile.
  const platform::ScratchOnSignal temp(p.files->resolve(request.temp_name));
  compiler::CompileOutcome out = compiler::run_compile(request);
  if (out.kind != compiler::CompileOutcome::Fatal) {
    try {
      host.close();
    } catch (const platform::BasicError&) {
    }
  }
  if (device == "SCRN:") screenlib::wait_for_key(p);
}

}  // namespace compil
