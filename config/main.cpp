// DAVO2CFG: the colour configuration, started by DAVO21 for "colors". A failure (a missing
// davo.msg, davo.ini or picture, a davo.ini that cannot be written) ends it with a message
// on the restored terminal and status 1; davo.ini then stays as it was.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "config/colour_config.h"
#include "platform/basic_error.h"
#include "platform/terminal_platform.h"

namespace {

void complain(const std::string& text) {
  std::fprintf(stderr, "DAVO2CFG: %s\n", text.c_str());
  if (::isatty(STDERR_FILENO)) std::this_thread::sleep_for(std::chrono::seconds(2));
}

// A program run from the build tree finds the pictures that the build drew in its data
// folder, beside the folder of the executable.
std::vector<std::filesystem::path> build_tree_pictures() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return {exe.parent_path().parent_path() / "data"};
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<platform::TerminalMachine> m;
  try {
    m = platform::make_terminal_platform(argc, argv);
  } catch (const std::exception& e) {
    complain(e.what());
    return 1;
  }
  try {
    config::run(m->p, build_tree_pictures());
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
