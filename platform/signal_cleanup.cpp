// The tables behind signal_cleanup.h. A signal handler may run at any moment, so the tables
// are fixed arrays of plain values (no allocation, no locks) that the handler reads with
// async-signal-safe calls only; the ordinary code changes them with the termination signals
// blocked, so that a handler never sees half an entry. Like the terminal's restore
// sequence, this state is process-wide by nature: a signal reaches the process, not an
// object.
#include "platform/signal_cleanup.h"

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace platform {
namespace {

constexpr int kMaxChildren = 8;
constexpr int kMaxScratch = 16;
constexpr long kPollNs = 10L * 1000 * 1000;

struct ChildSlot {
  volatile sig_atomic_t pid = 0;  // 0: free
  volatile sig_atomic_t own_group = 0;
  volatile sig_atomic_t has_terminal = 0;
};

struct ScratchSlot {
  volatile sig_atomic_t used = 0;
  volatile sig_atomic_t folder = 0;
  char path[PATH_MAX] = {};
};

ChildSlot g_children[kMaxChildren];
ScratchSlot g_scratch[kMaxScratch];

const int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

long now_ms() {
  struct timespec t {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void send(const ChildSlot& c, int sig) { ::kill(c.own_group ? -pid_t(c.pid) : pid_t(c.pid), sig); }

bool crash_signal(int sig) {
  return sig == SIGSEGV || sig == SIGABRT || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
}

void on_termination(int sig) {
  end_children_on_signal(sig);
  remove_scratch_on_signal();
  end_by_signal(sig);
}

}  // namespace

TerminationSignalsHeld::TerminationSignalsHeld() {
  sigset_t s;
  sigemptyset(&s);
  for (int sig : kTerminationSignals) sigaddset(&s, sig);
  sigprocmask(SIG_BLOCK, &s, &old_);
}

TerminationSignalsHeld::~TerminationSignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

void give_terminal_to(pid_t group) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &old);
  tcsetpgrp(STDIN_FILENO, group);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

ScratchOnSignal::ScratchOnSignal(const std::filesystem::path& path, Kind kind) {
  std::error_code ec;
  const std::string p = std::filesystem::absolute(path, ec).string();
  if (ec || p.size() >= PATH_MAX) return;
  TerminationSignalsHeld held;
  for (int i = 0; i < kMaxScratch; ++i) {
    if (g_scratch[i].used) continue;
    std::memcpy(g_scratch[i].path, p.c_str(), p.size() + 1);
    g_scratch[i].folder = kind == Kind::Folder;
    g_scratch[i].used = 1;
    slot_ = i;
    return;
  }
}

ScratchOnSignal::~ScratchOnSignal() {
  if (slot_ < 0) return;
  TerminationSignalsHeld held;
  g_scratch[slot_].used = 0;
}

int register_child(pid_t pid, bool own_group) {
  TerminationSignalsHeld held;
  for (int i = 0; i < kMaxChildren; ++i) {
    if (g_children[i].pid != 0) continue;
    g_children[i].own_group = own_group;
    g_children[i].has_terminal = 0;
    g_children[i].pid = pid;
    return i;
  }
  return -1;
}

void set_child_has_terminal(int slot, bool has_terminal) {
  if (slot < 0 || slot >= kMaxChildren) return;
  TerminationSignalsHeld held;
  g_children[slot].has_terminal = has_terminal;
}

void unregister_child(int slot) {
  if (slot < 0 || slot >= kMaxChildren) return;
  TerminationSignalsHeld held;
  g_children[slot].pid = 0;
}

bool end_children_on_signal(int sig) {
  // A second signal while the children are given their time must not cut it short; the
  // signals stay held until end_by_signal.
  sigset_t hold;
  sigemptyset(&hold);
  for (int s : kTerminationSignals) sigaddset(&hold, s);
  sigprocmask(SIG_BLOCK, &hold, nullptr);
  const int passed = crash_signal(sig) ? SIGTERM : sig;
  bool live[kMaxChildren] = {};
  bool any = false, terminal = false;
  for (int i = 0; i < kMaxChildren; ++i) {
    if (g_children[i].pid == 0) continue;
    live[i] = any = true;
    terminal = terminal || g_children[i].has_terminal;
    send(g_children[i], passed);
    send(g_children[i], SIGCONT);  // a stopped child must run to see it
  }
  const long deadline = now_ms() + kChildGraceMs;
  while (any && now_ms() < deadline) {
    any = false;
    for (int i = 0; i < kMaxChildren; ++i) {
      if (!live[i]) continue;
      pid_t got = waitpid(pid_t(g_children[i].pid), nullptr, WNOHANG);
      if (got == 0 || (got < 0 && errno == EINTR)) {
        any = true;
      } else {
        live[i] = false;
        // The leader has gone; what it started in its group goes with it.
        if (g_children[i].own_group) ::kill(-pid_t(g_children[i].pid), SIGKILL);
      }
    }
    if (any) {
      struct timespec pause = {0, kPollNs};
      nanosleep(&pause, nullptr);
    }
  }
  for (int i = 0; i < kMaxChildren; ++i) {
    if (!live[i]) continue;
    send(g_children[i], SIGKILL);
    while (waitpid(pid_t(g_children[i].pid), nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (auto& c : g_children) c.pid = 0;
  if (terminal) give_terminal_to(getpgrp());
  return terminal;
}

void remove_scratch_on_signal() {
  for (auto& s : g_scratch)
    if (s.used && !s.folder) ::unlink(s.path);
  for (auto& s : g_scratch)
    if (s.used && s.folder) ::rmdir(s.path);
}

void end_by_signal(int sig) {
  // The default action, whatever the handler was installed with (a handler that notes a
  // held session end keeps itself in place).
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, sig);
  for (int t : kTerminationSignals) sigaddset(&s, t);
  raise(sig);
  sigprocmask(SIG_UNBLOCK, &s, nullptr);
}

void install_signal_cleanup() {
  struct sigaction sa {};
  sa.sa_handler = on_termination;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int s : kTerminationSignals) sigaction(s, &sa, nullptr);
}

}  // namespace platform
