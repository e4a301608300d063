// A program run through DAVO21's menu in a real terminal (tmux): the cleared screen with
// the banner is what the terminal shows while the interpreter starts; a program whose
// name has accented letters reaches VEXOR and runs; a program older than its source is
// run only after the question. Skipped when tmux, DAVO21, davoc, VEXOR or pcbasic is
// missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tmux_harness::kBuild;
using tmux_harness::kDavo21;
using tmux_harness::kVexor;
using tmux_harness::run_output;
using tmux_harness::write_file;

const fs::path kDavoc = kBuild / "bin" / "davoc";

class RunTerminalTest : public tmux_harness::TerminalFolderTest {
 protected:
  void SetUp() override {
    if (!tmux_harness::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    for (const fs::path& p : {kDavo21, kVexor, kDavoc})
      if (!fs::exists(p)) GTEST_SKIP() << p << " is not built";
    make_folder("run_terminal", {"davo.msg", "davo.ini", "davo.prj", "davo.mnu"});
  }
  // Menu 1's last item (`keys` reach it: Up from the first, nothing when it is chosen
  // already), a typed name, Enter.
  static void run_from_menu(tmux_harness::TmuxSession& t, const std::string& name,
                            const std::string& keys = "Up Enter") {
    ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
    t.keys(keys);
    ASSERT_TRUE(t.wait_for("Nome file:")) << t.screen();
    t.text(name);
    t.keys("Enter");
  }
};

TEST_F(RunTerminalTest, TheBannerShowsWhileTheInterpreterStarts) {
  // A stand-in interpreter that takes its time and prints nothing.
  write_file(dir_ / "slow.sh", "#!/bin/sh\nsleep 3\n");
  fs::permissions(dir_ / "slow.sh", fs::perms::owner_all);
  write_file(dir_ / "prova.bas", "");
  // And a stand-in shell for dos that prints where it starts.
  write_file(dir_ / "shell.sh", "#!/bin/sh\necho DOS QUI\nsleep 3\n");
  fs::permissions(dir_ / "shell.sh", fs::perms::owner_all);
  // What the terminal held before DAVO21 must not come back at any of these moments.
  tmux_harness::TmuxSession t("run_terminal", dir_,
                              "echo SCHERMO DI PRIMA; SHELL=./shell.sh DAVO_PCBASIC=./slow.sh "
                              "DAVO_VEXOR_WAIT=0 '" + kDavo21.string() + "'");
  run_from_menu(t, "prova");
  ASSERT_TRUE(t.wait_for("Carico l'interprete di Vexor ....", 5)) << t.screen();
  EXPECT_EQ(t.row(1), "Carico l'interprete di Vexor ....");
  // Nothing else: the menu went with the cleared screen.
  EXPECT_EQ(t.screen().find("Lavoro:"), std::string::npos) << t.screen();
  EXPECT_EQ(t.screen().find("SCHERMO DI PRIMA"), std::string::npos) << t.screen();
  ASSERT_TRUE(t.wait_for("Lavoro:", 10)) << t.screen();
  // dos (menu 3, item 3): the shell starts at the top of the cleared screen.
  t.keys("Right Right Down Down Enter");
  ASSERT_TRUE(t.wait_for("DOS QUI", 5)) << t.screen();
  EXPECT_EQ(t.row(1), "DOS QUI");
  EXPECT_EQ(t.screen().find("SCHERMO DI PRIMA"), std::string::npos) << t.screen();
  EXPECT_EQ(t.screen().find("Lavoro:"), std::string::npos) << t.screen();
  ASSERT_TRUE(t.wait_for("Lavoro:", 10)) << t.screen();
  // exit (the last item of menu 3, where the menu is now): the cleared screen, then
  // "Bye ... " at its top.
  t.keys("Down Down Enter");
  ASSERT_TRUE(t.wait_for("EXIT=0")) << t.screen();
  EXPECT_EQ(t.row(1), "Bye ...") << t.screen();
  EXPECT_EQ(t.row(2), "EXIT=0");
}

TEST_F(RunTerminalTest, AccentedNameAndAProgramOlderThanItsSource) {
  if (run_output("command -v pcbasic").empty()) GTEST_SKIP() << "pcbasic is not installed";
  write_file(dir_ / "perch\u00e9.r",
             "PROGRAM PERCHE\r\nBEGIN\r\nPRINT(\"GIRA ANCHE CON GLI ACCENTI\")\r\nEND PROGRAM\r\n");
  run_output("cd '" + dir_.string() + "' && '" + kDavoc.string() + "' 'perch\u00e9.r'");
  ASSERT_TRUE(fs::exists(dir_ / "perch\u00e9.BAS"));
  {
    tmux_harness::TmuxSession t("run_terminal", dir_, "'" + kDavo21.string() + "'");
    run_from_menu(t, "perch\u00e9");
    ASSERT_TRUE(t.wait_for("GIRA ANCHE CON GLI ACCENTI", 20)) << t.screen();
    ASSERT_TRUE(t.wait_for("Programma terminato", 10)) << t.screen();
    t.keys("x");
    ASSERT_TRUE(t.wait_for("Lavoro:", 10)) << t.screen();

    // The source edited after the compile: the question first; S goes back to the menu.
    fs::last_write_time(dir_ / "perch\u00e9.r",
                        fs::last_write_time(dir_ / "perch\u00e9.BAS") + std::chrono::seconds(5));
    run_from_menu(t, "perch\u00e9", "Enter");
    ASSERT_TRUE(t.wait_for("il programma BASIC \u00e8 pi\u00f9 vecchio del sorgente: ricompilare?"))
        << t.screen();
    t.keys("s");
    ASSERT_TRUE(t.wait_for("Lavoro:", 10)) << t.screen();
    EXPECT_EQ(t.screen().find("GIRA ANCHE"), std::string::npos);
    // N runs it anyway.
    run_from_menu(t, "perch\u00e9", "Enter");
    ASSERT_TRUE(t.wait_for("ricompilare?")) << t.screen();
    t.keys("n");
    ASSERT_TRUE(t.wait_for("GIRA ANCHE CON GLI ACCENTI", 20)) << t.screen();
    ASSERT_TRUE(t.wait_for("Programma terminato", 10)) << t.screen();
    t.keys("x");
    ASSERT_TRUE(t.wait_for("Lavoro:", 10)) << t.screen();
  }
}

// The terminal closed while a program runs from the menu: DAVO21, VEXOR and the
// interpreter all end.
TEST_F(RunTerminalTest, TerminalClosedMidRunLeavesNothing) {
  if (run_output("command -v pcbasic").empty()) GTEST_SKIP() << "pcbasic is not installed";
  const std::string name = "H" + std::to_string(::getpid() % 100000);
  write_file(dir_ / (name + ".bas"), "10 PRINT \"GIRO\"\r\n20 GOTO 20\r\n");
  // (The patterns' "[H]" keeps pgrep from finding the shell that runs it.)
  const std::string pattern = "[H]" + name.substr(1);
  auto left = [&] {
    return run_output("pgrep -f 'pcbasic " + pattern + "'") +
           run_output("pgrep -f 'bin/VEXOR " + pattern + "'");
  };
  std::string davo21;  // VEXOR's parent
  {
    tmux_harness::TmuxSession t("run_terminal", dir_, "'" + kDavo21.string() + "'");
    run_from_menu(t, name);
    ASSERT_TRUE(t.wait_for("GIRO", 20)) << t.screen();
    EXPECT_FALSE(left().empty());
    std::string vexor = run_output("pgrep -f 'bin/VEXOR " + pattern + "'");
    davo21 = run_output("ps -o ppid= -p " + vexor.substr(0, vexor.find('\n')));
    davo21.erase(0, davo21.find_first_not_of(' '));
    davo21.erase(davo21.find_last_not_of(" \n") + 1);
  }  // the tmux server goes, and the terminal with it
  ASSERT_FALSE(davo21.empty());
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while ((!left().empty() || fs::exists("/proc/" + davo21)) && std::chrono::steady_clock::now() < end)
    ::usleep(50000);
  EXPECT_EQ(left(), "");
  EXPECT_FALSE(fs::exists("/proc/" + davo21)) << "DAVO21 " << davo21 << " runs on";
}

}  // namespace
