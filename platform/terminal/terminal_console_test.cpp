// The terminal backend on a real pseudo-terminal: glyphs and keys go through, the notice
// for a small terminal waits for a resize, and every way out restores the terminal.
#include "platform/terminal/terminal_console.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace platform {
namespace {

struct PtyChild {
  pid_t pid = -1;
  int master = -1;
  std::string out;

  PtyChild(int rows, int cols, const std::function<int()>& body) {
    struct winsize ws {};
    ws.ws_row = (unsigned short)rows;
    ws.ws_col = (unsigned short)cols;
    pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
      setenv("TERM", "xterm-256color", 1);
      unsetenv("DAVO_MONO");
      int rc = 99;
      try {
        rc = body();
      } catch (...) {
        rc = 98;
      }
      _exit(rc);
    }
  }
  ~PtyChild() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
  }
  // Reads the child's output until it holds `what` (false after 10 s).
  bool wait_for(const std::string& what) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out.find(what) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until) return false;
      struct pollfd p {master, POLLIN, 0};
      if (poll(&p, 1, 100) > 0) {
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) return out.find(what) != std::string::npos;
        out.append(buf, size_t(n));
      }
    }
    return true;
  }
  // Whether the child is still running after ms milliseconds (output drained meanwhile;
  // an ended child stays to be reaped by wait_status).
  bool running_after(int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      siginfo_t info {};
      if (waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
        return false;
      struct pollfd p {master, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n > 0) out.append(buf, size_t(n));
      }
    }
    return true;
  }
  void type(const std::string& s) { ASSERT_EQ(write(master, s.data(), s.size()), ssize_t(s.size())); }
  int wait_status() {
    int st = 0;
    // Drain the output meanwhile, so that the child never blocks on a full pty.
    for (;;) {
      pid_t r = waitpid(pid, &st, WNOHANG);
      if (r == pid) break;
      wait_for("\x01never\x01");
    }
    wait_for("\x01never\x01");
    pid = -1;
    return st;
  }
};

const std::string kRestore = "\033[?1049l";  // xterm's rmcup: the normal screen is back

int draw_and_wait(bool expect_shift_f1) {
  TerminalConsole c;
  Screen s;
  s.color(14, 1);
  s.print("READY \x85\xC4");
  c.present(s);
  std::string k = c.wait_key(s);
  if (expect_shift_f1) return k == key::ext(key::kShiftF1) ? 0 : 2;
  for (;;) c.wait_key(s);
}

TEST(TerminalConsole, GlyphsOutKeysInAndRestoredAtTheEnd) {
  PtyChild child(25, 80, [] { return draw_and_wait(true); });
  ASSERT_TRUE(child.wait_for("READY à─"));
  EXPECT_NE(child.out.find("\033[?1002h\033[?1006h"), std::string::npos);  // mouse reports on
  child.type("\x1b[1;2P");
  int st = child.wait_status();
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  EXPECT_NE(child.out.find("\033[?1006l\033[?1002l"), std::string::npos);
  EXPECT_NE(child.out.find(kRestore), std::string::npos);
  struct termios t {};
  ASSERT_EQ(tcgetattr(child.master, &t), 0);
  EXPECT_TRUE(t.c_lflag & ECHO);
  EXPECT_TRUE(t.c_lflag & ICANON);
}

TEST(TerminalConsole, ColoursBlinkAndMonochrome) {
  PtyChild child(25, 80, [] {
    TerminalConsole c;
    Screen s;
    s.color(14, 1);
    s.print("YB");
    s.color(20, 7);  // blinking red on light grey
    s.print("BL");
    c.present(s);
    return c.has_colours() && c.has_mouse() ? 0 : 2;
  });
  int st = child.wait_status();
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  // Bright yellow (curses 11) on blue (curses 4), then blink with red on white.
  size_t yb = child.out.find("YB");
  ASSERT_NE(yb, std::string::npos);
  std::string before = child.out.substr(0, yb);
  EXPECT_NE(before.find("\033[93m"), std::string::npos) << before;
  EXPECT_NE(before.find("\033[44m"), std::string::npos) << before;
  std::string bl = child.out.substr(yb, child.out.find("BL") - yb);
  EXPECT_NE(bl.find("5m"), std::string::npos) << bl;
  EXPECT_NE(bl.find("\033[31m"), std::string::npos) << bl;
  EXPECT_NE(bl.find("\033[47m"), std::string::npos) << bl;

  PtyChild mono(25, 80, [] {
    setenv("DAVO_MONO", "1", 1);
    setenv("DAVO_NOMOUSE", "1", 1);
    TerminalConsole c;
    Screen s;
    s.color(0, 7);
    s.print("REV");
    c.present(s);
    return !c.has_colours() && !c.has_mouse() ? 0 : 2;
  });
  st = mono.wait_status();
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  EXPECT_EQ(mono.out.find("\033[?1002h"), std::string::npos);
  EXPECT_NE(mono.out.find(";7mREV"), std::string::npos);  // a light background: reverse
}

