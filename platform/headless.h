// The headless backend: no terminal. Keys and mouse events come from a script, the clock is
// settable, the command processor records what it was asked to run, and tests read the
// Screen. When the script runs out of keys, wait_key raises ScriptExhausted so that a test
// of a loop ends instead of hanging.
#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("headless script has no more keys") {}
};

// A session end reached the program while it did not hold it: on a terminal the signal
// would have ended the program there and then, with nothing kept. Not a std::exception, as
// nothing of the program's may catch it.
struct EndedBySignal {
  int signal = 0;
};

class HeadlessConsole : public Console {
 public:
  // Queue keys: each string is one key ("a", "\r", key::ext(key::kDown)).
  void push_key(const std::string& k) { events_.push_back({k, {}, false, 0}); }
  void push_keys(const std::vector<std::string>& ks) { for (auto& k : ks) push_key(k); }
  // Typed text, one key a character.
  void push_text(const std::string& text);
  // A mouse state that stays until the next mouse event; consumed by one mouse() read.
  void push_mouse(MouseState m) { events_.push_back({{}, m, true, 0}); }
  // The end of the session (SIGHUP, SIGTERM) where the script reaches it: the key read
  // throws TerminalQuit with the signal while the program holds the session's end, else
  // EndedBySignal.
  void push_session_end(int signal) { events_.push_back({{}, {}, false, signal}); }
  bool session_end_held() const { return end_held_; }
  void set_mouse_present(bool on) { mouse_present_ = on; }
  void set_colours(bool on) { colours_ = on; }
  size_t pending() const { return events_.size(); }
  int presents() const { return presents_; }
  int inkey_polls() const { return polls_; }
  // Called on each present (tests can snapshot the screen between keys).
  std::function<void(const Screen&)> on_present;

  void present(const Screen& screen) override;
  std::string inkey(const Screen& screen) override;
  std::string wait_key(const Screen& screen) override;
  bool has_mouse() const override { return mouse_present_; }
  MouseState mouse() override;
  bool has_colours() const override { return colours_; }
  void suspend() override { ++suspends_; }
  void resume() override {}
  void hold_session_end(bool held) override { end_held_ = held; }
  int suspends() const { return suspends_; }

 private:
  struct Event {
    std::string key;
    MouseState mouse;
    bool is_mouse;
    int end_signal;  // a session end, not a key
  };
  // The key of the event at the front, taken; a session end is thrown.
  std::string take_key();
  std::deque<Event> events_;
  MouseState mouse_state_;
  bool mouse_present_ = false, colours_ = true, end_held_ = false;
  int presents_ = 0, polls_ = 0, suspends_ = 0;
  // Polls in a row with no key: after many, an empty script is taken as exhausted.
  int idle_polls_ = 0;
};

class HeadlessClock : public Clock {
 public:
  // Seconds since midnight and the date "MM-DD-YYYY".
  void set(double seconds_since_midnight, std::string date = "01-02-2027") {
    t_ = seconds_since_midnight;
    date_ = std::move(date);
  }
  std::string date() override { return date_; }
  std::string time() override;
  double timer() override;
  // Advances the clock (TIMER wraps at midnight as the real one does; a positive wait
  // always moves it, however small).
  void sleep(double seconds) override { advance(seconds); }
  // Each read of the time advances the clock by this much (0: frozen).
  double tick = 0;

 private:
  void advance(double seconds);
  double t_ = 12 * 3600;
  std::string date_ = "01-02-2027";
};

class RecordingCommandProcessor : public CommandProcessor {
 public:
  int run(const std::string& command_line) override;
  std::vector<std::string> lines;
  // Optional: what a run does (for example write dd.tmp for "dir ... > dd.tmp").
  std::function<int(const std::string&)> action;
};

// A whole headless machine rooted in a folder: of `disk` (a MemoryFileSystem, say), or of
// the real disk (a test's temporary folder).
struct HeadlessPlatform {
  HeadlessPlatform(FileSystem& disk, std::filesystem::path cwd,
                   std::filesystem::path data_dir = {});
  explicit HeadlessPlatform(std::filesystem::path cwd, std::filesystem::path data_dir = {});
  HeadlessConsole console;
  HeadlessClock clock;
  RecordingCommandProcessor commands;
  Platform p;
};

}  // namespace platform
