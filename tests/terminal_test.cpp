// DAVO21 in a real 80 x 25 terminal (tmux) in a fresh working folder with the data files:
// the menus, type with its key marker, the error notice, the work file on the bottom bar,
// a BASIC program run through VEXOR (when it is built), exit with "Bye ... ", and the clear
// complaint about a damaged data file. Skipped when tmux or DAVO21 is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tmux_harness::kDavo21;
using tmux_harness::kVexor;
using tmux_harness::run_output;
using tmux_harness::write_file;

// DAVO21 in `dir`, with these variables of its own.
class Tmux : public tmux_harness::TmuxSession {
 public:
  Tmux(const fs::path& dir, const std::string& env = "")
      : TmuxSession("davo_shell_test", dir, env + " '" + kDavo21.string() + "'") {}
};

class Davo21TerminalTest : public tmux_harness::TerminalFolderTest {
 protected:
  void SetUp() override {
    if (!tmux_harness::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(kDavo21)) GTEST_SKIP() << kDavo21 << " is not built";
    make_folder("davo21_terminal", {"davo.msg", "davo.ini", "davo.prj", "davo.mnu"});
  }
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
      ASSERT_TRUE(t.wait_for("Programma terminato", 20)) << t.screen();  // VEXOR's hint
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
    ASSERT_TRUE(t.wait_for("Programma terminato", 20)) << t.screen();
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
