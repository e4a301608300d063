// The relay loop (see pty_relay.h). One poll() waits for the user's keys, the interpreter's
// output and the signals (through a self-pipe), so a program waiting for a key costs
// nothing here. While a key waits for the interpreter to read the one before, the loop
// looks again every millisecond: the interpreter reads its terminal every 12 ms or so, and
// no event tells when a pseudo-terminal's input queue has emptied.
#include "vexor/pty_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "platform/pseudo_terminal.h"
#include "platform/raw_terminal.h"
#include "platform/signal_pipe.h"

namespace vexor {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The rest of an escape sequence comes with its first byte, or within this on a slow link;
// an Esc alone for this long is the Esc key.
constexpr milliseconds kEscapeWait{25};
constexpr int kTakenCheckMs = 1;
// Keys typed while the interpreter starts are lost to it until it has set its terminal's
// modes and drawn its first screen (measured: keys from 0.4 s after the start arrive, keys
// before 0.3 s are dropped). They wait until it reads key by key and its first output has
// been followed by a pause, or kStartWait at the most (a program that prints at once and
// never stops).
constexpr std::chrono::milliseconds kStartWait{1500};
constexpr std::chrono::milliseconds kStartQuiet{150};
constexpr int kStartCheckMs = 5;
constexpr milliseconds kGrace{500};  // between TERM and KILL
constexpr char kEndKey = '\x04';      // Ctrl-D

// The sequences that leave, and enter, the alternate screen (xterm's three forms).
constexpr std::string_view kScreenEnds[] = {"\x1b[?1049l", "\x1b[?1047l", "\x1b[?47l"};
constexpr std::string_view kScreenStarts[] = {"\x1b[?1049h", "\x1b[?1047h", "\x1b[?47h"};
// What an interpreter killed before its own clean-up leaves set: colours, a hidden cursor,
// the keypad's application mode, the alternate screen. Undone here in the xterm form that
// every terminal of today reads.
constexpr std::string_view kScreenReset = "\x1b[0m\x1b[?25h\x1b[?1l\x1b>\x1b[?1049l";

size_t utf8_length(std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  const size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 1;
  for (size_t i = 1; i < n; ++i) {
    if (i >= s.size()) return 0;
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;  // broken: what came
  }
  return n;
}

bool write_all(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t w = ::write(fd, s.data(), s.size());
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN) {
      struct pollfd p {fd, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (w <= 0) return false;
    s.remove_prefix(size_t(w));
  }
  return true;
}

// The last position at or after `from` where one of `seqs` starts, or npos.
template <size_t N>
size_t last_of(const std::string& s, const std::string_view (&seqs)[N], size_t from = 0) {
  size_t best = std::string::npos;
  for (auto q : seqs) {
    size_t at = s.rfind(q);
    if (at != std::string::npos && at >= from && (best == std::string::npos || at > best)) best = at;
  }
  return best;
}

// Whether the interpreter's output left the terminal in the alternate screen.
class ScreenWatch {
 public:
  void see(std::string_view chunk) {
    tail_ += chunk;
    size_t on = last_of(tail_, kScreenStarts), off = last_of(tail_, kScreenEnds);
    if (on != std::string::npos || off != std::string::npos)
      alternate_ = off == std::string::npos || (on != std::string::npos && on > off);
    // Enough to find a sequence cut between two reads.
    if (tail_.size() > 16) tail_.erase(0, tail_.size() - 16);
  }
  bool alternate() const { return alternate_; }

 private:
  std::string tail_;
  bool alternate_ = false;
};

int ms_until(Clock::time_point t) {
  auto left = std::chrono::duration_cast<milliseconds>(t - Clock::now()).count();
  return left <= 0 ? 0 : int(std::min<long long>(left, 1 << 30));
}

// The hint on the bottom row, the cursor and the colours kept.
std::string hint_on_bottom_row(const std::string& hint) {
  int rows = 25, cols = 80;
  platform::terminal_size(STDOUT_FILENO, rows, cols);
  std::string text = hint.substr(0, size_t(std::max(cols - 1, 0)));
  return "\x1b" "7\x1b[" + std::to_string(rows) + ";1H\x1b[0m\x1b[2K\x1b[7m" + text + "\x1b[0m\x1b" "8";
}

}  // namespace

