// The terminal test of the standard streams (see stdio_terminal.h).
#include "platform/stdio_terminal.h"

#include <unistd.h>

namespace platform {

bool stdio_is_terminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

}  // namespace platform
