// Assembly of the terminal machine from its parts; the choices are documented in the
// header, since every main() depends on them.
#include "platform/terminal/terminal_platform.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/disk_file_system.h"

namespace platform {
namespace fs = std::filesystem;

// Blanks inside an argument are not marked: "a b" as one argument and a, b as two both give "A B".
// With argc 0 or 1 the tail is empty.
std::string command_tail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  tail = utf8_to_cp437(tail);
  // Works on single code page 437 bytes, so é (82h) lies outside a to z and stays: "perché" gives
  // "PERCH\x82".
  for (auto& c : tail)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return tail;
}

std::string default_print_command() {
  const char* env = std::getenv("DAVO_PRINTER");
  if (env) return env;  // set but empty: no printer
  return find_on_path("lp", std::getenv("PATH")).empty() ? "" : "lp";
}

std::unique_ptr<TerminalMachine> make_terminal_platform(int argc, char** argv) {
  auto m = std::make_unique<TerminalMachine>();
  fs::path exe_dir = executable_dir(argc > 0 ? argv[0] : nullptr);
  m->console = std::make_unique<TerminalConsole>();
  Platform& p = m->p;
  // p gets plain pointers into the machine, which owns the objects; they hold while m lives, also
  // after the return, since only the unique_ptr moves.
  p.console = m->console.get();
  p.clock = &m->clock;
  std::error_code ec;
  // With ec, a current folder that cannot be read gives an empty path instead of throwing.
  p.files = std::make_unique<Files>(disk_file_system(), fs::current_path(ec), data_folder(exe_dir));
  p.files->attach_screen(&p.screen);
  p.files->set_print_command(default_print_command());
  m->commands = std::make_unique<PosixCommandProcessor>(p, exe_dir);
  p.commands = m->commands.get();
  p.command_tail = command_tail(argc, argv);
  const char* mono = std::getenv("DAVO_MONO");
  // Unset, empty and exactly "0" mean no; other values, even "00", mean monochrome.
  bool mono_wanted = mono && *mono && std::strcmp(mono, "0") != 0;
  p.screen.set_segment(mono_wanted || !p.console->has_colours() ? kMonoSegment : kColourSegment);
  load_handed_screen(p.screen);
  return m;
}

}  // namespace platform
