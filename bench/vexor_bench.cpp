// What VEXOR costs a student and a grading script: the delay its key relay adds to a key
// (VEXOR in a pseudo-terminal opened here, with an echoing stand-in interpreter, against
// the stand-in alone), the CPU it burns while a program waits for a key (the real
// interpreter), and a whole `VEXOR --batch` run against a bare run of the interpreter on
// the same program. Each measure prints its goal and PASS or FAIL.
//   vexor_bench [--keys N] [--idle SECONDS] [--runs N]
// A plain program rather than a Google Benchmark: each measure is of child processes and
// their terminal, which the benchmark loop cannot time. Not part of the tests.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "platform/pseudo_terminal.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kKeyGoalMs = 5;
constexpr double kIdleGoalPercent = 1;
constexpr double kBatchGoalRatio = 1.05;
const fs::path kVexor = fs::path(DAVO_BINARY_DIR) / "bin" / "VEXOR";

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// The stand-in interpreter: its terminal raw, every byte read written back at once.
int echo_main() {
  struct termios t {};
  tcgetattr(0, &t);
  cfmakeraw(&t);
  tcsetattr(0, TCSANOW, &t);
  (void)!::write(1, "READY", 5);
  char c;
  while (::read(0, &c, 1) == 1) {
    if (c == 'q') return 0;
    (void)!::write(1, &c, 1);
  }
  return 0;
}

// Reads the master until `want` has come (or 3 s have passed); false on a timeout.
bool read_until(int fd, const std::string& want) {
  std::string got;
  auto end = Clock::now() + std::chrono::seconds(3);
  while (got.find(want) == std::string::npos) {
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    if (left <= 0) return false;
    struct pollfd p {fd, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) continue;
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    got.append(buf, size_t(n));
  }
  return true;
}

// The time from a key written to the terminal to its echo, `keys` times.
std::vector<double> echo_times(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                               const fs::path& dir, int keys) {
  platform::PseudoTerminal pty;
  struct termios t {};
  cfmakeraw(&t);
  if (pty.open(&t, 25, 80) != 0) return {};
  platform::ProcessSpec spec;
  spec.argv = argv;
  spec.env_set = env;
  spec.cwd = dir;
  spec.controlling_terminal = pty.terminal_name();
  platform::Process child;
  if (child.start(spec) != 0) return {};
  std::vector<double> times;
  if (read_until(pty.master(), "READY")) {
    for (int i = 0; i < keys; ++i) {
      const char key = char('a' + i % 16);  // never the stand-in's q
      auto t0 = Clock::now();
      (void)!::write(pty.master(), &key, 1);
      if (!read_until(pty.master(), std::string(1, key))) break;
      times.push_back(ms_since(t0));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a typist's pace
    }
  }
  (void)!::write(pty.master(), "q", 1);
  child.stop(std::chrono::milliseconds(500));
  return times;
}

long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string s((std::istreambuf_iterator<char>(in)), {});
  size_t close = s.rfind(')');
  if (close == std::string::npos) return -1;
  std::vector<std::string> f;
  std::string w;
  for (size_t i = close + 2; i < s.size(); ++i) {
    if (s[i] == ' ') {
      f.push_back(w);
      w.clear();
    } else {
      w += s[i];
    }
  }
  // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
  return f.size() > 12 ? std::stol(f[11]) + std::stol(f[12]) : -1;
}

// The wall time of one whole run of `argv` (standard streams on the null device).
double run_ms(const std::vector<std::string>& argv, const std::vector<std::string>& env,
              const fs::path& dir) {
  platform::ProcessSpec spec;
  spec.argv = argv;
  spec.env_set = env;
  spec.cwd = dir;
  spec.stdin_fd = spec.stdout_fd = spec.stderr_fd = platform::kNullDevice;
  platform::Process child;
  auto t0 = Clock::now();
  if (child.start(spec) != 0) return -1;
  child.wait();
  return ms_since(t0);
}