TEST(TerminalConsole, SignalsEndTheProgramWithTheTerminalRestored) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV}) {
    PtyChild child(25, 80, [] { return draw_and_wait(false); });
    ASSERT_TRUE(child.wait_for("READY")) << sig;
    size_t before = child.out.size();
    kill(child.pid, sig);
    int st = child.wait_status();
    ASSERT_TRUE(WIFSIGNALED(st)) << sig;
    EXPECT_EQ(WTERMSIG(st), sig);
    EXPECT_NE(child.out.find(kRestore, before), std::string::npos) << sig;
    struct termios t {};
    ASSERT_EQ(tcgetattr(child.master, &t), 0);
    EXPECT_TRUE(t.c_lflag & ECHO) << sig;
  }
}

// Ctrl-C and Ctrl-\ typed at the program neither end it nor reach it as keys, also after an
// outside program has had the terminal; that program gets them as the terminal's interrupt
// and quit characters, as its shell set them.
int keys_after_ctrl_c() {
  TerminalConsole c;
  Screen s;
  s.print("READY");
  if (c.wait_key(s) != "x") return 2;
  c.suspend();
  struct termios t {};
  tcgetattr(STDIN_FILENO, &t);
  if (t.c_cc[VINTR] != 3 || t.c_cc[VQUIT] != 28) return 3;
  c.resume();
  s.print("AGAIN");
  return c.wait_key(s) == "y" ? 0 : 4;
}

TEST(TerminalConsole, CtrlCAndCtrlBackslashAreNoKeys) {
  PtyChild child(25, 80, keys_after_ctrl_c);
  ASSERT_TRUE(child.wait_for("READY"));
  child.type("\x03");
  child.type("\x1c");
  EXPECT_TRUE(child.running_after(300));
  child.type("x");
  ASSERT_TRUE(child.wait_for("AGAIN"));
  child.type("\x03\x1cy");
  int st = child.wait_status();
  ASSERT_TRUE(WIFEXITED(st)) << "ended by signal " << WTERMSIG(st);
  EXPECT_EQ(WEXITSTATUS(st), 0);
  struct termios t {};
  ASSERT_EQ(tcgetattr(child.master, &t), 0);
  EXPECT_EQ(t.c_cc[VINTR], 3);  // the shell's characters are back
  EXPECT_EQ(t.c_cc[VQUIT], 28);
}

// While the session's end is held, SIGHUP and SIGTERM end the key wait with TerminalQuit
// carrying the signal, the terminal given back first; more of them during the clean-up do
// not cut it short; the key reads go on throwing; and once the hold is over, the signal
// ends the program at once again. `report` gets the signal seen (the terminal may be gone).
int end_while_held(int report) {
  TerminalConsole c;
  Screen s;
  s.print("READY");
  int seen = 0;
  {
    SessionEndHold hold(c);
    try {
      c.wait_key(s);
      return 2;
    } catch (const TerminalQuit& q) {
      seen = q.signal;
    }
    std::printf("KEEPING\n");
    std::fflush(stdout);
    usleep(300 * 1000);  // the clean-up, signalled again meanwhile
    try {
      c.inkey(s);
      return 3;
    } catch (const TerminalQuit& q) {
      if (q.signal != seen) return 4;
    }
    const char b = char(seen);
    if (write(report, &b, 1) != 1) return 5;
    std::printf("KEPT\n");
    std::fflush(stdout);
  }
  std::printf("RELEASED\n");
  std::fflush(stdout);
  usleep(5000 * 1000);
  return 6;
}

