// The common start and end of the programs started by DAVO21 on its own terminal: set-up,
// the work, and the clean-up that gives the terminal back before any complaint is printed.
#include "platform/terminal/sibling_start.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/basic_error.h"
#include "platform/terminal/terminal_platform.h"

namespace platform {

namespace {

// The caller redraws its screen at once: at a terminal the complaint stays until Enter, so
// that a failure (a davo.ini that could not be written) is never taken for a success.
void complain(const char* name, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", name, text.c_str());
  if (!::isatty(STDERR_FILENO) || !::isatty(STDIN_FILENO)) return;
  std::fputs("Premere Invio per continuare\n", stderr);
  ::tcflush(STDIN_FILENO, TCIFLUSH);  // keys typed before the message are not the answer
  for (int c; (c = std::getchar()) != EOF && c != '\n';) {
  }
}

}  // namespace

int run_sibling(const char* name, int argc, char** argv,
                const std::function<void(Platform&)>& work) {
  std::unique_ptr<TerminalMachine> m;
  try {
    m = make_terminal_platform(argc, argv);
  } catch (const std::exception& e) {
    complain(name, e.what());
    return 1;
  }
  try {
    work(m->p);
  } catch (const TerminalQuit&) {
    return 1;  // quit at the notice of a terminal too small: the notice said it all
  } catch (const BasicError& e) {
    m.reset();  // the terminal is given back before the message
    complain(name, std::string(e.what()) + " (errore " + std::to_string(e.code()) + ")");
    return 1;
  } catch (const std::exception& e) {
    m.reset();
    complain(name, e.what());
    return 1;
  }
  return 0;
}

}  // namespace platform
