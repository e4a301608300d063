// DAVO2HLP: the help viewer, started by DAVO21 and the template editor with the line count
// ("DAVO2HLP 25"). A failure (a missing davo.hlp, davo.msg or davo.ini) ends it with a
// message on the restored terminal and status 1, so that the caller simply goes on.
#include <cstdlib>

#include "help/help_viewer.h"
#include "platform/disk_file_system.h"
#include "platform/signal_cleanup.h"
#include "platform/terminal/sibling_start.h"
#include "screenlib/help_window.h"

namespace {

// The terminal may end the program from inside a key wait (the user quits the notice of a
// terminal too small); the screen images must not stay behind then either.
void remove_images_at_exit() {
  platform::DiskFileSystem& disk = platform::disk_file_system();
  for (const char* name : {help::kFoundScreenImage, screenlib::kHelpImage})
    if (disk.stat(name).kind == platform::FileKind::Regular) disk.remove(name);
}

}  // namespace

int main(int argc, char** argv) {
  // The disk is made before the handler is registered, so that it is still there when the
  // handler runs at exit (statics end in the reverse order).
  platform::disk_file_system();
  std::atexit(remove_images_at_exit);
  // And when a signal ends the viewer (DAVO21 ended while it runs).
  const platform::ScratchOnSignal found(help::kFoundScreenImage), window(screenlib::kHelpImage);
  return platform::run_sibling("DAVO2HLP", argc, argv,
                               [](platform::Platform& p) { help::run(p); });
}
