// The terminal backend: presents the Screen through ncursesw (code page 437 glyphs, 16
// colours and blink, only changed cells sent) and delivers keys and the mouse from the
// terminal's raw input. One object owns the terminal: it sets it up, and restores it when
// destroyed, at exit, and on SIGINT, SIGTERM, SIGHUP, SIGQUIT and crashes (then re-raised).
#pragma once
#include <memory>

#include "platform/console.h"

namespace platform {

class TerminalConsole : public Console {
 public:
  // Throws std::runtime_error when standard input or output is not a terminal or the
  // terminal cannot be set up. Environment: DAVO_MONO=1 takes the terminal as monochrome,
  // DAVO_NOMOUSE=1 turns the mouse reports off.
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

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Whether standard input and output are both a terminal.
bool stdio_is_terminal();

}  // namespace platform
