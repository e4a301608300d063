// The headless backend: scripted keys and mouse, a settable clock and a recording command
// processor, so that every program runs in tests without a terminal.
#include "platform/headless.h"

#include <cmath>
#include <cstdio>

#include "platform/disk_file_system.h"

namespace platform {
namespace {
// Polls without any scripted event before an empty script counts as exhausted: a program
// that polls forever after the script has run out ends the test instead of hanging it.
constexpr int kIdlePollLimit = 100000;
constexpr double kSecondsPerDay = 86400;
}  // namespace

void HeadlessConsole::push_text(const std::string& text) {
  for (char c : text) push_key(std::string(1, c));
}

void HeadlessConsole::present(const Screen& screen) {
  ++presents_;
  if (on_present) on_present(screen);
}

std::string HeadlessConsole::take_key() {
  idle_polls_ = 0;
  Event e = std::move(events_.front());
  events_.pop_front();
  if (e.end_signal == 0) return e.key;
  if (end_held_) throw TerminalQuit{e.end_signal};
  throw EndedBySignal{e.end_signal};
}

std::string HeadlessConsole::inkey(const Screen& screen) {
  present(screen);
  ++polls_;
  if (!events_.empty() && !events_.front().is_mouse) return take_key();
  if (++idle_polls_ > kIdlePollLimit) throw ScriptExhausted();
  return "";
}

std::string HeadlessConsole::wait_key(const Screen& screen) {
  present(screen);
  // Mouse events before the next key only move the mouse, as on a terminal.
  while (!events_.empty() && events_.front().is_mouse) {
    mouse_state_ = events_.front().mouse;
    events_.pop_front();
  }
  if (events_.empty()) throw ScriptExhausted();
  return take_key();
}

MouseState HeadlessConsole::mouse() {
  if (!events_.empty() && events_.front().is_mouse) {
    idle_polls_ = 0;
    mouse_state_ = events_.front().mouse;
    events_.pop_front();
  }
  return mouse_state_;
}

void HeadlessClock::advance(double seconds) {
  if (!(seconds > 0)) return;
  double next = t_ + seconds;
  if (next <= t_) next = std::nextafter(t_, t_ + 1);
  t_ = next >= kSecondsPerDay ? std::fmod(next, kSecondsPerDay) : next;
}

std::string HeadlessClock::time() {
  double t = t_;
  advance(tick);
  long s = long(std::floor(t)) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

double HeadlessClock::timer() {
  double t = t_;
  advance(tick);
  return t;
}

int RecordingCommandProcessor::run(const std::string& command_line) {
  lines.push_back(command_line);
  return action ? action(command_line) : 0;
}

HeadlessPlatform::HeadlessPlatform(FileSystem& disk, std::filesystem::path cwd,
                                   std::filesystem::path data_dir) {
  p.console = &console;
  p.clock = &clock;
  p.commands = &commands;
  p.files = std::make_unique<Files>(disk, std::move(cwd), std::move(data_dir));
  p.files->attach_screen(&p.screen);
}

HeadlessPlatform::HeadlessPlatform(std::filesystem::path cwd, std::filesystem::path data_dir)
    : HeadlessPlatform(disk_file_system(), std::move(cwd), std::move(data_dir)) {}

}  // namespace platform
