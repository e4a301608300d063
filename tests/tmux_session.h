// The harness of the tests that run the real programs in a real terminal: a fresh working
// folder with the data files, one detached 80 x N tmux session of the test's own running a
// program there, keys and text sent to it, its screen captured and waited on.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>

namespace tmux_harness {

namespace fs = std::filesystem;

inline const fs::path kBuild = DAVO_BINARY_DIR;
inline const fs::path kData = fs::path(DAVO_SOURCE_DIR) / "data";
inline const fs::path kDavo21 = kBuild / "bin" / "DAVO21";
inline const fs::path kVexor = kBuild / "bin" / "VEXOR";

// What the shell command writes on its standard output (its status is not kept).
inline std::string run_output(const std::string& command) {
  std::string out;
  FILE* f = ::popen(command.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  ::pclose(f);
  return out;
}

inline bool tmux_installed() { return !run_output("command -v tmux").empty(); }

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// A tmux server of its own (on a socket named after the test and the process, so that runs
// side by side do not meet), with one window of 80 x `rows` running `command` in `dir`.
// When the program ends the window shows "EXIT=<status>" and stays, for the test to read.
class TmuxSession {
 public:
  // `command` is the program with its arguments and any variables of its own, as the shell
  // reads it; `key_pause` is waited after every key and text sent.
  TmuxSession(const std::string& name, const fs::path& dir, const std::string& command,
              int rows = 25, std::chrono::milliseconds key_pause = {})
      : socket_(name + "_" + std::to_string(::getpid())), key_pause_(key_pause) {
    tmux("kill-server");
    // "$?" is escaped: the command travels inside double quotes through the shell that
    // popen starts, which would otherwise put its own status (0) there before tmux runs it.
    const std::string cmd = "cd '" + dir.string() + "' && TERM=xterm-256color " + command +
                            "; printf EXIT=%d \\$?; sleep 60";
    tmux("new-session -d -s t -x 80 -y " + std::to_string(rows) + " \"" + cmd + "\"");
  }
  ~TmuxSession() { tmux("kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The rows of the window, with the colour escapes when `escapes`.
  std::string screen(bool escapes = false) {
    return run_output("tmux -L " + socket_ + " capture-pane -p " + (escapes ? "-e " : "") +
                      "-t t");
  }
  // Row r (from 1) of the screen.
  std::string row(int r) {
    std::string s = screen();
    size_t at = 0;
    for (int i = 1; i < r && at != std::string::npos; ++i) {
      at = s.find('\n', at);
      if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return "";
    return s.substr(at, s.find('\n', at) - at);
  }
  // Keys by their tmux names ("Down Enter", "F3", "S-F10").
  void keys(const std::string& k) {
    tmux("send-keys -t t " + k);
    pause();
  }
  // Text typed as it stands (no single quote in it).
  void text(const std::string& t) {
    tmux("send-keys -t t -l '" + t + "'");
    pause();
  }
  // Text pasted as a terminal pastes it (tmux's buffer, line ends sent as Enter); no
  // single quote in it.
  void paste(const std::string& t) {
    tmux("set-buffer -b p -- '" + t + "'");
    tmux("paste-buffer -d -b p -t t");
    pause();
  }
  // The window at a new size, as a person drags it.
  void resize(int cols, int rows) {
    tmux("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }
  // A left click on a cell (from 1), as the terminal reports it (SGR mouse mode).
  void click(int row, int col) {
    for (char end : {'M', 'm'}) {
      std::string report = "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + end;
      std::string hex;
      char b[4];
      for (unsigned char c : report) std::snprintf(b, sizeof b, "%02x ", c), hex += b;
      tmux("send-keys -t t -H " + hex);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  }
  // The process id of the program that the window runs (the child of the window's shell),
  // 0 when it has ended.
  int program_pid() {
    const std::string shell = run_output("tmux -L " + socket_ + " display -p -t t '#{pane_pid}'");
    const std::string pid = std::to_string(std::atoi(shell.c_str()));
    return std::atoi(read_file("/proc/" + pid + "/task/" + pid + "/children").c_str());
  }
  // The window closed under the program, as a user closes a terminal: its terminal hangs up.
  void close_window() { tmux("kill-pane -t t"); }
  // A tmux format for the window's pane ("#{alternate_on}"), as tmux expands it.
  std::string pane_format(const std::string& format) {
    std::string out = run_output("tmux -L " + socket_ + " display-message -p -t t '" + format + "'");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  // Waits until the screen shows the text; false after the timeout.
  bool wait_for(const std::string& text, int seconds = 10) {
    return wait_until(text, true, seconds);
  }
  // Waits until the text is gone from the screen.
  bool wait_gone(const std::string& text, int seconds = 10) {
    return wait_until(text, false, seconds);
  }

 private:
  bool wait_until(const std::string& text, bool shown, int seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if ((screen().find(text) != std::string::npos) == shown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  void pause() {
    if (key_pause_.count() > 0) std::this_thread::sleep_for(key_pause_);
  }
  void tmux(const std::string& args) {
    run_output("tmux -L " + socket_ + " " + args + " 2>/dev/null");
  }
  std::string socket_;
  std::chrono::milliseconds key_pause_;
};

// A fixture with a working folder of its own, removed after the test.
class TerminalFolderTest : public ::testing::Test {
 protected:
  // A fresh, empty folder `name`_<pid> in the temporary folder, with these files of the
  // data folder copied in.
  void make_folder(const std::string& name, std::initializer_list<const char*> data_files) {
    dir_ = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* f : data_files) fs::copy_file(kData / f, dir_ / f);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

}  // namespace tmux_harness
