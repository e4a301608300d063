// posix_spawn behind the process unit: the attributes that give the child default signals
// and an empty mask (a parent that ignores Ctrl-C would otherwise pass that on through
// exec), the file actions for the folder and the redirections, and the environment built
// once here instead of by every caller.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/console.h"
#include "platform/signal_cleanup.h"

extern char** environ;

// posix_spawn's action that makes the child's group the terminal's foreground group.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 35))
#define DAVO_SPAWN_SETS_TERMINAL 1
#else
#define DAVO_SPAWN_SETS_TERMINAL 0
#endif

namespace platform {
namespace fs = std::filesystem;

namespace {

bool is_executable(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// Whether the environment entry "NAME=..." is for `name` ("NAME" or "NAME=value").
bool names(const char* entry, const std::string& name) {
  size_t n = name.find('=');
  if (n == std::string::npos) n = name.size();
  return std::strncmp(entry, name.c_str(), n) == 0 && entry[n] == '=';
}

std::vector<std::string> child_environment(const ProcessSpec& spec) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    bool dropped = false;
    for (const auto& n : spec.env_unset) dropped = dropped || names(*e, n);
    for (const auto& s : spec.env_set) dropped = dropped || names(*e, s);
    if (!dropped) env.push_back(*e);
  }
  env.insert(env.end(), spec.env_set.begin(), spec.env_set.end());
  return env;
}

std::vector<char*> c_strings(std::vector<std::string>& v) {
  std::vector<char*> out;
  for (auto& s : v) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

void redirect(posix_spawn_file_actions_t& fa, int from, int to) {
  if (from == kNullDevice)
    posix_spawn_file_actions_addopen(&fa, to, "/dev/null", to == 0 ? O_RDONLY : O_WRONLY, 0);
  else if (from != kInherit)
    posix_spawn_file_actions_adddup2(&fa, from, to);
}

// The parent's Ctrl-C and Ctrl-\ ignored for the life of the object, then put back.
class InterruptsIgnored {
 public:
  InterruptsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~InterruptsIgnored() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction old_int_ {}, old_quit_ {};
};

// Whether the terminal on standard input is this process's to give: its group is the
// terminal's foreground group.
bool terminal_is_ours() {
  if (!::isatty(STDIN_FILENO)) return false;
  pid_t fg = tcgetpgrp(STDIN_FILENO);
  return fg > 0 && fg == getpgrp();
}

// The child with the terminal stopped itself: stop this process too, so that the shell
// that started it gets the terminal back as it did when both shared a group. A process
// group without a job-control shell above it (orphaned) is not stopped by SIGTSTP: then
// nothing happens here and the child is simply continued.
void stop_as_the_child_did() {
  give_terminal_to(getpgrp());
  struct sigaction dfl {}, old {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &old);
  sigset_t tstp, mask;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, &mask);
  ::kill(getpid(), SIGTSTP);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  sigaction(SIGTSTP, &old, nullptr);
}

}  // namespace

ExitStatus decode_wait_status(int status) {
  ExitStatus s;
  if (WIFEXITED(status))
    s.code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    s.signal = WTERMSIG(status);
  return s;
}

Process::~Process() {
  if (running()) wait();
}

