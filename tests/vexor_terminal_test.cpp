// VEXOR at a real terminal (tmux) with the real interpreter: keys sent together, pasted,
// in a burst or typed ahead all reach the program as keys; Ctrl-C is BASIC's Break; the
// last screen waits with VEXOR's hint; Ctrl-D, a kill, the timeout and a closed terminal end
// the run with nothing of it left running and the terminal's modes exactly as they were.
// Skipped when tmux, VEXOR or pcbasic is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tmux_harness::kVexor;
using tmux_harness::read_file;
using tmux_harness::run_output;
using tmux_harness::write_file;

constexpr const char* kHint = "Programma terminato: premere un tasto per continuare";

class VexorTerminalTest : public tmux_harness::TerminalFolderTest {
 protected:
  void SetUp() override {
    if (!tmux_harness::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(kVexor)) GTEST_SKIP() << kVexor << " is not built";
    if (run_output("command -v pcbasic").empty()) GTEST_SKIP() << "pcbasic is not installed";
    make_folder("vexor_terminal", {});
    name_ = "V" + std::to_string(::getpid() % 100000) + ".BAS";
  }
  // The program as the file `name_` (lines joined with CR LF).
  void program(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\r\n";
    write_file(dir_ / name_, text);
  }
  // A session running VEXOR on the program, the terminal's modes written before and after
  // (before.txt, after.txt); the window shows EXIT=<VEXOR's status> at the end.
  std::unique_ptr<tmux_harness::TmuxSession> start(const std::string& options = "",
                                                   const std::string& env = "") {
    fs::create_directories(dir_ / "tmp");
    const std::string cmd = "stty -g > before.txt; XDG_CONFIG_HOME=cfg XDG_DATA_HOME=dat TMPDIR='" +
                            (dir_ / "tmp").string() + "' " + env +
                            " '" + kVexor.string() + "' " + name_ + " " + options +
                            "; s=\\$?; stty -g > after.txt; (exit \\$s)";
    return std::make_unique<tmux_harness::TmuxSession>("vexor_terminal", dir_, cmd);
  }
  // Whether an interpreter of this test's program, or VEXOR on it, is still running.
  // (The pattern's "[V]" keeps pgrep from finding the shell that runs it.)
  bool run_left() {
    const std::string pattern = "[" + name_.substr(0, 1) + "]" + name_.substr(1);
    return !run_output("pgrep -f 'pcbasic " + pattern + "'").empty() ||
           !run_output("pgrep -f 'bin/VEXOR " + pattern + "'").empty();
  }
  bool run_left_after(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (run_left() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return run_left();
  }
  void expect_modes_restored() {
    ASSERT_TRUE(fs::exists(dir_ / "after.txt"));
    EXPECT_EQ(read_file(dir_ / "after.txt"), read_file(dir_ / "before.txt"));
  }
  std::string name_;
};

TEST_F(VexorTerminalTest, InputAnsweredInOneSendThenTheHint) {
  // An escape sequence that the program prints is shown as its characters, not obeyed.
  program({"10 PRINT \"PRIMA\":PRINT CHR$(27);\"[2J\";\"DOPO\"", "20 INPUT \"NOME\";A$",
           "30 PRINT \"CIAO \";A$;\"!\"", "40 SYSTEM"});
  auto t = start();
  ASSERT_TRUE(t->wait_for("NOME?", 20)) << t->screen();
  t->keys("Mario Enter");  // one send-keys: the six keys arrive at VEXOR in one read
  ASSERT_TRUE(t->wait_for("CIAO Mario!")) << t->screen();
  EXPECT_EQ(t->row(1), "PRIMA");
  EXPECT_EQ(t->row(2), "\u2190[2JDOPO");
  EXPECT_EQ(t->row(3), "NOME? Mario");
  // The program's output stays; the hint is on the bottom row.
  ASSERT_TRUE(t->wait_for(kHint)) << t->screen();
  EXPECT_EQ(t->row(25), kHint);
  EXPECT_EQ(t->row(4), "CIAO Mario!");
  t->keys("x");
  ASSERT_TRUE(t->wait_for("EXIT=0")) << t->screen();
  EXPECT_EQ(t->screen().find("CIAO Mario"), std::string::npos) << "the main screen is back";
  expect_modes_restored();
}

TEST_F(VexorTerminalTest, PastedTwoLineAnswer) {
  program({"10 INPUT \"NOME\";A$", "20 INPUT \"ETA\";B", "30 PRINT A$;\" HA\";B;\"ANNI\"",
           "40 SYSTEM"});
  auto t = start();
  ASSERT_TRUE(t->wait_for("NOME?", 20)) << t->screen();
  t->paste("Luigi\n42\n");
  ASSERT_TRUE(t->wait_for("Luigi HA 42 ANNI")) << t->screen();
  EXPECT_EQ(t->row(1), "NOME? Luigi");
  EXPECT_EQ(t->row(2), "ETA? 42");
  ASSERT_TRUE(t->wait_for(kHint)) << t->screen();
  t->keys("Enter");
  ASSERT_TRUE(t->wait_for("EXIT=0")) << t->screen();
}

TEST_F(VexorTerminalTest, GetAndInkeyTakeABurstKeyByKey) {
  program({"5 PRINT \"PRONTO\"", "10 FOR I=1 TO 12:A$=INPUT$(1):S$=S$+A$:NEXT",
           "20 PRINT \"[\";S$;\"]\"",
           "30 K$=INKEY$:IF K$=\"\" GOTO 30",
           "40 PRINT \"K=\";LEN(K$);ASC(K$);ASC(MID$(K$,LEN(K$)))",
           "50 K$=INKEY$:IF K$=\"\" GOTO 50", "60 PRINT \"K2=\";K$", "70 SYSTEM"});
  auto t = start();
  ASSERT_TRUE(t->wait_for("PRONTO", 20)) << t->screen();
  t->text("abcdefghijk\u00e0");  // twelve keys in one send, one of them two bytes long
  ASSERT_TRUE(t->wait_for("]", 20)) << t->screen();
  EXPECT_EQ(t->row(2), "[abcdefghijk\u00e0]");
  t->keys("Up z");  // an arrow (an escape sequence) and a letter in one send
  ASSERT_TRUE(t->wait_for("K2=", 10)) << t->screen();
  EXPECT_EQ(t->row(3), "K= 2  0  72");
  EXPECT_EQ(t->row(4), "K2=z");
  ASSERT_TRUE(t->wait_for(kHint)) << t->screen();
  t->keys("Enter");
  ASSERT_TRUE(t->wait_for("EXIT=0")) << t->screen();
}

TEST_F(VexorTerminalTest, KeysTypedWhileTheProgramComputes) {
  program({"10 PRINT \"CALCOLO\"", "20 FOR I=1 TO 6000:NEXT", "30 INPUT \"NOME\";A$",
           "40 PRINT \"CIAO \";A$", "50 A$=INPUT$(1)", "60 SYSTEM"});
  auto t = start("--no-wait");
  ASSERT_TRUE(t->wait_for("CALCOLO", 20)) << t->screen();
  t->keys("Anna Enter");
  EXPECT_EQ(t->screen().find("NOME?"), std::string::npos) << "typed ahead, not after the prompt";
  ASSERT_TRUE(t->wait_for("CIAO Anna", 20)) << t->screen();
  EXPECT_EQ(t->row(2), "NOME? Anna");
  // --no-wait: at the end the main screen is back at once.
  t->keys("Enter");
  ASSERT_TRUE(t->wait_for("EXIT=0")) << t->screen();
  EXPECT_EQ(t->screen().find("CIAO Anna"), std::string::npos) << t->screen();
  expect_modes_restored();
}

TEST_F(VexorTerminalTest, CtrlCIsBasicsBreak) {
  program({"10 PRINT \"GIRO\"", "20 GOTO 20"});
  auto t = start();
  ASSERT_TRUE(t->wait_for("GIRO", 20)) << t->screen();
  t->keys("C-c");
  ASSERT_TRUE(t->wait_for("Break in 20")) << t->screen();
  ASSERT_TRUE(t->wait_for(kHint)) << t->screen();
  t->keys("x");
  ASSERT_TRUE(t->wait_for("EXIT=0")) << t->screen();
  expect_modes_restored();
  EXPECT_FALSE(run_left_after(2000));
}

TEST_F(VexorTerminalTest, CtrlDEndsTheRun) {
  program({"10 INPUT \"NOME\";A$", "20 SYSTEM"});
  auto t = start();
  ASSERT_TRUE(t->wait_for("NOME?", 20)) << t->screen();
  t->keys("C-d");
  ASSERT_TRUE(t->wait_for("EXIT=0")) << t->screen();
  EXPECT_EQ(t->screen().find("NOME?"), std::string::npos) << t->screen();
  expect_modes_restored();
  EXPECT_FALSE(run_left_after(2000));
}

// The ways out that the program does not choose: each ends the interpreter's whole session
// and gives the terminal back as it was, main screen included.
TEST_F(VexorTerminalTest, KilledOrTimedOutRunsLeaveNothing) {
  program({"10 PRINT \"GIRO\"", "20 GOTO 20"});
  {
    auto t = start("--timeout=2");
    ASSERT_TRUE(t->wait_for("GIRO", 20)) << t->screen();
    ASSERT_TRUE(t->wait_for("EXIT=124", 10)) << t->screen();
    EXPECT_EQ(t->screen().find("GIRO"), std::string::npos) << t->screen();
    expect_modes_restored();
    EXPECT_FALSE(run_left_after(2000));
  }
  fs::remove(dir_ / "after.txt");
  {
    auto t = start();
    ASSERT_TRUE(t->wait_for("GIRO", 20)) << t->screen();
    run_output("pkill -TERM -f 'bin/VEXOR " + name_ + "'");
    ASSERT_TRUE(t->wait_for("EXIT=143", 10)) << t->screen();
    EXPECT_EQ(t->screen().find("GIRO"), std::string::npos) << t->screen();
    expect_modes_restored();
    EXPECT_FALSE(run_left_after(2000));
  }
  {
    auto t = start();
    ASSERT_TRUE(t->wait_for("GIRO", 20)) << t->screen();
  }  // the terminal closes with the tmux server
  EXPECT_FALSE(run_left_after(3000));
  // The interpreter's scratch folder went with VEXOR's, every time.
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

// The interpreter's terminal has the real one's size and follows it.
TEST_F(VexorTerminalTest, WindowSizeFollowed) {
  write_file(dir_ / "size.sh",
             "#!/bin/sh\nstty size\ntrap 'stty size' WINCH\nwhile :; do sleep 0.1; done\n");
  fs::permissions(dir_ / "size.sh", fs::perms::owner_all);
  write_file(dir_ / name_, "");
  auto t = start("--no-wait", "DAVO_PCBASIC=./size.sh");
  ASSERT_TRUE(t->wait_for("25 80", 10)) << t->screen();
  t->resize(100, 30);
  ASSERT_TRUE(t->wait_for("30 100", 10)) << t->screen();
  t->keys("C-d");
  ASSERT_TRUE(t->wait_for("EXIT=0")) << t->screen();
}

}  // namespace