size_t key_length(std::string_view t) {
  if (t.empty()) return 0;
  if (t[0] != '\x1b') return utf8_length(t);
  if (t.size() < 2) return 0;
  const char c = t[1];
  if (c == '\x1b') return 1;
  if (c == '[') {
    // The Linux console's F1-F5: Esc [ [ and a letter.
    if (t.size() > 2 && t[2] == '[') return t.size() > 3 ? 4 : 0;
    for (size_t i = 2; i < t.size(); ++i) {
      const auto b = static_cast<unsigned char>(t[i]);
      if (b >= 0x40 && b <= 0x7E) return i + 1;
      if (b < 0x20 || b > 0x3F) return i;  // no sequence byte: the sequence ends before it
    }
    return 0;
  }
  if (c == 'O') return t.size() > 2 ? 3 : 0;
  const size_t n = utf8_length(t.substr(1));
  return n == 0 ? 0 : 1 + n;  // Alt and a key
}

std::string ScreenEndHold::pass(std::string_view chunk) {
  bool held_whole = false;
  for (auto q : kScreenEnds) held_whole = held_whole || held_.starts_with(q);
  std::string buf = held_ + std::string(chunk);
  held_.clear();
  // Output after a held screen end lets it go (the program went on); a later one is held.
  size_t at = last_of(buf, kScreenEnds, held_whole && !chunk.empty() ? 1 : 0);
  if (at == std::string::npos) {
    // The beginning of a screen end, cut off by the read, waits for the rest.
    for (size_t k = std::min(buf.size(), size_t(7)); k > 0 && at == std::string::npos; --k)
      for (auto q : kScreenEnds)
        if (q.size() > k && std::string_view(buf).substr(buf.size() - k) == q.substr(0, k)) {
          at = buf.size() - k;
          break;
        }
  }
  if (at == std::string::npos) return buf;
  held_ = buf.substr(at);
  buf.resize(at);
  return buf;
}

std::string ScreenEndHold::release() {
  std::string s;
  s.swap(held_);
  return s;
}

int RelayResult::exit_code() const {
  if (ended_by_user) return 0;
  if (timed_out) return 124;
  if (signal != 0) return 128 + signal;
  return status.value();
}

