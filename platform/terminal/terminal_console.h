// The terminal backend: presents the Screen through ncursesw (code page 437 glyphs, 16
// colours and blink, only changed cells sent) and delivers keys and the mouse from the
// terminal's raw input. One object owns the terminal: it sets it up, and restores it when
// destroyed, at exit, on an uncaught exception, and on SIGINT, SIGTERM, SIGHUP, SIGQUIT and
// crashes (then re-raised).
#pragma once
#include <memory>

#include "platform/console.h"
#include "platform/stdio_terminal.h"

namespace platform {

class TerminalConsole : public Console {
 public:
  // Throws std::runtime_error when standard input or output is not a terminal or the
  // terminal cannot be set up. present, inkey and wait_key throw TerminalQuit
  // (platform/console.h) when the user quits the notice of a terminal too small, and inkey
  // and wait_key when SIGHUP or SIGTERM came while the session's end was held; after that
  // the terminal stays given back (present does nothing, the key reads throw again, resume
  // does not take it back). Should a main forget TerminalQuit, the program still ends with
  // status 1 instead of an abort. Ctrl-C and Ctrl-\ send no signal and give no key.
  // Environment: DAVO_MONO=1 takes the terminal as monochrome, DAVO_NOMOUSE=1 turns the
  // mouse reports off.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void present(const Screen& screen) override;
  std::string inkey(const Screen& screen) override;
  std::string wait_key(const Screen& screen) override;
  bool has_mouse() const override;
  MouseState mouse() override;
  bool has_colours() const override;
  void suspend() override;
  void resume() override;
  void hold_session_end(bool held) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
