// Tests of the clean-up that a signal runs: children that end by the signal passed on, one
// that ignores it ended by KILL after the grace, grandchildren reached through the group,
// scratch files and folders removed, and the whole path through a real signal in a
// program of its own (a forked copy of the test).
#include "platform/signal_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/process.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

class SignalCleanupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/davo-sigclean-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The pid that a child wrote into `name`, once it has.
  pid_t pid_in(const std::string& name) {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(dir_ / name);
      long pid = 0;
      if (in >> pid && pid > 0) return pid_t(pid);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  static bool gone(pid_t pid) { return ::kill(pid, 0) == -1 && errno == ESRCH; }
  // A grandchild is reaped by whoever inherits it, a moment after it ends.
  static bool soon_gone(pid_t pid) {
    for (int i = 0; i < 300 && !gone(pid); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return gone(pid);
  }
  // end_children_on_signal leaves the termination signals held for the handler's last
  // step; a test that calls it directly lets them through again.
  static void release_signals() {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&s, sig);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
  }
  fs::path dir_;
};

TEST_F(SignalCleanupTest, ChildrenEndByTheSignalOrByKillAndTheirGroupsGoWithThem) {
  // One that ends on TERM, with a grandchild in its group; one that ignores TERM.
  Process polite, stubborn;
  ProcessSpec a;
  a.argv = {"/bin/sh", "-c", "sleep 300 & echo $! > grandchild; echo $$ > polite; wait"};
  a.cwd = dir_;
  a.own_group = true;
  ASSERT_EQ(polite.start(a), 0);
  ProcessSpec b;
  b.argv = {"/bin/sh", "-c", "trap '' TERM; echo $$ > stubborn; while :; do sleep 1; done"};
  b.cwd = dir_;
  b.own_group = true;
  ASSERT_EQ(stubborn.start(b), 0);
  const pid_t grandchild = pid_in("grandchild"), p1 = pid_in("polite"), p2 = pid_in("stubborn");
  ASSERT_GT(grandchild, 0);
  ASSERT_GT(p1, 0);
  ASSERT_GT(p2, 0);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(end_children_on_signal(SIGTERM));  // none had the terminal
  release_signals();
  const auto took = std::chrono::steady_clock::now() - start;
  // Reaped by the clean-up: nothing is left, not even a zombie.
  EXPECT_TRUE(gone(p1));
  EXPECT_TRUE(gone(p2));
  EXPECT_TRUE(soon_gone(grandchild));
  // The stubborn one was given its grace before the KILL.
  EXPECT_GE(took, std::chrono::milliseconds(kChildGraceMs));
  // The table is empty: a second signal finds nothing to wait for.
  EXPECT_FALSE(end_children_on_signal(SIGTERM));
  release_signals();
}

TEST_F(SignalCleanupTest, RegisteredScratchFilesAndFoldersAreRemovedAndOnlyThose) {
  fs::create_directory(dir_ / "private");
  std::ofstream(dir_ / "private" / "temp.tmp") << "x";
  std::ofstream(dir_ / "help1.$$$") << "x";
  std::ofstream(dir_ / "done.$$$") << "x";
  std::ofstream(dir_ / "keep.r") << "x";
  {
    ScratchOnSignal done(dir_ / "done.$$$");  // its owner removed it already: unregistered
  }
  ScratchOnSignal help(dir_ / "help1.$$$");
  ScratchOnSignal folder(dir_ / "private", ScratchOnSignal::Kind::Folder);
  ScratchOnSignal temp(dir_ / "private" / "temp.tmp");
  ScratchOnSignal never_made(dir_ / "never.tmp");  // a file not made yet is no error
  remove_scratch_on_signal();
  EXPECT_FALSE(fs::exists(dir_ / "help1.$$$"));
  EXPECT_FALSE(fs::exists(dir_ / "private"));
  EXPECT_TRUE(fs::exists(dir_ / "done.$$$"));
  EXPECT_TRUE(fs::exists(dir_ / "keep.r"));
}

// The whole way: a program with install_signal_cleanup, a child and a scratch file gets
// SIGTERM; it ends by SIGTERM, its child is gone and so is the file.
TEST_F(SignalCleanupTest, ARealSignalEndsTheChildRemovesTheScratchAndEndsAsTheSignalSays) {
  const fs::path scratch = dir_ / "temp.tmp";
  pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    install_signal_cleanup();
    std::ofstream(scratch) << "expanded source";
    ScratchOnSignal on_signal(scratch);
    Process child;
    ProcessSpec spec;
    spec.argv = {"/bin/sh", "-c", "echo $$ > child; exec sleep 300"};
    spec.cwd = dir_;
    spec.own_group = true;
    if (child.start(spec) != 0) _exit(2);
    while (!fs::exists(dir_ / "child")) ::usleep(10000);
    std::ofstream(dir_ / "ready") << "1";
    for (;;) ::pause();
  }
  while (!fs::exists(dir_ / "ready")) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const pid_t child = pid_in("child");
  ::kill(program, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(fs::exists(scratch));
  ASSERT_GT(child, 0);
  // Reaped by its parent before that ended, so not even a zombie is left.
  EXPECT_TRUE(gone(child));
}

TEST(ProcessEnd, TheSignalFirstThenKillAfterTheGrace) {
  struct Case { const char* script; int signal; } cases[] = {
      {"exec sleep 300", SIGTERM},
      {"trap '' TERM; while :; do sleep 1; done", SIGKILL},
  };
  for (const auto& c : cases) {
    Process p;
    ProcessSpec spec;
    spec.argv = {"/bin/sh", "-c", c.script};
    spec.own_group = true;
    ASSERT_EQ(p.start(spec), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the trap is set
    ExitStatus s = p.end(SIGTERM, 300);
    EXPECT_EQ(s.signal, c.signal) << c.script;
    EXPECT_FALSE(p.running());
    ExitStatus none;
    EXPECT_FALSE(p.try_wait(none));
  }
}

}  // namespace
}  // namespace platform
