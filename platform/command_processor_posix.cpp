// Command lines to argument vectors, started through the process unit. No shell ever sees
// a typed name: an editor variable with several words is split into argv words here.
#include "platform/command_processor_posix.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/basic_error.h"
#include "platform/cp437.h"
#include "platform/editor_command.h"
#include "platform/files.h"
#include "platform/signal_cleanup.h"
#include "platform/text.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> split_blanks(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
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
const char* kEditorWords[] = {"edit", "edlin", "pagedt"};

// The siblings take DOS switches ("/F:10"); a word of theirs that begins with "-" or "+"
// can only be a name (a program "-x.bas" for VEXOR), and "./" keeps it one.
std::string not_an_option(const std::string& word) {
  return !word.empty() && (word[0] == '-' || word[0] == '+') ? "./" + word : word;
}

}  // namespace

Command parse_command(const std::string& line, const fs::path& exe_dir, const EnvLookup& env,
                      const fs::path& data_dir) {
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
    std::string file = trim(text.substr(words[0].size()));
    c.argv = editor_command(editor, cp437_to_utf8(file), data_dir, env("PATH"));
    return c;
  }

  std::vector<std::string> argv;
  for (auto& w : words) argv.push_back(cp437_to_utf8(w));
  for (const char* s : kSiblings) {
    if (verb != lower(s)) continue;
    c.sibling = true;
    std::string found = find_in_dir(exe_dir, s);
    argv[0] = found.empty() ? s : found;
    for (size_t i = 1; i < argv.size(); ++i) argv[i] = not_an_option(argv[i]);
    c.argv = argv;
    return c;
  }
  c.argv = argv;
  return c;
}

PosixCommandProcessor::PosixCommandProcessor(Platform& p, fs::path exe_dir)
    : p_(p), exe_dir_(std::move(exe_dir)) {}

int PosixCommandProcessor::run(const std::string& command_line) {
  Command c = parse_command(command_line, exe_dir_, [](const char* n) { return std::getenv(n); },
                            p_.files->data_dir());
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
  std::string path = find_on_path(c.argv[0], std::getenv("PATH"));
  if (path.empty()) {
    p_.screen.print_line(kBadCommand);
    p_.present();
    return 127;
  }
  ProcessSpec spec;
  spec.argv = c.argv;
  spec.argv[0] = path;
  spec.cwd = p_.files->cwd();
  spec.env_unset = {kScreenHandoverVar};
  // The child gets the terminal's foreground group of its own: a signal that ends this
  // program is passed on to it and all it started (signal_cleanup.h).
  spec.terminal_group = true;
  std::string image_file;
  std::optional<ScratchOnSignal> image_on_signal;
  if (c.sibling) {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/davo-screen-XXXXXX";
    int fd = -1;
    {
      const TerminationSignalsHeld held;  // none between the image's making and its entry
      fd = mkstemp(tmpl.data());
      if (fd >= 0) image_on_signal.emplace(tmpl);
    }
    if (fd >= 0) {
      std::string img = p_.screen.save_image();
      bool ok = ::write(fd, img.data(), img.size()) == ssize_t(img.size());
      ::close(fd);
      if (ok) {
        image_file = tmpl;
        spec.env_set = {std::string(kScreenHandoverVar) + "=" + image_file};
      } else {
        ::unlink(tmpl.c_str());
      }
    }
  }
  // The program starts on the screen as the caller left it (a run's banner, the cleared
  // screen before dos): the console leaves the last one presented on the terminal.
  if (p_.console) p_.present();
  ExitStatus status = run_in_foreground(spec, p_.console);
  if (!image_file.empty()) ::unlink(image_file.c_str());
  if (!status.started()) {
    p_.screen.print_line(kBadCommand);
    p_.present();
    return 127;
  }
  return status.value();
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

}  // namespace platform
