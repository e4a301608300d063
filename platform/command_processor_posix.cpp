// Command lines to argument vectors, and posix_spawn around them. No shell ever sees a
// typed name: an editor variable with several words is split into argv words here.
#include "platform/command_processor_posix.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/basic_error.h"
#include "platform/cp437.h"
#include "platform/files.h"

extern char** environ;

namespace platform {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> split_blanks(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool is_executable(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// NAME in dir, case-blind (DOS names are), or "".
std::string find_in_dir(const fs::path& dir, const std::string& name) {
  if (dir.empty()) return "";
  if (is_executable(dir / name)) return (dir / name).string();
  std::error_code ec;
  std::string want = lower(name);
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (lower(it->path().filename().string()) == want && is_executable(it->path()))
      return it->path().string();
  return "";
}

const char* kSiblings[] = {"DAVO2HLP", "DAVO2CFG", "VEXOR"};
const char* kSiblingBuildDirs[] = {"help", "config", "vexor", "shell"};
const char* kEditorWords[] = {"edit", "edlin", "pagedt"};

}  // namespace

std::string find_on_path(const std::string& name, const char* path_env) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return is_executable(name) ? name : "";
  std::string path = path_env ? path_env : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t end = path.find(':', start);
    std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (dir.empty()) dir.assign(1, '.');  // not = ".": GCC 12 warns falsely there (-Wrestrict)
    fs::path p = fs::path(dir) / name;
    if (is_executable(p)) return p.string();
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

Command parse_command(const std::string& line, const fs::path& exe_dir, const EnvLookup& env) {
  Command c;
  std::string text = trim(line);
  auto words = split_blanks(text);
  if (words.empty()) {
    const char* shell = env("SHELL");
    c.argv = {shell && *shell ? shell : "/bin/sh"};
    return c;
  }
  std::string verb = lower(words[0]);

  if (verb == "dir") {
    c.kind = Command::Kind::Dir;
    bool pattern_set = false;
    for (size_t i = 1; i < words.size(); ++i) {
      std::string w = words[i];
      if (w == ">" || w == ">>") {
        c.append = w == ">>";
        if (i + 1 < words.size()) c.output = words[++i];
      } else if (w.rfind(">>", 0) == 0) {
        c.append = true;
        c.output = w.substr(2);
      } else if (w[0] == '>') {
        c.output = w.substr(1);
      } else if (lower(w) == "/w") {
        c.wide = true;
      } else if (w[0] == '/' && w.size() == 2 && std::isalpha(uint8_t(w[1]))) {
        // other DOS switches (/p, /b ...) mean nothing here
      } else if (!pattern_set) {
        c.pattern = w;
        pattern_set = true;
      }
    }
    return c;
  }

  for (const char* e : kEditorWords) {
    if (verb != e) continue;
    std::vector<std::string> editor;
    for (const char* var : {"DAVO_EDITOR", "VISUAL", "EDITOR"}) {
      const char* v = env(var);
      if (v && *v) {
        editor = split_blanks(v);
        if (!editor.empty()) break;
      }
    }
    if (editor.empty()) {
      std::string nano = find_on_path("nano", env("PATH"));
      editor = {nano.empty() ? "vi" : nano};
    }
    c.argv = editor;
    std::string file = trim(text.substr(words[0].size()));
    if (!file.empty()) c.argv.push_back(cp437_to_utf8(file));
    return c;
  }

  std::vector<std::string> argv;
  for (auto& w : words) argv.push_back(cp437_to_utf8(w));
  for (const char* s : kSiblings) {
    if (verb != lower(s)) continue;
    c.sibling = true;
    std::string found = find_in_dir(exe_dir, s);
    for (const char* sub : kSiblingBuildDirs) {
      if (!found.empty() || exe_dir.empty()) break;
      found = find_in_dir(exe_dir.parent_path() / sub, s);
    }
    argv[0] = found.empty() ? s : found;
    c.argv = argv;
    return c;
  }
  c.argv = argv;
  return c;
}

PosixCommandProcessor::PosixCommandProcessor(Platform& p, fs::path exe_dir)
    : p_(p), exe_dir_(std::move(exe_dir)) {}

int PosixCommandProcessor::run(const std::string& command_line) {
  Command c = parse_command(command_line, exe_dir_, [](const char* n) { return std::getenv(n); });
  return c.kind == Command::Kind::Dir ? run_dir(c) : spawn(c);
}

int PosixCommandProcessor::run_dir(const Command& c) {
  auto lines = directory_listing(*p_.files, c.pattern, c.wide);
  if (c.output.empty()) {
    for (auto& l : lines) p_.screen.print_line(l);
    return 0;
  }
  std::string text;
  if (c.append && p_.files->exists(c.output)) text = p_.files->read_all(c.output);
  for (auto& l : lines) text += l + "\r\n";
  p_.files->write_all(c.output, text, Encoding::Utf8);
  return 0;
}

int PosixCommandProcessor::spawn(const Command& c) {
  // Resolve argv[0] first: a program that is not there never costs a suspend.
  std::string prog = c.argv[0];
  std::string path = find_on_path(prog, std::getenv("PATH"));
  if (path.empty()) {
    p_.screen.print_line(kBadCommand);
    p_.present();
    return 127;
  }

  std::string image_file;
  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DAVO_SCREEN=", 12) != 0) env_strings.push_back(*e);
  if (c.sibling) {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/davo-screen-XXXXXX";
    int fd = mkstemp(tmpl.data());
    if (fd >= 0) {
      std::string img = p_.screen.save_image();
      bool ok = ::write(fd, img.data(), img.size()) == ssize_t(img.size());
      ::close(fd);
      if (ok) {
        image_file = tmpl;
        env_strings.push_back(std::string(kScreenHandoverVar) + "=" + image_file);
      } else {
        ::unlink(tmpl.c_str());
      }
    }
  }
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = c.argv;
  args[0] = path;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addchdir_np(&fa, p_.files->cwd().c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &empty);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  struct sigaction ignore {}, old_int {}, old_quit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  p_.console->suspend();
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, path.c_str(), &fa, &attr, argv.data(), envp.data());
  int status = 0;
  if (rc == 0)
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  p_.console->resume();
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (!image_file.empty()) ::unlink(image_file.c_str());
  if (rc != 0) {
    p_.screen.print_line(kBadCommand);
    p_.present();
    return 127;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

bool load_handed_screen(Screen& screen) {
  const char* name = std::getenv(kScreenHandoverVar);
  if (!name || !*name) return false;
  std::string file = name;
  unsetenv(kScreenHandoverVar);
  std::string img;
  try {
    img = read_file_bytes(file, kMaxScreenImage);  // never a FIFO, a device or a huge file
  } catch (const BasicError&) {
    return false;
  }
  if (img.size() < 7 || uint8_t(img[0]) != 0xFD) return false;
  size_t length = uint8_t(img[5]) | uint8_t(img[6]) << 8;
  int lines = int(length / (2 * kColumns));
  if (lines == 43 || lines == 50 || lines == 25) screen.set_width(kColumns, lines);
  try {
    screen.load_image(img);
  } catch (const BasicError&) {
    return false;
  }
  return true;
}

fs::path executable_dir(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.parent_path();
  if (argv0 && std::strchr(argv0, '/')) return fs::absolute(argv0, ec).parent_path();
  if (argv0) {
    std::string p = find_on_path(argv0, std::getenv("PATH"));
    if (!p.empty()) return fs::path(p).parent_path();
  }
  return fs::current_path(ec);
}

}  // namespace platform
