// Child processes, started in one place: an argument vector (never a shell string), the
// signals a program expects at its start, the standard streams redirected as the caller
// needs, a wait that signals do not cut short, and the exit status decoded. The command
// processor, the printer channel and VEXOR start their programs through it.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Console;

// A standard stream of the child: the parent's own, the null device, or a descriptor of the
// parent's (any other value).
constexpr int kInherit = -1;
constexpr int kNullDevice = -2;

struct ProcessSpec {
  // argv[0]: a path, or a name looked for on PATH; the other words go to the program as
  // they are.
  std::vector<std::string> argv;
  std::filesystem::path cwd;  // "" = the parent's folder
  // The child's environment is the parent's, without the variables named in env_unset and
  // with the "NAME=value" entries of env_set (replacing those of the same names).
  std::vector<std::string> env_set;
  std::vector<std::string> env_unset;
  int stdin_fd = kInherit, stdout_fd = kInherit, stderr_fd = kInherit;
  // A process group of its own, so that signal() reaches the program and whatever it starts.
  // Only for a child that leaves the terminal alone: a group that is not the terminal's
  // foreground group is stopped when it reads from it.
  bool own_group = false;
  // For run_in_foreground: a group of its own that is given the terminal (the foreground
  // group) while it runs and gives it back when it ends, so that the terminal's Ctrl-C
  // reaches the child alone and a signal passed on reaches all that it started. Only when
  // the terminal is this process's to give; else the child shares it as without the flag.
  bool terminal_group = false;
  // A terminal device (a pseudo-terminal's terminal side) that becomes the child's
  // controlling terminal and its standard streams (those not redirected above); the child
  // then starts a session of its own, and so a group of its own as with own_group.
  std::string controlling_terminal;
};

// How a run ended: not started (start_error), exited (code), or ended by a signal.
struct ExitStatus {
  int start_error = 0;  // an errno value when the program could not be started
  int code = 0;
  int signal = 0;
  bool started() const { return start_error == 0; }
  bool success() const { return started() && signal == 0 && code == 0; }
  // The shell's number for it: the exit code, 128 + the signal, 127 when not started.
  int value() const { return !started() ? 127 : signal != 0 ? 128 + signal : code; }
};

// waitpid's status word, decoded.
ExitStatus decode_wait_status(int status);

// One child. A child that was started and not waited for is waited for by the destructor,
// so that none is left behind as a zombie.
class Process {
 public:
  Process() = default;
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Starts the program: 0, or the errno value that says why it could not start (ENOENT
  // for a name not found). Whatever the parent ignores or blocks, the child starts with
  // SIGINT, SIGQUIT and SIGPIPE at their default action and no signal blocked.
  int start(const ProcessSpec& spec);
  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Waits for the end, through the signals that interrupt the wait. A child that has the
  // terminal and stops (Ctrl-Z in an editor) stops this process as well, as when both
  // shared a group; when it is continued the child gets the terminal back and goes on.
  ExitStatus wait();
  // Whether the child has ended, without waiting: true (and `status` set, the child reaped)
  // when it has.
  bool try_wait(ExitStatus& status);
  // The same as a value: the end when it has come, else nothing; never blocks.
  std::optional<ExitStatus> try_wait();
  // Ends the child: `sig` to it (its group), up to grace_ms for it to end, then KILL.
  ExitStatus end(int sig, int grace_ms);
  // Sends `sig` to the child's process group when it has its own, else to the child.
  void signal(int sig) const;
  // Whether the child's group was given the terminal.
  bool has_terminal() const { return has_terminal_; }
  // Ends the child and, when it has a group of its own, everything in it: SIGTERM, and
  // SIGKILL for whatever is still there after `grace`. Returns how the child ended.
  ExitStatus stop(std::chrono::milliseconds grace);
  // After the child's end: SIGKILL to whatever it started in its own group and left behind.
  void end_leftovers() const;

 private:
  ExitStatus reaped(int status);
  pid_t pid_ = -1;
  bool own_group_ = false;
  bool has_terminal_ = false;
  int cleanup_slot_ = -1;  // in the table of children that a signal ends
  pid_t group_ = -1;       // the child's own group, also after its end
};

// A program that has the terminal while it runs (an editor, a sibling program, the
// interpreter), started and waited for: the console, when one is given, is suspended
// around it. Ctrl-C and Ctrl-\ are the child's: with spec.terminal_group only its group
// gets them, else the parent ignores them meanwhile. The console is suspended even when
// the program then cannot start.
ExitStatus run_in_foreground(const ProcessSpec& spec, Console* console);

// The full path of a program on PATH (path_env; null: a default path), or "". A name with
// a "/" is taken as it is, when it is an executable file.
std::string find_on_path(const std::string& name, const char* path_env);

}  // namespace platform
