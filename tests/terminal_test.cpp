// DAVO21 in a real 80 x 25 terminal (tmux) in a fresh working folder with the data files:
// the menus, type with its key marker, the error notice, the work file on the bottom bar,
// a BASIC program run through VEXOR (when it is built), exit with "Bye ... ", and the clear
// complaint about a damaged data file. Skipped when tmux or DAVO21 is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

const fs::path kBuild = DAVO_BINARY_DIR;
const fs::path kData = fs::path(DAVO_SOURCE_DIR) / "data";
const fs::path kDavo21 = kBuild / "shell" / "DAVO21";
const fs::path kVexor = kBuild / "vexor" / "VEXOR";

std::string run_output(const std::string& command) {
  std::string out;
  FILE* f = ::popen(command.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  ::pclose(f);
  return out;
}

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// A tmux server of this test's own, with one window running DAVO21 in `dir`.
class Tmux {
 public:
  Tmux(const fs::path& dir, const std::string& env = "")
      : socket_("davo_shell_test_" + std::to_string(::getpid())) {
    tmux("kill-server");
    const std::string cmd = "cd '" + dir.string() + "' && TERM=xterm-256color " + env + " '" +
                            kDavo21.string() + "'; printf EXIT=%d \\$?; sleep 60";
    tmux("new-session -d -s t -x 80 -y 25 \"" + cmd + "\"");
  }
  ~Tmux() { tmux("kill-server"); }

  std::string screen() { return run_output("tmux -L " + socket_ + " capture-pane -p -t t"); }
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
  void keys(const std::string& k) { tmux("send-keys -t t " + k); }
  void text(const std::string& t) { tmux("send-keys -t t -l '" + t + "'"); }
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
  bool wait_for(const std::string& what, int seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (screen().find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  bool wait_gone(const std::string& what, int seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (screen().find(what) == std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  void tmux(const std::string& args) {
    run_output("tmux -L " + socket_ + " " + args + " 2>/dev/null");
  }
  std::string socket_;
};

class Davo21TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run_output("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(kDavo21)) GTEST_SKIP() << kDavo21 << " is not built";
    dir_ = fs::temp_directory_path() / ("davo21_terminal_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* f : {"davo.msg", "davo.ini", "davo.prj", "davo.mnu"})
      fs::copy_file(kData / f, dir_ / f);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(Davo21TerminalTest, ThroughTheMenusToBye) {
  write_file(dir_ / "hello.txt", "riga uno\nriga due\nriga tre\n");
  const bool vexor = fs::exists(kVexor) && !run_output("command -v pcbasic").empty();
  if (vexor)
    write_file(dir_ / "hello.bas",
               "10 PRINT \"CIAO DA VEXOR\"\r\n20 OPEN \"O\",#1,\"ran.txt\":PRINT #1,\"ok\":"
               "CLOSE #1\r\n30 SYSTEM\r\n");
  Tmux t(dir_, "DAVO_VEXOR_WAIT=1");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
  EXPECT_EQ(t.row(1).substr(0, 36), "   File         Programma    Sistema");
  EXPECT_NE(t.row(3).find("Lavoro ..."), std::string::npos);

  // type: menu 1 item 4 with a typed name; a file with bare LF line ends, one line a row.
  t.keys("Down Down Down Enter");
  ASSERT_TRUE(t.wait_for("Nome file:")) << t.screen();
  t.text("hello.txt");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("riga tre")) << t.screen();
  EXPECT_EQ(t.row(1), "riga uno");
  EXPECT_EQ(t.row(2), "riga due");
  EXPECT_EQ(t.row(3), "riga tre");
  EXPECT_EQ(t.row(25).substr(76, 2), " T");
  t.keys("x");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();

  // A missing file: the error notice with message 0, a key, the menu again.
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Nome file:")) << t.screen();
  t.text("assente.txt");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("il comando non")) << t.screen();
  t.keys("x");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
  EXPECT_EQ(t.screen().find("il comando non"), std::string::npos);

  // compil (menu 2 item 2) on the one source of the folder, through the chooser and the
  // device prompt; afterwards DAVO21 starts again on menu 1, and the new program runs.
  write_file(dir_ / "ciao.r",
             "PROGRAM CIAO\r\nBEGIN\r\nPRINT(\"CIAO DAL COMPILATORE\")\r\nEND PROGRAM\r\n");
  t.keys("Right Down Enter");
  if (t.wait_for("non disponibile", 2)) {
    std::printf("[  NOTE    ] this DAVO21 has no compil: the compile is not tried\n");
    t.keys("x Left");
  } else {
    ASSERT_TRUE(t.wait_for("ciao.r")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for("Device di uscita")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for("Nessun errore")) << t.screen();
    EXPECT_TRUE(fs::exists(dir_ / "ciao.BAS"));
    t.keys("x");
    ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
    if (vexor) {
      t.keys("Up Enter");  // menu 1 again after the restart: its last item runs a program
      ASSERT_TRUE(t.wait_for("Nome file:")) << t.screen();
      t.text("ciao");
      t.keys("Enter");
      ASSERT_TRUE(t.wait_for("CIAO DAL COMPILATORE", 20)) << t.screen();
      t.keys("x");
      ASSERT_TRUE(t.wait_for("Lavoro:", 20)) << t.screen();
    }
  }

  // The work file (menu 1 item 1) shows on the bottom bar at column 51.
  t.click(3, 5);  // menu 1 is open: a click on item 1 chooses it at once
  ASSERT_TRUE(t.wait_for("Nome file:")) << t.screen();
  ASSERT_NE(t.screen().find("Lavoro ..."), std::string::npos);
  t.text("hello");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Lavoro: hello")) << t.screen();
  EXPECT_EQ(t.row(25).substr(50, 5), "hello");

  if (vexor) {
    // Menu 2 item 3 runs the work program through VEXOR.
    t.keys("Right Down Down Enter");
    ASSERT_TRUE(t.wait_for("CIAO DA VEXOR", 20)) << t.screen();
    t.keys("x");
    ASSERT_TRUE(t.wait_for("Lavoro:", 20)) << t.screen();
    EXPECT_TRUE(fs::exists(dir_ / "RAN.TXT") || fs::exists(dir_ / "ran.txt"));
  } else {
    std::printf("[  NOTE    ] VEXOR or pcbasic missing: the program run is not tried\n");
  }
  // With the mouse: the title of menu 3, then its item 5, exit.
  t.click(1, 32);
  ASSERT_TRUE(t.wait_for("Fine")) << t.screen();
  t.click(7, 33);
  ASSERT_TRUE(t.wait_for("EXIT=0")) << t.screen();
  // "Bye ... " (tmux drops the trailing blank), left in the terminal after the program.
  EXPECT_NE(t.screen().find("Bye ...\nEXIT=0"), std::string::npos) << t.screen();
}

TEST_F(Davo21TerminalTest, DamagedMenuFileEndsWithAClearComplaint) {
  write_file(dir_ / "davo.mnu", "5\r\n\"a\",\"b\",\"c\",\"d\",\"e\"\r\n");
  Tmux t(dir_);
  ASSERT_TRUE(t.wait_for("EXIT=1")) << t.screen();
  EXPECT_NE(t.screen().find("DAVO21: davo.mnu: piu' di 3 menu (5)"), std::string::npos)
      << t.screen();
}

}  // namespace
