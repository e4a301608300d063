// Whether the program runs at a terminal: the terminal programs refuse to start without
// one, and VEXOR sends the user to its batch form. Apart from the curses terminal, so that
// a program that only asks links no curses.
#pragma once

namespace platform {

// Whether standard input and output are both a terminal.
bool stdio_is_terminal();

}  // namespace platform
