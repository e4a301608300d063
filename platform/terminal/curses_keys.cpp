// The curses key codes and the scan codes of the PC keyboard that they stand for.
#include "platform/terminal/curses_keys.h"

#include <curses.h>

#include "platform/console.h"

namespace platform {

std::string key_from_curses(int code) {
  // The offset from KEY_F(1) is added to the first scan code, so the ten codes must be
  // consecutive: F1 is 59, hence KEY_F(10) gives 59 + 9 = 68.
  if (code >= KEY_F(1) && code <= KEY_F(10)) return key::ext(key::kF1 + code - KEY_F(1));
  if (code >= KEY_F(13) && code <= KEY_F(22)) return key::ext(key::kShiftF1 + code - KEY_F(13));
  if (code == KEY_F(11)) return key::ext(key::kF11);
  if (code == KEY_F(12)) return key::ext(key::kF12);
  switch (code) {
    case KEY_UP: return key::ext(key::kUp);
    case KEY_DOWN: return key::ext(key::kDown);
    case KEY_LEFT: return key::ext(key::kLeft);
    case KEY_RIGHT: return key::ext(key::kRight);
    case KEY_PPAGE: return key::ext(key::kPgUp);
    case KEY_NPAGE: return key::ext(key::kPgDn);
    case KEY_HOME: return key::ext(key::kHome);
    case KEY_END: return key::ext(key::kEnd);
    case KEY_IC: return key::ext(key::kIns);
    case KEY_DC: return key::ext(key::kDel);
    case KEY_BACKSPACE: return std::string(1, key::kBackspace);
    case KEY_ENTER: return std::string(1, key::kEnter);
    case KEY_BTAB: return key::ext(15);
    default: break;
  }
  // Curses numbers its special keys above 255, so what is left below 256 is a plain byte: 'z'
  // gives "z", and 0 a string of one NUL, not an empty one. ERR (-1) and unmapped codes such as
  // KEY_RESIZE fall through to "".
  if (code >= 0 && code < 256) return std::string(1, char(code));
  return "";
}

}  // namespace platform