RelayResult relay_run(platform::ProcessSpec spec, const RelayOptions& o) {
  RelayResult r;
  int rows = 25, cols = 80;
  platform::terminal_size(STDOUT_FILENO, rows, cols);
  // The interpreter's terminal starts as it will set it itself: raw input. Output keeps
  // its line ends, for a complaint that it prints before its screen starts.
  struct termios modes {};
  const bool have_modes = tcgetattr(STDIN_FILENO, &modes) == 0;
  if (have_modes) {
    cfmakeraw(&modes);
    modes.c_oflag |= OPOST | ONLCR;
  }
  platform::PseudoTerminal pty;
  if (int e = pty.open(have_modes ? &modes : nullptr, rows, cols)) {
    r.status.start_error = e;
    return r;
  }
  const int master = pty.master();
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  platform::SignalPipe signals({SIGCHLD, SIGWINCH, SIGTERM, SIGINT, SIGHUP, SIGQUIT});
  spec.controlling_terminal = pty.terminal_name();
  spec.stdin_fd = spec.stdout_fd = spec.stderr_fd = platform::kInherit;
  platform::Process child;
  if (int e = child.start(spec)) {
    r.status.start_error = e;
    return r;
  }
  platform::RawTerminal raw(STDIN_FILENO);

  bool terminal_open = true;
  Clock::time_point last_output{};  // of the interpreter; the epoch before its first
  ScreenEndHold hold;
  ScreenWatch watch;
  auto show = [&](std::string_view bytes) {
    if (terminal_open && !bytes.empty() && !write_all(STDOUT_FILENO, bytes)) terminal_open = false;
  };
  auto drain = [&] {
    char buf[65536];
    for (;;) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      std::string_view chunk(buf, size_t(n));
      last_output = Clock::now();
      watch.see(chunk);
      if (o.wait_at_end)
        show(hold.pass(chunk));
      else
        show(chunk);
    }
  };

  const bool timed = o.timeout > 0;
  const auto deadline = Clock::now() + milliseconds(long(o.timeout * 1000));
  std::string typed;  // read from the terminal, not yet passed on
  Clock::time_point last_typed = Clock::now();
  std::optional<platform::ExitStatus> ended;
  const Clock::time_point started = Clock::now();
  bool taking_keys = false;
  while (!ended && r.signal == 0 && !r.ended_by_user) {
    // The next key, once the interpreter has read the one before.
    int wait_ms = -1;
    if (!typed.empty() && !taking_keys) {
      const auto now = Clock::now();
      taking_keys = now - started >= kStartWait ||
                    (pty.reads_keys() && last_output != Clock::time_point{} &&
                     now - last_output >= kStartQuiet);
    }
    if (!typed.empty() && !taking_keys) {
      wait_ms = kStartCheckMs;
    } else if (!typed.empty()) {
      if (pty.input_pending()) {
        wait_ms = kTakenCheckMs;
      } else {
        size_t n = key_length(typed);
        if (n == 0 && Clock::now() - last_typed >= kEscapeWait) n = typed.size();
        if (n == 1 && typed[0] == kEndKey) {
          // The interpreter takes Ctrl-D as a character: the end of the run is ours.
          r.ended_by_user = true;
          break;
        }
        if (n > 0) {
          write_all(master, std::string_view(typed).substr(0, n));
          typed.erase(0, n);
          if (!typed.empty()) wait_ms = kTakenCheckMs;
        } else {
          wait_ms = std::max(1, ms_until(last_typed + kEscapeWait));
        }
      }
    }
    if (timed) {
      int left = ms_until(deadline);
      if (left == 0) {
        r.timed_out = true;
        break;
      }
      wait_ms = wait_ms < 0 ? left : std::min(wait_ms, left);
    }
    struct pollfd p[3] = {{signals.fd(), POLLIN, 0}, {master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const nfds_t count = terminal_open ? 3 : 2;
    if (poll(p, count, wait_ms) < 0 && errno != EINTR) break;
    for (int s : signals.take()) {
      if (s == SIGCHLD) {
        if (!ended) ended = child.try_wait();
      } else if (s == SIGWINCH) {
        if (platform::terminal_size(STDOUT_FILENO, rows, cols)) pty.set_size(rows, cols);
      } else if (r.signal == 0) {
        r.signal = s;
      }
    }
    if (p[1].revents) drain();
    if (count == 3 && p[2].revents) {
      char buf[4096];
      ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        typed.append(buf, size_t(n));
        last_typed = Clock::now();
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal is gone: the run ends as a hang-up ends it.
        terminal_open = false;
        if (r.signal == 0) r.signal = SIGHUP;
      }
    }
  }
  if (!ended) ended = child.stop(kGrace);
  child.end_leftovers();
  r.status = *ended;
  drain();

  if (o.epilogue && terminal_open && r.signal == 0 && !r.timed_out && !r.ended_by_user) {
    std::string text;
    for (char c : o.epilogue()) {
      if (c == '\n') text += '\r';
      text += c;
    }
    if (!text.empty()) show("\r\n" + text);
  }
  if (o.wait_at_end && terminal_open && r.signal == 0 && !r.timed_out && !r.ended_by_user) {
    // The last screen stays, with the hint, until a key pressed now (not one typed ahead).
    tcflush(STDIN_FILENO, TCIFLUSH);
    show(hint_on_bottom_row(o.hint));
    for (bool done = false; !done && terminal_open;) {
      struct pollfd p[2] = {{signals.fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
      if (poll(p, 2, -1) < 0 && errno != EINTR) break;
      for (int s : signals.take())
        if (s != SIGCHLD && s != SIGWINCH) done = true;
      if (p[1].revents) {
        char c;
        ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n > 0 || n == 0 || (errno != EINTR && errno != EAGAIN)) done = true;
      }
    }
  }
  show(hold.release());
  if (watch.alternate()) show(kScreenReset);
  raw.restore();
  return r;
}

}  // namespace vexor
