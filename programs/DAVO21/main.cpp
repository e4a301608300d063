// DAVO21: builds the terminal machine, runs the shell with the tools it links, and puts the
// terminal back before the last words ("Bye ... ", or what is wrong with a data file).
#include <cstdio>
#include <exception>

#include "compiler/interactive/compil.h"
#include "listings/format.h"
#include "listings/xref.h"
#include "loe/loe.h"
#include "platform/cp437.h"
#include "platform/terminal/terminal_platform.h"
#include "shell/commands.h"

int main(int argc, char** argv) {
  common::ToolHandlers tools;
  tools.compil = compil::run_compil;
  tools.loe = loe::run_loe;
  tools.xref = listings::run_xref;
  tools.format = listings::run_format;
  shell::ShellExit out;
  try {
    auto machine = platform::make_terminal_platform(argc, argv);
    out = shell::run_davo21(machine->p, tools);
  } catch (const platform::TerminalQuit& q) {
    // Quit at the notice of a terminal too small (the notice said it all), or the session
    // ended while the template editor kept its work: the shell's status for the signal.
    return q.signal != 0 ? 128 + q.signal : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "DAVO21: %s\n", e.what());
    return 2;
  }
  // The terminal is restored here: the screen of the program has gone with it.
  if (out.status != 0)
    std::fprintf(stderr, "DAVO21: %s\n", platform::cp437_to_utf8(out.message).c_str());
  else
    std::fputs(platform::cp437_to_utf8(out.farewell).c_str(), stdout);
  return out.status;
}
