// Tests of the process unit on real children (/bin/sh scripts): the exit status and the
// signal that ended a child, a wait that signals do not cut short, the child's own process
// group, its signal defaults, its redirections, folder and environment, and the foreground
// run with the console suspended and Ctrl-C left to the child.
#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/headless.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

ExitStatus run_sh(const std::string& script, ProcessSpec spec = {}) {
  spec.argv = {"/bin/sh", "-c", script};
  Process child;
  int rc = child.start(spec);
  if (rc != 0) return ExitStatus{rc};
  return child.wait();
}

// The child's standard output, through a pipe.
std::string output_of(ProcessSpec spec) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return "pipe failed";
  spec.stdout_fd = fds[1];
  Process child;
  int rc = child.start(spec);
  ::close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  ::close(fds[0]);
  if (rc != 0) return "not started";
  child.wait();
  return out;
}

TEST(Process, ExitCodesAndSignalsAreDecoded) {
  struct Case { const char* script; int code, signal, value; bool success; } cases[] = {
      {"exit 0", 0, 0, 0, true},
      {"exit 3", 3, 0, 3, false},
      {"exit 255", 255, 0, 255, false},
      {"kill -TERM $$", 0, SIGTERM, 128 + SIGTERM, false},
      {"kill -KILL $$", 0, SIGKILL, 128 + SIGKILL, false},
  };
  for (const auto& c : cases) {
    ExitStatus s = run_sh(c.script);
    EXPECT_TRUE(s.started()) << c.script;
    EXPECT_EQ(s.code, c.code) << c.script;
    EXPECT_EQ(s.signal, c.signal) << c.script;
    EXPECT_EQ(s.value(), c.value) << c.script;
    EXPECT_EQ(s.success(), c.success) << c.script;
  }
}

TEST(Process, AProgramThatIsNotThereIsNotStarted) {
  Process child;
  ProcessSpec spec;
  spec.argv = {"no-such-program-anywhere"};
  EXPECT_EQ(child.start(spec), ENOENT);
  EXPECT_FALSE(child.running());
  spec.argv = {"/no/such/folder/program"};
  EXPECT_EQ(child.start(spec), ENOENT);
  spec.argv = {};
  EXPECT_NE(child.start(spec), 0);
  ExitStatus s{ENOENT};
  EXPECT_FALSE(s.started());
  EXPECT_FALSE(s.success());
  EXPECT_EQ(s.value(), 127);
}

// A handler without SA_RESTART makes every timer tick cut waitpid short with EINTR: the
// wait must go on until the child's own end and still give its exit code.
volatile sig_atomic_t g_ticks = 0;
void on_tick(int) { g_ticks = g_ticks + 1; }

TEST(Process, TheWaitGoesOnThroughInterruptingSignals) {
  struct sigaction sa {}, old {};
  sa.sa_handler = on_tick;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGALRM, &sa, &old);
  g_ticks = 0;
  Process child;
  ProcessSpec spec;
  spec.argv = {"/bin/sh", "-c", "sleep 0.3; exit 7"};
  ASSERT_EQ(child.start(spec), 0);
  struct itimerval every_20ms {{0, 20000}, {0, 20000}}, off {};
  setitimer(ITIMER_REAL, &every_20ms, nullptr);
  ExitStatus s = child.wait();
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &old, nullptr);
  EXPECT_GT(g_ticks, 2);  // the wait was interrupted, more than once
  EXPECT_EQ(s.code, 7);
  EXPECT_EQ(s.signal, 0);
  EXPECT_FALSE(child.running());
}

TEST(Process, OwnGroupOnlyWhenAskedAndSignalReachesTheWholeGroup) {
  for (bool own : {false, true}) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    ProcessSpec spec;
    // The child and a grandchild both wait on the pipe: only a group signal ends both.
    spec.argv = {"/bin/sh", "-c", "cat >/dev/null & cat >/dev/null; wait"};
    spec.stdin_fd = fds[0];
    spec.own_group = own;
    Process child;
    ASSERT_EQ(child.start(spec), 0);
    ::close(fds[0]);
    if (own) {
      const bool grouped = getpgid(child.pid()) == child.pid();
      if (!grouped) ::close(fds[1]);  // the children end, instead of the test hanging
      ASSERT_TRUE(grouped);
      child.signal(SIGKILL);
      ExitStatus s = child.wait();
      EXPECT_EQ(s.signal, SIGKILL);
      // The grandchild went too: nobody holds the pipe's reading end any more.
      struct sigaction ign {}, old {};
      ign.sa_handler = SIG_IGN;
      sigaction(SIGPIPE, &ign, &old);
      ssize_t w = -1;
      for (int i = 0; i < 200 && (w = ::write(fds[1], "x", 1)) == 1; ++i) usleep(5000);
      EXPECT_EQ(w, -1);
      EXPECT_EQ(errno, EPIPE);
      sigaction(SIGPIPE, &old, nullptr);
    } else {
      EXPECT_EQ(getpgid(child.pid()), getpgrp());
    }
    ::close(fds[1]);
    child.wait();
  }
}

TEST(Process, TheChildStartsWithDefaultSignalsAndNoneBlocked) {
  // What the parent ignores or blocks (as a parent does around a foreground child) must not
  // pass into the program: a shell that starts with SIGINT ignored cannot undo it, and
  // one with SIGTERM blocked would not die of it.
  struct sigaction ign {}, old_int {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGINT, &ign, &old_int);
  sigset_t term, old_mask;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigprocmask(SIG_BLOCK, &term, &old_mask);
  ExitStatus by_int = run_sh("kill -INT $$; exit 0");
  ExitStatus by_term = run_sh("kill -TERM $$; exit 0");
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGINT, &old_int, nullptr);
  EXPECT_EQ(by_int.signal, SIGINT);
  EXPECT_EQ(by_term.signal, SIGTERM);
}

