// DAVO21 as a person meets it, in a pseudo-terminal opened here: the time from process start
// to the menu screen on the terminal, the CPU the menu loop burns while nobody touches it, and
// the delay from an arrow key to its redraw. Each measure prints its goal and PASS or FAIL.
//   shell_bench [--exe DAVO21] [--data DIR] [--runs N] [--idle SECONDS] [--keys N] [--term TERM]
// A plain program rather than a Google Benchmark: each measure is of a child process and its
// terminal output, which the benchmark loop cannot time. Not part of the tests (timing varies).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/environment.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "shell/menu.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kStartGoalMs = 50;
constexpr double kIdleGoalPercent = 1;
constexpr double kKeyGoalMs = 20;
constexpr int kWaitLimitMs = 3000;  // a screen or a redraw that takes longer counts as lost

#ifndef DAVO21_PATH
#define DAVO21_PATH ""
#endif

struct Options {
  fs::path exe = DAVO21_PATH;
  fs::path data = fs::path(DAVO_SOURCE_DIR) / "data";
  int runs = 21;
  double idle_seconds = 5;
  int keys = 200;
  std::string term = "xterm-256color";
};

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// The longest stretch of a text without two blanks in a row: curses may move the cursor
// over a run of blanks instead of writing them, but writes a single one.
std::string longest_written_run(const std::string& text) {
  std::string best;
  size_t start = 0;
  for (;;) {
    size_t gap = text.find("  ", start);
    std::string piece = trim(text.substr(start, gap == std::string::npos ? std::string::npos : gap - start));
    if (piece.size() > best.size()) best = piece;
    if (gap == std::string::npos) break;
    start = gap + 2;
  }
  return best;
}

// DAVO21 in a terminal of 80 x 25: the master side of the pty and all the output so far.
class PtyChild {
 public:
  PtyChild(const Options& o, const fs::path& work) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
      throw std::runtime_error(std::string("cannot open a pseudo-terminal: ") + std::strerror(errno));
    const std::string slave_name = ptsname(master_);
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &ws);
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      setsid();
      int slave = open(slave_name.c_str(), O_RDWR);
      if (slave < 0) _exit(126);
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0), dup2(slave, 1), dup2(slave, 2);
      if (slave > 2) close(slave);
      close(master_);
      if (chdir(work.c_str()) != 0) _exit(126);
      setenv("TERM", o.term.c_str(), 1);
      setenv("DAVO_DATA", o.data.c_str(), 1);
      // curses would take these over the size of the pty.
      unsetenv("LINES"), unsetenv("COLUMNS");
      unsetenv("DAVO_MONO"), unsetenv("DAVO_NOMOUSE");
      execl(o.exe.c_str(), "DAVO21", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~PtyChild() { stop(); }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  pid_t pid() const { return pid_; }
  Clock::time_point started() const { return started_; }
  const std::string& output() const { return out_; }
  bool alive() const { return !gone_; }

  // Reads what the child writes until `done` holds on the output or the time is up; returns
  // the moment `done` first held (or nothing).
  bool wait_for(const std::function<bool()>& done, int limit_ms, Clock::time_point& when) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(limit_ms);
    for (;;) {
      if (done()) {
        when = Clock::now();
        return true;
      }
      const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      if (left <= 0 || gone_) return false;
      read_some(left);
      when = Clock::now();
      if (done()) return true;
    }
  }

  // Keeps reading (so that the child never blocks on a full pty) for this long.
  void drain_for(int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
      if (left <= 0 || gone_) return;
      read_some(left);
    }
  }

  void send(const std::string& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
      ssize_t w = ::write(master_, bytes.data() + off, bytes.size() - off);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) throw std::runtime_error("cannot write to the pseudo-terminal");
      off += size_t(w);
    }
  }

  // SIGTERM (DAVO21 puts the terminal back and ends); the output is read meanwhile so that
  // the restore sequence never blocks. Returns the child's resource usage.
  struct rusage stop() {
    struct rusage ru {};
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      for (int i = 0; i < 200; ++i) {
        int status = 0;
        pid_t r = wait4(pid_, &status, WNOHANG, &ru);
        if (r == pid_) {
          pid_ = -1;
          break;
        }
        read_some(10);
      }
      if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        wait4(pid_, &status, 0, &ru);
        pid_ = -1;
      }
    }
    if (master_ >= 0) close(master_), master_ = -1;
    return ru;
  }

 private:
  void read_some(int timeout_ms) {
    struct pollfd pfd {master_, POLLIN, 0};
    int n = poll(&pfd, 1, timeout_ms);
    if (n <= 0) return;
    char buf[8192];
    ssize_t r = ::read(master_, buf, sizeof buf);
    if (r > 0)
      out_.append(buf, size_t(r));
    else if (r == 0 || (errno != EINTR && errno != EAGAIN))
      gone_ = true;  // EIO: the child has closed its side
  }

  int master_ = -1;
  pid_t pid_ = -1;
  Clock::time_point started_;
  std::string out_;
  bool gone_ = false;
};

