// Curses key codes (KEY_F(13), KEY_UP, ...) in the DOS key form, for a reader that lets
// curses decode the keys (keypad on). The terminal console reads the raw bytes through
// KeyDecoder instead; this mapping is kept beside it, where curses is linked.
#pragma once
#include <string>

namespace platform {

// The DOS form of a curses key code, "" when it has none. Shift+F1..F10 arrive as
// KEY_F(13)..KEY_F(22).
std::string key_from_curses(int code);

}  // namespace platform