TEST(Process, RedirectionsFolderAndEnvironment) {
  char tmpl[] = "/tmp/davo-proc-XXXXXX";
  fs::path dir = mkdtemp(tmpl);
  setenv("DAVO_PROC_KEEP", "kept", 1);
  setenv("DAVO_PROC_DROP", "dropped", 1);
  setenv("DAVO_PROC_SET", "old", 1);
  ProcessSpec spec;
  spec.argv = {"/bin/sh", "-c",
               "pwd; echo \"$DAVO_PROC_KEEP|${DAVO_PROC_DROP-unset}|$DAVO_PROC_SET\"; "
               "echo noise >&2; cat"};
  spec.cwd = dir;
  spec.env_unset = {"DAVO_PROC_DROP"};
  spec.env_set = {"DAVO_PROC_SET=new"};
  spec.stdin_fd = kNullDevice;
  spec.stderr_fd = kNullDevice;
  EXPECT_EQ(output_of(spec), dir.string() + "\nkept|unset|new\n");
  // The parent's environment stays as it was.
  EXPECT_STREQ(std::getenv("DAVO_PROC_SET"), "old");

  // Standard input from a descriptor of the parent's.
  std::ofstream(dir / "in.txt") << "typed\n";
  FILE* in = std::fopen((dir / "in.txt").c_str(), "r");
  ASSERT_NE(in, nullptr);
  ProcessSpec cat;
  cat.argv = {"cat"};  // found on PATH
  cat.stdin_fd = fileno(in);
  EXPECT_EQ(output_of(cat), "typed\n");
  std::fclose(in);
  unsetenv("DAVO_PROC_KEEP");
  unsetenv("DAVO_PROC_DROP");
  unsetenv("DAVO_PROC_SET");
  fs::remove_all(dir);
}

TEST(Process, TheDestructorWaitsForAChildNotWaitedFor) {
  pid_t pid;
  {
    Process child;
    ProcessSpec spec;
    spec.argv = {"/bin/sh", "-c", "exit 0"};
    ASSERT_EQ(child.start(spec), 0);
    pid = child.pid();
  }
  // Reaped: no zombie of it is left to wait for.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

volatile sig_atomic_t g_interrupts = 0;
void on_interrupt(int) { g_interrupts = g_interrupts + 1; }

// The console's side of a foreground run, in order.
class RecordingConsole : public HeadlessConsole {
 public:
  void suspend() override { events += "suspend "; }
  void resume() override { events += "resume "; }
  std::string events;
};

TEST(Process, AForegroundRunSuspendsTheConsoleAndLeavesCtrlCToTheChild) {
  RecordingConsole console;
  struct sigaction sa {}, old {};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &old);
  g_interrupts = 0;
  // A Ctrl-C at the terminal reaches the whole foreground group: the parent too.
  ProcessSpec spec;
  spec.argv = {"/bin/sh", "-c", "kill -INT $PPID; exit 4"};
  ExitStatus s = run_in_foreground(spec, &console);
  EXPECT_EQ(s.code, 4);
  EXPECT_EQ(g_interrupts, 0);  // ignored while the child ran
  EXPECT_EQ(console.events, "suspend resume ");
  raise(SIGINT);
  EXPECT_EQ(g_interrupts, 1);  // the parent's own handler is back

  spec.argv = {"no-such-program-anywhere"};
  s = run_in_foreground(spec, &console);
  EXPECT_EQ(s.start_error, ENOENT);
  EXPECT_EQ(console.events, "suspend resume suspend resume ");
  sigaction(SIGINT, &old, nullptr);
  spec.argv = {"/bin/sh", "-c", "exit 5"};
  EXPECT_EQ(run_in_foreground(spec, nullptr).code, 5);  // no console to suspend
}

// terminal_group: a group of its own with the terminal, exactly when the terminal is this
// process's to give (a test run from a terminal's foreground); else the child shares the
// group as before. Either way the terminal's foreground group is this one's afterwards.
TEST(Process, AForegroundGroupOnlyWhenTheTerminalIsOursAndTheTerminalComesBack) {
  const bool ours = ::isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
  ProcessSpec spec;
  spec.argv = {"/bin/sh", "-c",
               "ps -o pgid= -p $$ > pgid.txt; "
               "if [ -t 0 ]; then ps -o tpgid= -p $$ > tpgid.txt; fi"};
  char tmpl[] = "/tmp/davo-proc-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  spec.cwd = dir;
  spec.terminal_group = true;
  ExitStatus s = run_in_foreground(spec, nullptr);
  EXPECT_TRUE(s.success());
  std::ifstream pgid_in(dir / "pgid.txt");
  long pgid = 0;
  ASSERT_TRUE(pgid_in >> pgid);
  if (ours) {
    EXPECT_NE(pgid, long(getpgrp()));
    std::ifstream tpgid_in(dir / "tpgid.txt");
    long tpgid = 0;
    ASSERT_TRUE(tpgid_in >> tpgid);
    EXPECT_EQ(tpgid, pgid);  // the child's group had the terminal
    EXPECT_EQ(tcgetpgrp(STDIN_FILENO), getpgrp());  // and gave it back
  } else {
    EXPECT_EQ(pgid, long(getpgrp()));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
