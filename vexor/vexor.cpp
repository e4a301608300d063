// The launcher proper: option mapping, program lookup, and the two ways to run the
// interpreter. The interpreter is started with an argument vector (the platform's process
// unit); in batch mode its output comes through a pipe watched with a deadline.
#include "vexor/vexor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/process.h"
#include "platform/signal_pipe.h"
#include "platform/stdio_terminal.h"
#include "platform/text.h"
#include "vexor/pty_relay.h"
#include "vexor/runtime_error.h"

namespace vexor {
namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "Usage: VEXOR NAME [/F:n] [/S:n] [/D] [--wait | --no-wait] [--timeout=SECONDS]\n"
    "       VEXOR --batch NAME [/F:n] [/S:n] [/D] [--timeout=SECONDS] < typed-input\n"
    "  --timeout=SECONDS  end the run, the interpreter with all that it started, after\n"
    "                     SECONDS (0 = never; default 60 with --batch, none at the terminal)\n"
    "  --no-wait          at the terminal, return at the program's end without waiting\n"
    "                     for a key on its last screen\n"
    "Exit status: the interpreter's; 1 program not found, 2 bad options, 124 timeout,\n"
    "127 interpreter not installed, 128+n when ended by signal n (129: terminal closed).\n";
// Between TERM and KILL when a run is ended early.
constexpr std::chrono::milliseconds kStopGrace{500};
// On the bottom row of the last screen, until a key is pressed.
constexpr const char* kEndHint = "Programma terminato: premere un tasto per continuare";

int number_after_colon(const std::string& w) {
  std::string digits = w.substr(3);
  if (digits.empty() || digits.size() > 5 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument("VEXOR: bad option " + w);
  return std::stoi(digits);
}

void wait_for_enter() {
  std::fputs("Premere Invio / Press Enter\n", stderr);
  for (int c; (c = std::getchar()) != EOF && c != '\n';) {
  }
}

// What the interpreter is given as the program: the name in the current folder ("./" in
// front of one that begins with "-" or "+", which the interpreter would take for an
// option), else the full path.
std::string program_argument(const fs::path& program) {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (!ec && program.parent_path() == cwd) {
    const std::string name = program.filename().string();
    return name[0] == '-' || name[0] == '+' ? "./" + name : name;
  }
  return program.string();
}

// The run's temporary folder ($TMPDIR/vexor-XXXXXX; empty path when it cannot be made),
// removed with all that is in it however the run ends.
struct RunFolder {
  fs::path path;
  RunFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexor-XXXXXX";
    if (mkdtemp(tmpl.data())) path = tmpl;
  }
  ~RunFolder() {
    std::error_code e;
    if (!path.empty()) fs::remove_all(path, e);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
};

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
  Options o;
  bool timeout_set = false;
  for (const auto& w : args) {
    std::string l = platform::lower(w);
    if (l == "--batch") {
      o.batch = true;
    } else if (l == "--wait") {
      o.wait = true;
    } else if (l == "--no-wait") {
      o.wait = false;
    } else if (l.rfind("--timeout=", 0) == 0) {
      char* end = nullptr;
      o.timeout = std::strtod(w.c_str() + 10, &end);
      if (end == w.c_str() + 10 || *end || o.timeout < 0)
        throw std::invalid_argument("VEXOR: bad option " + w);
      timeout_set = true;
    } else if (l.rfind("/f:", 0) == 0) {
      o.max_files = number_after_colon(w);
    } else if (l.rfind("/s:", 0) == 0) {
      o.max_reclen = number_after_colon(w);
    } else if (l == "/d") {
      o.double_precision = true;
    } else if (!l.empty() && (l[0] == '/' || l[0] == '-')) {
      throw std::invalid_argument("VEXOR: bad option " + w);
    } else if (o.name.empty()) {
      o.name = w;
    } else {
      throw std::invalid_argument("VEXOR: one program at a time: " + w);
    }
  }
  if (o.name.empty()) throw std::invalid_argument("VEXOR: no program named");
  if (!timeout_set && !o.batch) o.timeout = 0;
  return o;
}

std::vector<std::string> interpreter_options(const Options& o) {
  std::vector<std::string> v = {"-q", "--state=/dev/null", "--sound=false"};
  if (o.max_files >= 0) v.push_back("--max-files=" + std::to_string(o.max_files));
  if (o.max_reclen >= 0) v.push_back("--max-reclen=" + std::to_string(o.max_reclen));
  if (o.double_precision) v.push_back("--double");
  return v;
}

fs::path find_program(const fs::path& cwd, const std::string& name) {
  if (name.empty()) return {};
  auto look = [&cwd](const std::string& n) -> fs::path {
    fs::path p = fs::path(n).is_absolute() ? fs::path(n) : cwd / n;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
    std::string want = platform::lower(p.filename().string());
    for (auto it = fs::directory_iterator(p.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      std::error_code ec2;
      if (platform::lower(it->path().filename().string()) == want && it->is_regular_file(ec2)) return it->path();
    }
    return {};
  };
  fs::path p = look(name);
  if (p.empty() && fs::path(name).filename().string().find('.') == std::string::npos)
    p = look(name + ".BAS");
  return p;
}

std::string keys_from_text(const std::string& text) {
  // Text that is not UTF-8 is taken as code page 437 and brought to UTF-8 first: the
  // interpreter reads the key string as UTF-8 and types the code page 437 codes.
  std::string cp = platform::utf8_to_cp437(text);
  std::string out;
  for (size_t i = 0; i < cp.size(); ++i) {
    auto c = uint8_t(cp[i]);
    if (c == '\r') {
      out += "\\r";
      if (i + 1 < cp.size() && cp[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\\r";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += platform::cp437_to_utf8(std::string(1, char(c)));
    }
  }
  return out;
}

std::string unix_line_ends(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::vector<std::string> interpreter_command() {
  const char* env = std::getenv("DAVO_PCBASIC");
  std::vector<std::string> words;
  if (env && *env) {
    std::istringstream in(env);
    for (std::string w; in >> w;) words.push_back(w);
  } else {
    words.push_back("pcbasic");
  }
  if (words.empty()) return {};
  std::string found = platform::find_on_path(words[0], std::getenv("PATH"));
  if (found.empty()) return {};
  words[0] = found;
  return words;
}

int run_terminal(const Options& o) {
  std::error_code ec;
  fs::path program = find_program(fs::current_path(ec), o.name);
  if (program.empty()) {
    std::fprintf(stderr, "VEXOR: file not found: %s\n", o.name.c_str());
    wait_for_enter();
    return kExitNotFound;
  }
  auto cmd = interpreter_command();
  if (cmd.empty()) {
    std::fputs("VEXOR: the BASIC interpreter pcbasic is not installed "
               "(Debian package python3-pcbasic: apt-get install python3-pcbasic).\n", stderr);
    wait_for_enter();
    return kExitNoInterpreter;
  }
  // The interpreter's scratch folder, which it leaves behind when it is killed, and the
  // hand-over of a run-time error, inside a folder of ours that goes in any case.
  RunFolder folder;
  const ErrorCapture capture(program, o.max_files == 0 ? fs::path() : folder.path);
  std::vector<std::string> argv = cmd;
  argv.push_back(capture.program_argument(program_argument(program)));
  argv.insert(argv.end(), {"-t", "--border=0"});
  for (auto& s : interpreter_options(o)) argv.push_back(s);
  for (auto& s : capture.interpreter_options()) argv.push_back(s);
  const char* w = std::getenv("DAVO_VEXOR_WAIT");
  RelayOptions relay;
  relay.wait_at_end = o.wait;
  if (w && *w) relay.wait_at_end = std::strcmp(w, "0") != 0;
  relay.hint = kEndHint;
  relay.timeout = o.timeout;
  // Under the program's own "[ Runtime error # n]", on its last screen: what it means, at
  // the DAVO line.
  relay.epilogue = [&capture] {
    auto error = capture.result();
    return error ? explanation_text(*error, false) : std::string();
  };

  platform::ProcessSpec spec;
  spec.argv = argv;
  if (!folder.path.empty()) {
    std::error_code ec2;
    fs::create_directories(folder.path / "tmp", ec2);
    spec.env_set = {"TMPDIR=" + (folder.path / "tmp").string()};
  }
  RelayResult result = relay_run(spec, relay);
  if (!result.status.started()) {
    std::fprintf(stderr, "VEXOR: cannot start %s: %s\n", argv[0].c_str(),
                 std::strerror(result.status.start_error));
    return kExitNoInterpreter;
  }
  if (result.timed_out)
    std::fprintf(stderr, "VEXOR: %s stopped after %g s\n", o.name.c_str(), o.timeout);
  return result.exit_code();
}

int run_batch(const Options& o, const std::string& input, std::string& output,
              std::string* explanation) {
  std::error_code ec;
  fs::path program = find_program(fs::current_path(ec), o.name);
  if (program.empty()) {
    std::fprintf(stderr, "VEXOR: file not found: %s\n", o.name.c_str());
    return kExitNotFound;
  }
  auto cmd = interpreter_command();
  if (cmd.empty()) {
    std::fputs("VEXOR: the BASIC interpreter pcbasic is not installed "
               "(Debian package python3-pcbasic: apt-get install python3-pcbasic).\n", stderr);
    return kExitNoInterpreter;
  }
  RunFolder folder;
  if (folder.path.empty()) {
    std::perror("VEXOR: temporary folder");
    return kExitUsage;
  }
  const fs::path& work = folder.path;
  fs::create_directories(work / "config", ec);
  fs::create_directories(work / "data", ec);
  // The interpreter's own scratch folder too, which it leaves behind when it is killed.
  fs::create_directories(work / "tmp", ec);

  std::string keys = keys_from_text(input);
  fs::path input_file = work / "input.txt";
  {
    std::ofstream in(input_file, std::ios::binary);
    if (keys.size() > kMaxKeyBytes) {
      // Too long for one argument: INPUT and LINE INPUT still read it from the -i file,
      // whose answers end with CR and are code page 437 bytes.
      std::string cp = platform::utf8_to_cp437(input);
      for (size_t i = 0; i < cp.size(); ++i) {
        if (cp[i] == '\r' && i + 1 < cp.size() && cp[i + 1] == '\n') continue;
        in << (cp[i] == '\n' ? '\r' : cp[i]);
      }
      keys.clear();
    }
  }
  const ErrorCapture capture(program, o.max_files == 0 ? fs::path() : work);
  std::vector<std::string> argv = cmd;
  argv.push_back(capture.program_argument(program_argument(program)));
  argv.insert(argv.end(), {"-n", "-o=STDOUT", "-i=" + input_file.string()});
  if (!keys.empty()) argv.push_back("-k=" + keys);
  for (auto& s : interpreter_options(o)) argv.push_back(s);
  for (auto& s : capture.interpreter_options()) argv.push_back(s);
  platform::ProcessSpec spec;
  spec.argv = argv;
  spec.env_set = {"XDG_CONFIG_HOME=" + (work / "config").string(),
                  "XDG_DATA_HOME=" + (work / "data").string(), "TMPDIR=" + (work / "tmp").string()};
  spec.stdin_fd = platform::kNullDevice;
  // A group of its own: at the timeout the interpreter goes with whatever it started.
  spec.own_group = true;

  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) != 0) {
    std::perror("VEXOR: pipe");
    return kExitUsage;
  }
  spec.stdout_fd = pipefd[1];
  // Caught from before the start: a TERM, INT or HUP (a grading script's timeout, a
  // Ctrl-C, a closed terminal) ends the interpreter's whole group and removes the folder.
  platform::SignalPipe signals({SIGTERM, SIGINT, SIGHUP, SIGQUIT});
  platform::Process interpreter;
  int rc = interpreter.start(spec);
  ::close(pipefd[1]);
  if (rc != 0) {
    ::close(pipefd[0]);
    std::fprintf(stderr, "VEXOR: cannot start %s: %s\n", argv[0].c_str(), std::strerror(rc));
    return kExitNoInterpreter;
  }
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(long(o.timeout * 1000));
  bool timed_out = false;
  int stopped_by = 0;
  std::string raw;
  while (stopped_by == 0) {
    int wait_ms = -1;
    if (o.timeout > 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        timed_out = true;
        break;
      }
      wait_ms = int(left);
    }
    struct pollfd p[2] = {{pipefd[0], POLLIN, 0}, {signals.fd(), POLLIN, 0}};
    int n = poll(p, 2, wait_ms);
    for (int s : signals.take()) stopped_by = s;
    if (stopped_by != 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !p[0].revents) continue;
    char buf[8192];
    ssize_t got = ::read(pipefd[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    raw.append(buf, size_t(got));
  }
  ::close(pipefd[0]);
  platform::ExitStatus status =
      timed_out || stopped_by != 0 ? interpreter.stop(kStopGrace) : interpreter.wait();
  interpreter.end_leftovers();
  output += unix_line_ends(raw);
  if (timed_out) {
    std::fprintf(stderr, "VEXOR: %s stopped after %g s\n", o.name.c_str(), o.timeout);
    return kExitTimeout;
  }
  if (stopped_by != 0) return 128 + stopped_by;
  if (auto error = capture.result()) {
    if (explanation != nullptr)
      *explanation += explanation_text(*error, true);
    else
      std::fputs(explanation_text(*error, true).c_str(), stderr);
  }
  return status.value();
}

int vexor_main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (auto& a : args)
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  Options o;
  try {
    o = parse_options(args);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "%s\n%s", e.what(), kUsage);
    return kExitUsage;
  }
  if (o.batch) {
    std::ostringstream in;
    in << std::cin.rdbuf();
    std::string out, explanation;
    int rc = run_batch(o, in.str(), out, &explanation);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    // After the program's output, under its "[ Runtime error # n]" when both go to one place.
    std::fputs(explanation.c_str(), stderr);
    return rc;
  }
  if (!platform::stdio_is_terminal()) {
    std::fprintf(stderr, "VEXOR: no terminal here: use VEXOR --batch\n");
    return kExitUsage;
  }
  return run_terminal(o);
}

}  // namespace vexor