TEST(TerminalConsole, HeldSessionEndLeavesThroughTheKeyReads) {
  for (int sig : {SIGHUP, SIGTERM}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    PtyChild child(25, 80, [&] { return end_while_held(fds[1]); });
    close(fds[1]);
    ASSERT_TRUE(child.wait_for("READY")) << sig;
    kill(child.pid, sig);
    ASSERT_TRUE(child.wait_for("KEEPING")) << sig;
    EXPECT_LT(child.out.find(kRestore), child.out.find("KEEPING")) << sig;
    kill(child.pid, sig);
    kill(child.pid, sig);
    ASSERT_TRUE(child.wait_for("KEPT")) << sig;
    char seen = 0;
    EXPECT_EQ(read(fds[0], &seen, 1), 1) << sig;
    EXPECT_EQ(seen, sig);
    ASSERT_TRUE(child.wait_for("RELEASED")) << sig;
    kill(child.pid, sig);
    int st = child.wait_status();
    ASSERT_TRUE(WIFSIGNALED(st)) << sig << " status " << st;
    EXPECT_EQ(WTERMSIG(st), sig);
    close(fds[0]);
  }
  // The terminal closed under the waiting program: the hang-up comes the same way.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  PtyChild child(25, 80, [&] { return end_while_held(fds[1]); });
  close(fds[1]);
  ASSERT_TRUE(child.wait_for("READY"));
  close(child.master);
  child.master = -1;
  char seen = 0;
  struct pollfd p {fds[0], POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 10000), 1);
  EXPECT_EQ(read(fds[0], &seen, 1), 1);
  EXPECT_EQ(seen, SIGHUP);
  close(fds[0]);
}

TEST(TerminalConsole, SmallTerminalWaitsForAResize) {
  PtyChild child(20, 70, [] { return draw_and_wait(true); });
  ASSERT_TRUE(child.wait_for("Terminal too small"));
  EXPECT_TRUE(child.wait_for("now: 70 x 20"));
  EXPECT_EQ(child.out.find("READY"), std::string::npos);
  struct winsize ws {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  ASSERT_EQ(ioctl(child.master, TIOCSWINSZ, &ws), 0);
  kill(child.pid, SIGWINCH);
  ASSERT_TRUE(child.wait_for("READY"));
  child.type("\x1b[1;2P");
  int st = child.wait_status();
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
}

// Shrunk under a drawn screen: the notice starts from a cleared terminal, so that no piece
// of the old picture stays beside it.
TEST(TerminalConsole, ShrinkingClearsTheOldPictureForTheNotice) {
  PtyChild child(25, 80, [] { return draw_and_wait(true); });
  ASSERT_TRUE(child.wait_for("READY"));
  size_t before = child.out.size();
  struct winsize ws {};
  ws.ws_row = 20;
  ws.ws_col = 70;
  ASSERT_EQ(ioctl(child.master, TIOCSWINSZ, &ws), 0);
  kill(child.pid, SIGWINCH);
  ASSERT_TRUE(child.wait_for("Terminal too small"));
  std::string redraw = child.out.substr(before, child.out.find("Terminal too small", before) - before);
  EXPECT_NE(redraw.find("\033[2J"), std::string::npos) << testing::PrintToString(redraw);
  child.type("q");
  int st = child.wait_status();
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 98);  // TerminalQuit came out of the body
}

// Keys and clicks that merely begin with an escape byte are no Esc, and Ctrl-C is no key:
// the notice stays.
TEST(TerminalConsole, ArrowsAndClicksDoNotQuitTheNotice) {
  PtyChild child(20, 70, [] { return draw_and_wait(true); });
  ASSERT_TRUE(child.wait_for("Terminal too small"));
  child.type("\x1b[A\x1b[<0;5;5M\x1b[<0;5;5m\x1bOP\x03\x1c");
  EXPECT_TRUE(child.running_after(500));
  child.type("q");
  int st = child.wait_status();
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 98);  // TerminalQuit came out of the body
}

// What a program's clean-up writes while the stack unwinds (after the terminal is back).
struct CleanUp {
  ~CleanUp() { std::fputs("CLEANED UP\n", stdout), std::fflush(stdout); }
};

// Quitting the notice raises TerminalQuit out of the key wait; the terminal is given back
// first and not taken again by later calls, which throw again instead of waiting.
int quit_at_the_notice() {
  TerminalConsole c;
  Screen s;
  s.print("READY");
  try {
    CleanUp guard;
    c.wait_key(s);
    return 2;
  } catch (const TerminalQuit&) {
  }
  c.present(s);
  c.resume();
  c.present(s);
  if (c.mouse().left) return 3;
  try {
    c.inkey(s);
    return 4;
  } catch (const TerminalQuit&) {
  }
  try {
    c.wait_key(s);
    return 5;
  } catch (const TerminalQuit&) {
  }
  return 1;
}

// A main that does not catch it: the program still ends with status 1, not an abort.
int quit_uncaught() noexcept {
  draw_and_wait(true);
  return 2;
}

