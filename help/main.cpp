// DAVO2HLP: the help viewer, started by DAVO21 and the template editor with the line count
// ("DAVO2HLP 25"). A failure (a missing davo.hlp, davo.msg or davo.ini) ends it with a
// message on the restored terminal and status 1, so that the caller simply goes on.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "help/help_viewer.h"
#include "platform/basic_error.h"
#include "platform/terminal_platform.h"
#include "screenlib/help_window.h"

namespace {

// The caller redraws its screen at once: leave the complaint readable for a moment.
void complain(const std::string& text) {
  std::fprintf(stderr, "DAVO2HLP: %s\n", text.c_str());
  if (::isatty(STDERR_FILENO)) std::this_thread::sleep_for(std::chrono::seconds(2));
}

// The terminal may end the program from inside a key wait (the user quits the notice of a
// terminal too small); the screen images must not stay behind then either.
void remove_images_at_exit() {
  for (const char* name : {help::kFoundScreenImage, screenlib::kHelpImage}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec)) std::filesystem::remove(name, ec);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::atexit(remove_images_at_exit);
  std::unique_ptr<platform::TerminalMachine> m;
  try {
    m = platform::make_terminal_platform(argc, argv);
  } catch (const std::exception& e) {
    complain(e.what());
    return 1;
  }
  try {
    help::run(m->p);
  } catch (const platform::TerminalQuit&) {
    return 1;  // quit at the notice of a terminal too small: the notice said it all
  } catch (const platform::BasicError& e) {
    m.reset();  // the terminal is given back before the message
    complain(std::string(e.what()) + " (errore " + std::to_string(e.code()) + ")");
    return 1;
  } catch (const std::exception& e) {
    m.reset();
    complain(e.what());
    return 1;
  }
  return 0;
}
