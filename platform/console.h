// What presents the Screen and delivers input: the terminal backend (ncursesw) for people,
// the headless backend (scripted keys and mouse, no terminal) for tests. Program code sees
// only this interface, so the same code runs on both.
#pragma once
#include <string>

#include "platform/screen.h"

namespace platform {

// Keys in the DOS form: one character for an ordinary key, CHR$(0) + scan code for an
// extended key.
namespace key {
inline std::string ext(int scan) { return std::string(1, '\0') + char(scan); }
constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kPgUp = 73, kPgDn = 81;
constexpr int kHome = 71, kEnd = 79, kIns = 82, kDel = 83;
constexpr int kF1 = 59;    // F1..F10 are 59..68
constexpr int kF11 = 133, kF12 = 134;
constexpr int kShiftF1 = 84;  // Shift+F1..Shift+F10 are 84..93
constexpr char kEnter = 13, kEsc = 27, kBackspace = 8, kTab = 9;
}  // namespace key

// Thrown out of a key read when the program is to end at once: the user quit the notice of a
// terminal too small (signal 0), or, while a program holds the session's end (below), the
// terminal was closed (SIGHUP) or the session ended (SIGTERM). The terminal is given back
// before the throw; main() catches it and ends (status 1, or 128 + the signal), so that the
// stack unwinds and the programs' own clean-up runs. Not a std::exception, so that handlers
// meant for errors let it pass.
struct TerminalQuit {
  int signal = 0;
};

struct MouseState {
  int row = 1, col = 1;  // character cell, 1-based
  bool left = false, right = false, middle = false;
};

class Console {
 public:
  virtual ~Console() = default;
  // Shows what changed on the screen since the last call (a no-op when nothing did).
  virtual void present(const Screen& screen) = 0;
  // INKEY$: presents the screen, then gives a waiting key or "" (it may wait a few tens of
  // milliseconds when none is pending, so that polling loops never spin).
  virtual std::string inkey(const Screen& screen) = 0;
  // Blocks until a key arrives.
  virtual std::string wait_key(const Screen& screen) = 0;
  // Whether a mouse "driver" is present (the terminal reports the mouse).
  virtual bool has_mouse() const = 0;
  virtual MouseState mouse() = 0;
  // False on a terminal without colours: the programs then use the monochrome segment.
  virtual bool has_colours() const = 0;
  // Around an outside program: give the terminal back, then take it again with a full
  // redraw on the next present.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // While held, SIGHUP and SIGTERM do not end the program where it stands: the key reads
  // throw TerminalQuit with the signal from then on, so that a program with work in hand
  // can keep it on its way out. Not held, they end the program at once (terminal restored).
  virtual void hold_session_end(bool held) = 0;
};

// The session's end held for the life of the object.
class SessionEndHold {
 public:
  explicit SessionEndHold(Console& c) : console_(c) { console_.hold_session_end(true); }
  ~SessionEndHold() { console_.hold_session_end(false); }
  SessionEndHold(const SessionEndHold&) = delete;
  SessionEndHold& operator=(const SessionEndHold&) = delete;

 private:
  Console& console_;
};

}  // namespace platform