TEST(TerminalConsole, SmallTerminalQuitLeavesThroughTheCaller) {
  struct Case { const char* quit_key; int (*body)(); bool caught; } cases[] = {
      {"q", quit_at_the_notice, true}, {"Q", quit_at_the_notice, true},
      {"\x1b", quit_at_the_notice, true}, {"q", quit_uncaught, false},
  };
  for (auto& c : cases) {
    PtyChild child(20, 70, c.body);
    ASSERT_TRUE(child.wait_for("Terminal too small")) << c.quit_key;
    child.type(c.quit_key);
    int st = child.wait_status();
    ASSERT_TRUE(WIFEXITED(st)) << c.quit_key;
    EXPECT_EQ(WEXITSTATUS(st), 1) << c.quit_key;
    size_t restored = child.out.find(kRestore);
    ASSERT_NE(restored, std::string::npos) << c.quit_key;
    EXPECT_NE(child.out.find("\033[?1006l\033[?1002l"), std::string::npos) << c.quit_key;
    EXPECT_EQ(child.out.find("READY"), std::string::npos) << c.quit_key;
    if (c.caught) {
      size_t cleaned = child.out.find("CLEANED UP");
      ASSERT_NE(cleaned, std::string::npos) << c.quit_key;
      EXPECT_LT(restored, cleaned) << c.quit_key;
      // Nothing of the terminal's after the clean-up: it stayed given back.
      EXPECT_EQ(child.out.find("\033[?1049h", cleaned), std::string::npos) << c.quit_key;
    }
    struct termios t {};
    ASSERT_EQ(tcgetattr(child.master, &t), 0);
    EXPECT_TRUE(t.c_lflag & ECHO) << c.quit_key;
    EXPECT_TRUE(t.c_lflag & ICANON) << c.quit_key;
  }
}

// A click whose press and release come in one read (tmux send-keys, a fast hand) is seen
// by the next status read, and only by that one.
TEST(TerminalConsole, QuickClickInOneChunkIsSeenOnce) {
  // Polling as the menus do: the status, then a short key poll, again and again.
  PtyChild child(25, 80, [] {
    TerminalConsole c;
    Screen s;
    s.print("ONE");
    c.present(s);
    for (;;) {
      MouseState first = c.mouse();
      if (first.left) {
        MouseState second = c.mouse();
        if (first.row != 3 || first.col != 7) return 2;
        return second.left ? 3 : 0;
      }
      if (c.inkey(s) == "q") return 4;  // the click was lost
    }
  });
  ASSERT_TRUE(child.wait_for("ONE"));
  child.type("\x1b[<0;7;3M\x1b[<0;7;3m");
  if (child.running_after(3000)) child.type("q");
  int st = child.wait_status();
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
}

// A click made while the program waits for a key is not found by its next status read
// once it has taken a key typed after the click; a click after the key is.
TEST(TerminalConsole, ClickBeforeTheKeyTakenIsForgotten) {
  const std::string click = "\x1b[<0;7;3M\x1b[<0;7;3m";
  struct Case { std::string chunk; bool down; } cases[] = {
      {click + "k", false}, {"k" + click, true}};
  for (auto& c : cases) {
    PtyChild child(25, 80, [&c] {
      TerminalConsole t;
      Screen s;
      s.print("ONE");
      if (t.wait_key(s) != "k") return 2;
      return t.mouse().left == c.down ? 0 : 3;
    });
    ASSERT_TRUE(child.wait_for("ONE"));
    child.type(c.chunk);
    int st = child.wait_status();
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0) << testing::PrintToString(c.chunk);
  }
}

TEST(TerminalConsole, MouseAndSuspendResume) {
  PtyChild child(25, 80, [] {
    TerminalConsole c;
    Screen s;
    s.print("ONE");
    c.present(s);
    while (!c.mouse().left) c.inkey(s);
    MouseState m = c.mouse();
    c.suspend();
    std::fputs("OUTSIDE\n", stdout);
    std::fflush(stdout);
    c.resume();
    // The release went to the outside program, if anywhere: the button is up now.
    if (c.mouse().left) return 3;
    s.print("TWO");
    c.present(s);
    std::string k = c.wait_key(s);
    return m.row == 3 && m.col == 7 && k == "\r" ? 0 : 2;
  });
  ASSERT_TRUE(child.wait_for("ONE"));
  child.type("\x1b[<0;7;3M");
  ASSERT_TRUE(child.wait_for("OUTSIDE"));
  ASSERT_TRUE(child.wait_for("TWO"));
  // The full redraw after resume sends the old text again.
  EXPECT_NE(child.out.find("ONE", child.out.find("OUTSIDE")), std::string::npos);
  child.type("\r");
  int st = child.wait_status();
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
}

}  // namespace
}  // namespace platform