// What the terminal output must contain for each screen, taken from the data files the
// child reads, in the UTF-8 that reaches the terminal.
struct Expectations {
  std::string bottom_bar;  // a piece of message 1, written on the last row
  std::string last_title;  // the last menu title on the first row
  shell::MenuTables menus;
  int start_menu = 1, start_item = 1;

  std::string label(int m, int j) const {
    return platform::cp437_to_utf8(longest_written_run(menus.labels[size_t(m)][size_t(j)]));
  }
};

Expectations read_expectations(const fs::path& work, const fs::path& data) {
  platform::Files files(work, data);
  Expectations e;
  const auto messages = common::read_message_file(files);
  e.bottom_bar = platform::cp437_to_utf8(longest_written_run(messages[size_t(common::msg::kBottomBar)]));
  e.menus = shell::read_menu_file(files);
  e.last_title = platform::cp437_to_utf8(longest_written_run(e.menus.titles[size_t(e.menus.count)]));
  common::Environment fresh;
  e.start_menu = fresh.current_menu;
  e.start_item = fresh.current_item;
  return e;
}

bool contains_after(const std::string& out, size_t from, const std::string& what) {
  return out.find(what, from) != std::string::npos;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = size_t(p * double(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

int failures = 0;

void verdict(const char* what, const std::string& measured, bool pass, const std::string& goal) {
  std::printf("%-34s %-44s goal %-12s %s\n", what, measured.c_str(), goal.c_str(), pass ? "PASS" : "FAIL");
  if (!pass) ++failures;
  std::fflush(stdout);
}

std::string fmt(const char* f, double a, double b = 0, double c = 0, double d = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, a, b, c, d);
  return buf;
}

// --- CPU time of a process from /proc ---------------------------------------------------

// Nanoseconds on a CPU, summed over the threads (schedstat), and clock ticks of user and
// system time (stat): the first is precise, the second is what ps and top show.
struct CpuSample {
  double ns = -1;
  long ticks = -1;
  long voluntary_switches = -1;
};

CpuSample cpu_of(pid_t pid) {
  CpuSample s;
  const fs::path proc = fs::path("/proc") / std::to_string(pid);
  std::error_code ec;
  double ns = 0;
  bool any = false;
  for (const auto& task : fs::directory_iterator(proc / "task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double run = 0;
    if (in >> run) ns += run, any = true;
  }
  if (any) s.ns = ns;
  std::ifstream stat(proc / "stat");
  std::string line;
  if (std::getline(stat, line)) {
    // The name in parentheses may hold blanks: fields are counted after the last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) {
        stime = std::stol(field);
        s.ticks = utime + stime;
        break;
      }
    }
  }
  std::ifstream status(proc / "status");
  while (std::getline(status, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) s.voluntary_switches = std::stol(line.substr(24));
  return s;
}

// --- the three measures -----------------------------------------------------------------

void copy_data(const fs::path& data, const fs::path& work) {
  for (const auto& f : fs::directory_iterator(data))
    if (f.is_regular_file()) fs::copy_file(f.path(), work / f.path().filename(), fs::copy_options::overwrite_existing);
}

void bench_start(const Options& o, const fs::path& work, const Expectations& e) {
  std::vector<double> first_byte, title, bar;
  int lost = 0;
  for (int i = 0; i < o.runs; ++i) {
    PtyChild c(o, work);
    Clock::time_point t_first{}, t_title{}, t_bar{};
    bool ok = c.wait_for([&] { return !c.output().empty(); }, kWaitLimitMs, t_first) &&
              c.wait_for([&] { return contains_after(c.output(), 0, e.last_title); }, kWaitLimitMs, t_title) &&
              c.wait_for([&] { return contains_after(c.output(), 0, e.bottom_bar); }, kWaitLimitMs, t_bar);
    c.stop();
    if (!ok) {
      ++lost;
      continue;
    }
    first_byte.push_back(ms_between(c.started(), t_first));
    title.push_back(ms_between(c.started(), t_title));
    bar.push_back(ms_between(c.started(), t_bar));
  }
  std::printf("start-up, %d runs (%d without a menu in %d ms):\n", o.runs, lost, kWaitLimitMs);
  std::printf("  first output   median %6.2f ms  min %6.2f  max %6.2f\n", median(first_byte),
              first_byte.empty() ? 0 : *std::min_element(first_byte.begin(), first_byte.end()),
              first_byte.empty() ? 0 : *std::max_element(first_byte.begin(), first_byte.end()));
  std::printf("  menu titles    median %6.2f ms\n", median(title));
  std::printf("  bottom bar     median %6.2f ms  min %6.2f  max %6.2f\n", median(bar),
              bar.empty() ? 0 : *std::min_element(bar.begin(), bar.end()),
              bar.empty() ? 0 : *std::max_element(bar.begin(), bar.end()));
  verdict("start to menu screen (median)", fmt("%.2f ms", median(bar)), lost == 0 && median(bar) < kStartGoalMs,
          fmt("< %.0f ms", kStartGoalMs));
}

// One child for both: idle first (nothing sent yet), then the keys.
void bench_idle_and_keys(const Options& o, const fs::path& work, const Expectations& e) {
  PtyChild c(o, work);
  Clock::time_point t{};
  if (!c.wait_for([&] { return contains_after(c.output(), 0, e.bottom_bar); }, kWaitLimitMs, t)) {
    verdict("idle CPU of the menu loop", "no menu screen", false, "");
    verdict("arrow key to redraw", "no menu screen", false, "");
    return;
  }
  c.drain_for(1000);  // start-up work done, the clock has ticked once

  const CpuSample a = cpu_of(c.pid());
  const size_t out_before = c.output().size();
  const auto t0 = Clock::now();
  c.drain_for(int(o.idle_seconds * 1000));
  const CpuSample b = cpu_of(c.pid());
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  const double hz = double(sysconf(_SC_CLK_TCK));
  const double by_ticks = 100.0 * double(b.ticks - a.ticks) / hz / wall;
  const double by_ns = a.ns >= 0 ? 100.0 * (b.ns - a.ns) / 1e9 / wall : by_ticks;
  std::printf("idle menu over %.1f s: %.3f %% by schedstat, %.2f %% by /proc stat ticks; "
              "%.1f wake-ups/s, %.0f bytes/s to the terminal\n",
              wall, by_ns, by_ticks, double(b.voluntary_switches - a.voluntary_switches) / wall,
              double(c.output().size() - out_before) / wall);
  verdict("idle CPU of the menu loop", fmt("%.3f %% of one core", std::max(by_ns, by_ticks)),
          std::max(by_ns, by_ticks) < kIdleGoalPercent, fmt("< %.0f %%", kIdleGoalPercent));

  // Arrow keys. Down moves the bar in the open menu (the old and the new item are written
  // again); Right opens the next menu (all its items are written). The pause between keys
  // varies so that keys land at every point of the loop's poll.
  const shell::MenuTables& t_menus = e.menus;
  int menu = e.start_menu, item = e.start_item;
  std::vector<double> down, right;
  int lost = 0;
  unsigned seed = 12345;
  auto next_pause = [&] {
    seed = seed * 1103515245u + 12345u;
    return 15 + int((seed >> 16) % 40);  // 15..54 ms
  };
  const int right_every = 5;
  for (int k = 0; k < o.keys; ++k) {
    const bool is_right = k % right_every == right_every - 1;
    std::vector<std::string> expect;
    if (is_right) {
      menu = menu + 1 > t_menus.count ? 1 : menu + 1;
      item = 1;
      for (int j = 1; j <= t_menus.items[size_t(menu)]; ++j) expect.push_back(e.label(menu, j));
    } else {
      const int items = t_menus.items[size_t(menu)];
      expect.push_back(e.label(menu, item));
      item = item + 1 > items ? 1 : item + 1;
      expect.push_back(e.label(menu, item));
    }
    const size_t from = c.output().size();
    const auto sent = Clock::now();
    c.send(is_right ? "\033[C" : "\033[B");
    Clock::time_point done{};
    bool ok = c.wait_for(
        [&] {
          for (const auto& s : expect)
            if (!contains_after(c.output(), from, s)) return false;
          return true;
        },
        kWaitLimitMs, done);
    if (!ok) {
      ++lost;
      break;  // the model of the menu no longer matches the screen
    }
    (is_right ? right : down).push_back(ms_between(sent, done));
    c.drain_for(next_pause());
  }
  std::vector<double> all = down;
  all.insert(all.end(), right.begin(), right.end());
  std::printf("arrow keys: %zu Down (median %.3f ms, 95%% %.3f, max %.3f), %zu Right (median %.3f ms, "
              "95%% %.3f, max %.3f), %d not redrawn within %d ms\n",
              down.size(), median(down), percentile(down, 0.95),
              down.empty() ? 0 : *std::max_element(down.begin(), down.end()), right.size(), median(right),
              percentile(right, 0.95), right.empty() ? 0 : *std::max_element(right.begin(), right.end()), lost,
              kWaitLimitMs);
  verdict("arrow key to redraw (median)", fmt("%.3f ms", median(all)),
          lost == 0 && !all.empty() && median(all) < kKeyGoalMs, fmt("< %.0f ms", kKeyGoalMs));

  struct rusage ru = c.stop();
  std::printf("(the child's whole life: %.1f ms user, %.1f ms system)\n",
              double(ru.ru_utime.tv_sec) * 1e3 + double(ru.ru_utime.tv_usec) / 1e3,
              double(ru.ru_stime.tv_sec) * 1e3 + double(ru.ru_stime.tv_usec) / 1e3);
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
      return argv[++i];
    };
    if (a == "--exe") o.exe = value();
    else if (a == "--data") o.data = value();
    else if (a == "--runs") o.runs = std::max(1, std::stoi(value()));
    else if (a == "--idle") o.idle_seconds = std::max(1.0, std::stod(value()));
    else if (a == "--keys") o.keys = std::max(1, std::stoi(value()));
    else if (a == "--term") o.term = value();
    else throw std::runtime_error("unknown option " + a);
  }
  if (o.exe.empty() || !fs::exists(o.exe)) throw std::runtime_error("DAVO21 not found (--exe PATH)");
  o.exe = fs::absolute(o.exe);
  o.data = fs::absolute(o.data);
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path work;
  try {
    const Options o = parse(argc, argv);
    signal(SIGPIPE, SIG_IGN);
    std::string tmpl = (fs::temp_directory_path() / "davo-shell-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    work = tmpl;
    copy_data(o.data, work);
    const Expectations e = read_expectations(work, o.data);
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("DAVO21 %s, TERM=%s, 80 x 25, load average %.2f\n", o.exe.c_str(), o.term.c_str(), load[0]);
    bench_start(o, work, e);
    bench_idle_and_keys(o, work, e);
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "shell_bench: %s\n", ex.what());
    failures = -1;
  }
  std::error_code ec;
  if (!work.empty()) fs::remove_all(work, ec);
  return failures == 0 ? 0 : 1;
}
