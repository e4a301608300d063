// DAVO21 in a real terminal (tmux), ended by a signal (TERM, HUP, INT sent to it) while a
// child runs: the help viewer, VEXOR with the interpreter waiting for input, a print
// command that never reads, the interactive shell of "dos". Afterwards no process that DAVO21 started is left, the
// terminal is back in its normal screen with the mouse off and echo on, and no scratch
// file of DAVO21's or the viewer's is left (the screen images, the hand-over image in the
// temporary folder), nor the expanded source of a compile that a signal cut short.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tmux_harness::kBuild;
using tmux_harness::kData;
using tmux_harness::kDavo21;
using tmux_harness::read_file;
using tmux_harness::run_output;
using tmux_harness::write_file;

// Every process below `root` (its children, theirs, ...), from /proc.
std::set<pid_t> descendants(pid_t root) {
  std::map<pid_t, pid_t> parent;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = read_file(e.path() / "stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &ppid) == 2)
      parent[pid_t(std::stol(name))] = pid_t(ppid);
  }
  std::set<pid_t> found = {root};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [pid, ppid] : parent)
      if (found.count(ppid) && !found.count(pid)) grew = found.insert(pid).second || grew;
  }
  found.erase(root);
  return found;
}

bool gone(pid_t pid) { return ::kill(pid, 0) == -1 && errno == ESRCH; }

