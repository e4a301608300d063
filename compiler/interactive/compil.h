// The compil command inside DAVO21: the compiler core with the shell's environment set-up,
// the work file or the file chooser, the output-device prompt, the progress line on the
// top bar, Esc to abandon, and the reports on the chosen device.
#pragma once

#include "platform/platform.h"

namespace compil {

// One compile, from a fresh environment to the last key on "SCRN:"; DAVO21 then starts
// again from its beginning. Every failure of the compiler ends inside (fatal path).
void run_compil(platform::Platform& p);

}  // namespace compil