void verdict(const char* what, double value, const char* unit, double goal, bool below) {
  bool pass = below ? value <= goal : value >= goal;
  std::printf("%-44s %9.3f %-4s goal %s %g  %s\n", what, value, unit, below ? "<=" : ">=", goal,
              pass ? "PASS" : "FAIL");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--echo") == 0) return echo_main();
  int keys = 300, runs = 15;
  double idle = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--keys") == 0) keys = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--idle") == 0) idle = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
  }
  char tmpl[] = "/tmp/vexor-bench-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  std::ofstream(dir / "WAIT.BAS", std::ios::binary) << "10 A$=INPUT$(1)\r\n20 SYSTEM\r\n";
  std::ofstream(dir / "SUM.BAS", std::ios::binary)
      << "10 FOR I=1 TO 2000:S=S+I:NEXT\r\n20 PRINT S\r\n30 SYSTEM\r\n";
  std::ofstream(dir / "empty.txt");
  const std::string self = fs::canonical("/proc/self/exe").string();
  const std::vector<std::string> xdg = {"XDG_CONFIG_HOME=" + (dir / "cfg").string(),
                                        "XDG_DATA_HOME=" + (dir / "dat").string()};

  // 1. The relay's delay per key.
  std::vector<std::string> env = xdg;
  env.push_back("DAVO_PCBASIC=" + self + " --echo");
  auto direct = echo_times({self, "--echo"}, env, dir, keys);
  auto relayed = echo_times({kVexor.string(), "WAIT.BAS", "--no-wait"}, env, dir, keys);
  std::printf("key to echo, stand-in alone:   median %.3f ms, 95%% %.3f ms (%zu keys)\n",
              median(direct), percentile(direct, 0.95), direct.size());
  std::printf("key to echo, through VEXOR:    median %.3f ms, 95%% %.3f ms (%zu keys)\n",
              median(relayed), percentile(relayed, 0.95), relayed.size());
  verdict("delay VEXOR adds to a key (95th percentile)",
          percentile(relayed, 0.95) - percentile(direct, 0.95), "ms", kKeyGoalMs, true);

  // 2. VEXOR's CPU while the real interpreter waits for a key.
  {
    platform::PseudoTerminal pty;
    struct termios t {};
    cfmakeraw(&t);
    pty.open(&t, 25, 80);
    platform::ProcessSpec spec;
    spec.argv = {kVexor.string(), "WAIT.BAS", "--no-wait"};
    spec.env_set = xdg;
    spec.cwd = dir;
    spec.controlling_terminal = pty.terminal_name();
    platform::Process vexor;
    if (vexor.start(spec) == 0) {
      // Its output is read all along, as a terminal would.
      std::thread reader([&] {
        char buf[4096];
        for (;;) {
          struct pollfd p {pty.master(), POLLIN, 0};
          if (poll(&p, 1, 200) < 0 || !vexor.running()) break;
          if (p.revents & POLLIN) {
            if (::read(pty.master(), buf, sizeof buf) <= 0) break;
          } else if (p.revents) {
            break;
          }
        }
      });
      std::this_thread::sleep_for(std::chrono::seconds(3));  // the interpreter starts
      long before = cpu_ticks(vexor.pid());
      std::this_thread::sleep_for(std::chrono::duration<double>(idle));
      long after = cpu_ticks(vexor.pid());
      double percent = 100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / idle;
      verdict("VEXOR's CPU while a program waits for a key", percent, "%", kIdleGoalPercent, true);
      (void)!::write(pty.master(), "x", 1);
      vexor.wait();
      reader.join();
    }
  }

  // 3. A whole batch run against the bare interpreter, in turns so that load hits both.
  std::vector<double> bare, batch;
  const std::vector<std::string> bare_argv = {
      "pcbasic", "SUM.BAS", "-n", "-o=STDOUT", "-i=" + (dir / "empty.txt").string(), "-q",
      "--state=/dev/null", "--sound=false"};
  for (int i = 0; i < runs; ++i) {
    bare.push_back(run_ms(bare_argv, xdg, dir));
    batch.push_back(run_ms({kVexor.string(), "--batch", "SUM"}, {}, dir));
  }
  std::printf("bare interpreter run:          median %.1f ms (%d runs)\n", median(bare), runs);
  std::printf("VEXOR --batch run:             median %.1f ms (%d runs)\n", median(batch), runs);
  verdict("VEXOR --batch / bare run (medians)", median(batch) / median(bare), "x", kBatchGoalRatio, true);
  fs::remove_all(dir);
  return 0;
}