class SignalTerminalTest : public tmux_harness::TerminalFolderTest {
 protected:
  void SetUp() override {
    if (!tmux_harness::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    for (const char* p : {"DAVO21", "DAVO2HLP", "VEXOR"})
      if (!fs::exists(kBuild / "bin" / p)) GTEST_SKIP() << p << " is not built";
  }
  // A fresh folder, and DAVO21 in it; its pid once it has started.
  std::unique_ptr<tmux_harness::TmuxSession> start_davo21(const std::string& name) {
    make_folder(name, {"davo.msg", "davo.ini", "davo.prj", "davo.mnu"});
    fs::create_directory(dir_ / "tmp");
    write_file(dir_ / "printer.sh", "#!/bin/sh\necho $$ > printer.pid\nexec sleep 300\n");
    ::chmod((dir_ / "printer.sh").c_str(), 0755);
    write_file(dir_ / "hello.txt", "riga uno\r\nriga due\r\n");
    write_file(dir_ / "attesa.bas", "10 PRINT \"PRONTO\"\r\n20 INPUT A$\r\n30 SYSTEM\r\n");
    // "\$" passes the dollar through the shells that start the session; the shell that
    // runs in it writes its pid and becomes DAVO21.
    const std::string command = "TMPDIR='" + (dir_ / "tmp").string() + "' DAVO_DATA='" +
                                kData.string() + "' DAVO_PRINTER=./printer.sh sh -c 'echo \\$\\$ > davo21.pid; exec " +
                                kDavo21.string() + "'";
    auto t = std::make_unique<tmux_harness::TmuxSession>("davo_signal_test", dir_, command);
    EXPECT_TRUE(t->wait_for("Lavoro:")) << t->screen();
    davo21_ = pid_t(std::stol("0" + read_file(dir_ / "davo21.pid")));
    return t;
  }
  pid_t davo21_ = 0;
};

TEST_F(SignalTerminalTest, KilledWhileAChildRunsLeavesNoChildNoScratchAndTheTerminalRestored) {
  const bool pcbasic = !run_output("command -v pcbasic").empty();
  struct Case {
    const char* child;
    int signal;
  } cases[] = {{"help", SIGTERM}, {"vexor", SIGHUP}, {"print", SIGINT}, {"help", SIGHUP},
               {"dos", SIGTERM}};  // an interactive shell ignores TERM: KILLed after the grace
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.child) + " " + strsignal(c.signal));
    if (std::string(c.child) == "vexor" && !pcbasic) {
      std::printf("[  NOTE    ] pcbasic missing: DAVO21 killed while VEXOR runs is not tried\n");
      continue;
    }
    auto t = start_davo21("davo21_signal");
    ASSERT_GT(davo21_, 0);
    if (std::string(c.child) == "help") {
      t->keys("Right");
      t->keys("Right");
      ASSERT_TRUE(t->wait_for("Colori")) << t->screen();
      t->keys("Enter");
      ASSERT_TRUE(t->wait_for("Processore dei comandi")) << t->screen();
      ASSERT_TRUE(fs::exists(dir_ / "help1.$$$"));
      ASSERT_FALSE(fs::is_empty(dir_ / "tmp"));  // the hand-over image
    } else if (std::string(c.child) == "vexor") {
      t->keys("Up Enter");  // menu 1, its last item: run a program
      ASSERT_TRUE(t->wait_for("Nome file:")) << t->screen();
      t->text("attesa");
      t->keys("Enter");
      ASSERT_TRUE(t->wait_for("PRONTO", 30)) << t->screen();
    } else if (std::string(c.child) == "dos") {
      t->keys("Right");
      t->keys("Right");
      ASSERT_TRUE(t->wait_for("DOS")) << t->screen();
      t->keys("Down Down Enter");
      ASSERT_TRUE(t->wait_gone("Sistema")) << t->screen();
      t->text("echo SHELL-$((6*7))");  // the shell's answer, not the terminal's echo
      t->keys("Enter");
      ASSERT_TRUE(t->wait_for("SHELL-42")) << t->screen();
    } else {
      t->keys("Down Down Down Down Enter");  // menu 1 item 5: print
      ASSERT_TRUE(t->wait_for("Nome file:")) << t->screen();
      t->text("hello.txt");
      t->keys("Enter");
      for (int i = 0; i < 100 && !fs::exists(dir_ / "printer.pid"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ASSERT_TRUE(fs::exists(dir_ / "printer.pid"));
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const std::set<pid_t> children = descendants(davo21_);
    ASSERT_FALSE(children.empty());

    ::kill(davo21_, c.signal);
    ASSERT_TRUE(t->wait_for("EXIT=" + std::to_string(128 + c.signal), 15)) << t->screen();
    for (pid_t pid : children) {
      for (int i = 0; i < 100 && !gone(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_TRUE(gone(pid)) << "pid " << pid << " outlived DAVO21: "
                             << read_file("/proc/" + std::to_string(pid) + "/cmdline");
    }
    for (pid_t pid : children)
      if (!gone(pid)) ::kill(pid, SIGKILL);  // a failed run leaves nothing running either
    // The normal screen, the mouse reports off, and the tty modes of the shell (echo).
    EXPECT_EQ(t->pane_format("#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"),
              "0000");
    t->text("ECO-ECO");
    EXPECT_TRUE(t->wait_for("ECO-ECO", 5)) << t->screen();
    EXPECT_FALSE(fs::exists(dir_ / "help1.$$$"));
    EXPECT_FALSE(fs::exists(dir_ / "help2.$$$"));
    // DAVO21's own: the hand-over image. What the interpreter leaves there is VEXOR's to
    // clean up, and only noted here.
    for (const auto& e : fs::directory_iterator(dir_ / "tmp")) {
      const std::string name = e.path().filename().string();
      if (name.rfind("davo-screen-", 0) == 0)
        ADD_FAILURE() << "the screen hand-over image is left: " << name;
      else
        std::printf("[  NOTE    ] left in the temporary folder by the interpreter: %s\n", name.c_str());
    }
    t.reset();
    fs::remove_all(dir_);
  }
}

// Killed in the middle of an interactive compile: no temp.tmp is left behind. The compile
// of a long source is slow enough to be caught: it is stopped while its progress runs.
TEST_F(SignalTerminalTest, KilledWhileCompilingLeavesNoTempFile) {
  auto t = start_davo21("davo21_signal_compile");
  ASSERT_GT(davo21_, 0);
  std::string source = "PROGRAM LUNGO\r\nBEGIN\r\n";
  for (int i = 0; i < 2400; ++i) source += "  A=" + std::to_string(i) + "\r\n";
  source += "END PROGRAM\r\n";
  write_file(dir_ / "lungo.r", source);
  t->keys("Right Down Enter");  // menu 2 item 2: compil
  if (t->wait_for("non disponibile", 2)) GTEST_SKIP() << "this DAVO21 has no compil";
  ASSERT_TRUE(t->wait_for("lungo.r")) << t->screen();
  t->keys("Enter");
  ASSERT_TRUE(t->wait_for("Device di uscita")) << t->screen();
  t->keys("Enter");
  for (int i = 0; i < 400 && !fs::exists(dir_ / "temp.tmp"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!fs::exists(dir_ / "temp.tmp")) GTEST_SKIP() << "the compile ended before it was caught";
  ::kill(davo21_, SIGTERM);
  ASSERT_TRUE(t->wait_for("EXIT=" + std::to_string(128 + SIGTERM), 15)) << t->screen();
  // A compile that had ended (its program written) removed temp.tmp itself.
  if (fs::exists(dir_ / "lungo.BAS")) GTEST_SKIP() << "the compile ended before the signal";
  EXPECT_FALSE(fs::exists(dir_ / "temp.tmp"));
  EXPECT_EQ(t->pane_format("#{alternate_on}#{mouse_any_flag}"), "00");
}

}  // namespace