int Process::start(const ProcessSpec& spec) {
  if (running() || spec.argv.empty()) return EINVAL;
  std::string path = find_on_path(spec.argv[0], std::getenv("PATH"));
  if (path.empty()) return ENOENT;
  std::vector<std::string> args = spec.argv;
  args[0] = path;
  std::vector<std::string> env = child_environment(spec);
  std::vector<char*> argv = c_strings(args), envp = c_strings(env);

  const bool take_terminal = spec.terminal_group && terminal_is_ours();
  const bool own_group = spec.own_group || take_terminal;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // In the child, before it runs: its new group becomes the terminal's foreground group,
  // so that it never reads the terminal from the background. A C library without that
  // action: the parent hands the terminal over just after the start (below).
#if DAVO_SPAWN_SETS_TERMINAL
  if (take_terminal) posix_spawn_file_actions_addtcsetpgrp_np(&fa, STDIN_FILENO);
#endif
  if (!spec.cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, spec.cwd.c_str());
  redirect(fa, spec.stdin_fd, 0);
  redirect(fa, spec.stdout_fd, 1);
  redirect(fa, spec.stderr_fd, 2);
  const bool own_terminal = !spec.controlling_terminal.empty();
  if (own_terminal) {
    // Opened after setsid() (the spawn does that first) and without O_NOCTTY: it becomes
    // the new session's controlling terminal.
    posix_spawn_file_actions_addopen(&fa, 0, spec.controlling_terminal.c_str(), O_RDWR, 0);
    if (spec.stdout_fd == kInherit) posix_spawn_file_actions_adddup2(&fa, 0, 1);
    if (spec.stderr_fd == kInherit) posix_spawn_file_actions_adddup2(&fa, 0, 2);
  }

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (own_terminal) {
    flags |= POSIX_SPAWN_SETSID;
  } else if (own_group) {
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);

  TerminationSignalsHeld held;  // no handler between the start and the entry in the table
  pid_t pid = -1;
  int rc = posix_spawn(&pid, path.c_str(), &fa, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return rc;
  pid_ = pid;
  own_group_ = own_group || own_terminal;
  group_ = own_group_ ? pid : -1;
  has_terminal_ = take_terminal;
  cleanup_slot_ = register_child(pid, own_group_);
  set_child_has_terminal(cleanup_slot_, take_terminal);
#if !DAVO_SPAWN_SETS_TERMINAL
  if (take_terminal) {
    give_terminal_to(pid);
    ::kill(-pid, SIGCONT);  // it may have read the terminal before, and been stopped
  }
#endif
  return 0;
}

ExitStatus Process::reaped(int status) {
  unregister_child(cleanup_slot_);
  cleanup_slot_ = -1;
  pid_ = -1;
  if (has_terminal_) give_terminal_to(getpgrp());
  has_terminal_ = false;
  return decode_wait_status(status);
}

ExitStatus Process::wait() {
  if (!running()) return ExitStatus{ECHILD};
  for (;;) {
    int status = 0;
    pid_t got = waitpid(pid_, &status, has_terminal_ ? WUNTRACED : 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ExitStatus lost = reaped(0);
      lost.start_error = ECHILD;
      return lost;
    }
    if (WIFSTOPPED(status)) {
      // Stopped for reading or setting the terminal from the background (it had no
      // terminal yet): only continued. Stopped by the user: this process stops as well.
      if (WSTOPSIG(status) != SIGTTIN && WSTOPSIG(status) != SIGTTOU) stop_as_the_child_did();
      give_terminal_to(pid_);
      ::kill(-pid_, SIGCONT);
      continue;
    }
    return reaped(status);
  }
}

bool Process::try_wait(ExitStatus& status) {
  if (!running()) return false;
  int raw = 0;
  pid_t got;
  while ((got = waitpid(pid_, &raw, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (got == 0) return false;
  status = reaped(raw);
  if (got < 0) status.start_error = ECHILD;
  return true;
}

std::optional<ExitStatus> Process::try_wait() {
  if (!running()) return ExitStatus{ECHILD};
  ExitStatus status;
  if (try_wait(status)) return status;
  return std::nullopt;
}

ExitStatus Process::stop(std::chrono::milliseconds grace) {
  if (!running()) return ExitStatus{ECHILD};
  signal(SIGTERM);
  auto end = std::chrono::steady_clock::now() + grace;
  std::optional<ExitStatus> status;
  while (!(status = try_wait()) && std::chrono::steady_clock::now() < end)
    ::usleep(5000);
  // A member of the group that outlived the leader, or a leader that would not go.
  end_leftovers();
  if (!status) {
    ::kill(pid_, SIGKILL);
    status = wait();
  }
  return *status;
}

void Process::end_leftovers() const {
  if (group_ > 0) ::kill(-group_, SIGKILL);
}

ExitStatus Process::end(int sig, int grace_ms) {
  if (!running()) return ExitStatus{ECHILD};
  signal(sig);
  signal(SIGCONT);
  ExitStatus status;
  for (int waited = 0; waited < grace_ms; waited += 10) {
    if (try_wait(status)) return status;
    ::usleep(10 * 1000);
  }
  signal(SIGKILL);
  return wait();
}

void Process::signal(int sig) const {
  if (running()) ::kill(own_group_ ? -pid_ : pid_, sig);
}

ExitStatus run_in_foreground(const ProcessSpec& spec, Console* console) {
  if (console) console->suspend();
  ExitStatus status;
  {
    std::optional<InterruptsIgnored> quiet;
    if (!spec.terminal_group || !terminal_is_ours()) quiet.emplace();
    Process child;
    status.start_error = child.start(spec);
    if (status.started()) status = child.wait();
  }
  if (console) console->resume();
  return status;
}

std::string find_on_path(const std::string& name, const char* path_env) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return is_executable(name) ? name : "";
  std::string path = path_env ? path_env : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t end = path.find(':', start);
    const std::string dir =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty entry is the current folder.
    const fs::path p = (dir.empty() ? fs::path(".") : fs::path(dir)) / name;
    if (is_executable(p)) return p.string();
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

}  // namespace platform
