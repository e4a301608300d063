// The frame of the listing tools inside DAVO21: set-up, source and device choice, the
// screen console, and the failure handler. A failure always waits for a key before the
// tool returns, whatever the device: otherwise the restart of DAVO21 would wipe the
// message before anyone could read it.
#include "listings/listing_tool.h"

#include "platform/basic_error.h"
#include "screenlib/waits.h"
#include "common/chooser.h"

namespace listings {

namespace {
constexpr double kPollInterval = 0.2;  // seconds between keyboard polls
constexpr char kEsc = 27;
const char kMore[] = "----- More ------";
}  // namespace

// --- screen console -------------------------------------------------------------------

ScreenConsole::ScreenConsole(platform::Platform& p, const common::Environment& env,
                             std::string device)
    : p_(p), env_(env), screen_(device == "SCRN:") {}

void ScreenConsole::wait_key() { screenlib::wait_for_key(p_); }

void ScreenConsole::clear_screen() { p_.screen.cls(); }

void ScreenConsole::show_more() {
  p_.screen.locate(env_.lines, 1);
  p_.screen.print(kMore);
}

bool ScreenConsole::escape_pressed() {
  double now = p_.clock->timer();
  // The clock goes back at midnight: poll then too.
  if (polled_ && now >= last_poll_ && now - last_poll_ < kPollInterval) return false;
  polled_ = true;
  last_poll_ = now;
  std::string k = p_.inkey();
  return k.size() == 1 && k[0] == kEsc;
}

// --- frame ----------------------------------------------------------------------------

void ToolFrame::setup() {
  try {
    env_ = common::environment_setup(p_);
  } catch (const common::DataFileError& e) {
    setup_failure_ = e.what();
    throw ListingFailure{kMessageRuntimeError, e.code()};
  }
  env_ready_ = true;
}

bool ToolFrame::choose_source() {
  if (!env_.work_file.empty()) {
    source_ = env_.work_file + ".r";
    device_ = common::output_device_prompt(p_, env_);
    return true;
  }
  common::ChooserResult r = common::file_chooser(p_, env_, "*.r");
  device_ = r.device;
  source_ = r.file;
  return r.chosen;
}

void ToolFrame::clear_in_menu_colour() {
  common::set_colour(p_, env_, common::Menu);
  p_.screen.cls();
}

void ToolFrame::open_files() {
  failing_with(kMessageCannotOpen, [&] {
    p_.files->open(kSourceChannel, source_, platform::OpenMode::Input);
    p_.files->open(kDeviceChannel, device_, platform::OpenMode::Output);
  });
}

void ToolFrame::close_files() {
  failing_with(kMessageRuntimeError, [&] {
    p_.files->close(kSourceChannel);
    p_.files->close(kDeviceChannel);
  });
}

void ToolFrame::show_failure(const std::string& text) {
  p_.screen.beep();
  p_.files->close_all();
  p_.screen.newline();
  p_.screen.print_line(text);
  screenlib::wait_for_key(p_);
}

void ToolFrame::run(const std::function<void()>& body) {
  try {
    failing_with(kMessageRuntimeError, body);
  } catch (const ListingFailure& f) {
    // Without the message table (a data file of the set-up failed) the reader's own text
    // says what is wrong.
    show_failure(env_ready_ ? failure_text(env_.messages, f, source_) : setup_failure_);
    return;
  }
  if (screen_device()) screenlib::wait_for_key(p_);
}

}  // namespace listings
