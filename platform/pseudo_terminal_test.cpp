// Tests of what the key relay stands on, with real children: the pseudo-terminal as the
// child's controlling terminal, of the size asked; the exact "read yet?" question; signals
// through the self-pipe; and a stop that ends a child's whole group, a member that ignores
// SIGTERM included.
#include "platform/pseudo_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/process.h"
#include "platform/signal_pipe.h"

namespace platform {
namespace {

// What the master gives within `ms`, up to the first `until` text when one is given.
std::string read_master(int fd, int ms, const std::string& until = "") {
  std::string out;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    struct pollfd p {fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    char buf[512];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, size_t(n));
    if (!until.empty() && out.find(until) != std::string::npos) break;
  }
  return out;
}

TEST(PseudoTerminal, TheChildsControllingTerminalOfTheSizeAsked) {
  PseudoTerminal pty;
  ASSERT_EQ(pty.open(nullptr, 30, 100), 0);
  int rows = 0, cols = 0;
  ASSERT_TRUE(terminal_size(pty.master(), rows, cols));
  EXPECT_EQ(rows, 30);
  EXPECT_EQ(cols, 100);
  ProcessSpec spec;
  // The child's terminal is the pseudo-terminal, it is its controlling one (/dev/tty
  // opens), and the child leads a session and a group of its own.
  spec.argv = {"/bin/sh", "-c",
               "tty; stty size; : < /dev/tty && echo ctty; ps -o pid=,pgid=,sid= -p $$; echo END"};
  spec.controlling_terminal = pty.terminal_name();
  Process child;
  ASSERT_EQ(child.start(spec), 0);
  std::string out = read_master(pty.master(), 5000, "END");
  EXPECT_TRUE(child.wait().success());
  EXPECT_NE(out.find(pty.terminal_name()), std::string::npos) << out;
  EXPECT_NE(out.find("30 100"), std::string::npos) << out;
  EXPECT_NE(out.find("ctty"), std::string::npos) << out;
  // pid, pgid and sid are one number.
  size_t at = out.find_first_of("0123456789", out.find("ctty"));
  ASSERT_NE(at, std::string::npos) << out;
  std::string a, b, c;
  std::istringstream(out.substr(at)) >> a >> b >> c;
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
}

TEST(PseudoTerminal, InputPendingUntilTheOtherSideReads) {
  PseudoTerminal pty;
  struct termios raw {};
  cfmakeraw(&raw);
  ASSERT_EQ(pty.open(&raw, 25, 80), 0);
  EXPECT_FALSE(pty.input_pending());
  int reader = ::open(pty.terminal_name().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(reader, 0);
  // Many times over: right after the write the bytes may still be in the system's buffer
  // between the two sides, and must count as pending all the same.
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(::write(pty.master(), "k", 1), 1);
    ASSERT_TRUE(pty.input_pending()) << "round " << i;
    char c;
    ASSERT_EQ(::read(reader, &c, 1), 1);
    ASSERT_FALSE(pty.input_pending()) << "round " << i;
  }
  ::close(reader);
}

TEST(SignalPipe, SignalsArriveInOrderAndTheOldHandlersComeBack) {
  {
    SignalPipe pipe({SIGUSR1, SIGUSR2});
    EXPECT_THROW(SignalPipe({SIGUSR1}), std::runtime_error);
    EXPECT_TRUE(pipe.take().empty());
    raise(SIGUSR2);
    raise(SIGUSR1);
    struct pollfd p {pipe.fd(), POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 1000), 1);
    EXPECT_EQ(pipe.take(), (std::vector<int>{SIGUSR2, SIGUSR1}));
    EXPECT_TRUE(pipe.take().empty());
  }
  struct sigaction now {};
  sigaction(SIGUSR1, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(Process, StopEndsTheWholeGroupAndTryWaitNeverBlocks) {
  ProcessSpec spec;
  // A member that ignores SIGTERM, and a leader that waits for it.
  spec.argv = {"/bin/sh", "-c", "(trap '' TERM; exec sleep 30) & echo $! > member.pid; wait"};
  char tmpl[] = "/tmp/process-stop-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  spec.cwd = dir;
  spec.own_group = true;
  Process child;
  ASSERT_EQ(child.start(spec), 0);
  EXPECT_FALSE(child.try_wait().has_value());
  std::string pid_file = dir + "/member.pid";
  pid_t member = 0;
  for (int i = 0; i < 200 && member == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream(pid_file) >> member;
  }
  ASSERT_GT(member, 0);
  auto t0 = std::chrono::steady_clock::now();
  ExitStatus s = child.stop(std::chrono::milliseconds(300));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  EXPECT_EQ(s.signal, SIGTERM);
  // The member is gone too (reaped by init, or a zombie for a moment).
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = ::kill(member, 0) != 0;
    if (!gone) {
      std::ifstream stat("/proc/" + std::to_string(member) + "/stat");
      std::string pid, comm, state;
      stat >> pid >> comm >> state;
      gone = state == "Z" || state.empty();
    }
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(gone);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
