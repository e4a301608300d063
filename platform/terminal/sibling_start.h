// The start and the end shared by the programs that DAVO21 starts on the same terminal
// (the help viewer, the colour configuration): the terminal is set up, the work runs, and a
// failure ends the program with a message on the restored terminal and status 1.
#pragma once
#include <functional>

#include "platform/platform.h"

namespace platform {

// The whole of such a program's main: `name` opens every complaint ("DAVO2HLP: ..."), the
// work gets the terminal machine's platform. Returns the program's exit status: 0 when the
// work returns, 1 when the terminal cannot be set up, when the user quits the notice of a
// terminal too small, or when the work throws.
int run_sibling(const char* name, int argc, char** argv,
                const std::function<void(Platform&)>& work);

}  // namespace platform
