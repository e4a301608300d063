// Test support for the loop and control-statement translators: a compiler state with a
// recording report channel, loaded with statements as the driver would hand them over,
// walked through the structure translators only (other statements stay as written), and
// the compile errors read back from the report lines. Also runs a generated program in the
// BASIC interpreter, which is what shows the jumps to be right.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/compiler_state.h"
#include "compiler/control.h"
#include "compiler/for_loops.h"
#include "testsupport/compiler/compile_for_test.h"
#include "testsupport/compiler/core_test_fixture.h"

extern char** environ;

namespace compiler::loop_testing {

struct ReportedError {
  int statement = 0;
  int number = 0;
  int column = 0;
  bool operator==(const ReportedError&) const = default;
};

using Errors = std::vector<ReportedError>;

inline std::ostream& operator<<(std::ostream& os, const ReportedError& e) {
  return os << "{statement " << e.statement << ", error " << e.number << ", column "
            << e.column << "}";
}

class StructureTest : public ::testing::Test {
 protected:
  StructureTest() { reset(); }

  // A fresh compile, for tables of cases run in one test.
  void reset() {
    s = CompilerState{};
    host.lines.clear();
    s.host = &host;
    // Message k reads "M<k>", so the third report line tells the error number (k - 7).
    for (int k = 0; k < kMessages; ++k) s.messages[k] = "M" + std::to_string(k);
  }

  // Statements 1..n; an entry of "" is a filler ":" so that indexes match the examples.
  void load(const std::vector<std::string>& statements, int first = 1) {
    for (int k = 1; k < first; ++k) s.src[k] = ":";
    int k = first;
    for (const std::string& st : statements) s.src[k++] = st;
    s.n = k - 1;
  }

  // The dispatch order of the driver, restricted to the statements translated here.
  void translate(int i) {
    s.i = i;
    s.reports_this_statement = 0;
    const std::string t = s.src[i];
    if (t == "END ->") translate_case_label_end(s);
    else if (t.ends_with("->")) translate_case_label(s);
    else if (t.starts_with("CASE ")) translate_case(s);
    else if (t == "END CASE") translate_end_case(s);
    else if (t == "OTHERWISE") translate_otherwise(s);
    else if (t.starts_with("WHILE ")) translate_while(s);
    else if (t == "END WHILE") translate_end_while(s);
    else if (t == "REPEAT") translate_repeat(s);
    else if (t.starts_with("UNTIL ")) translate_until(s);
    else if (t.starts_with("IF ")) translate_if(s);
    else if (t == "THEN") translate_then(s);
    else if (t == "ELSE") translate_else(s);
    else if (t == "END IF") translate_end_if(s);
    else if (t == "EXIT" || t.starts_with("EXIT ")) translate_exit(s);
    else if (t.starts_with("FOR ") && t.ends_with(" DO")) translate_for_list(s);
    else if (t.starts_with("FOR ")) translate_for(s);
    else if (t == "END FOR") translate_end_for(s);
  }

  void run() {
    for (int i = 1; i <= s.n; ++i) {
      s.reported = s.src[i];
      translate(i);
    }
  }

  // The errors on the report channel, from their three-line reports.
  std::vector<ReportedError> errors() const {
    std::vector<ReportedError> out;
    for (size_t k = 0; k + 2 < host.lines.size(); k += 3) {
      ReportedError e;
      const std::string& first = host.lines[k];
      e.statement = std::stoi(first);
      const std::string digits = std::to_string(e.statement);
      const size_t caret = host.lines[k + 1].find('^');
      e.column = static_cast<int>(caret) - static_cast<int>(digits.size()) - 1;
      const std::string& message = host.lines[k + 2];
      e.number = std::stoi(message.substr(1)) - 7;
      out.push_back(e);
    }
    return out;
  }

  std::vector<int> error_numbers() const {
    std::vector<int> out;
    for (const ReportedError& e : errors()) out.push_back(e.number);
    return out;
  }

  const std::string& text(int k) const { return s.src[k]; }

  testing::RecordingHost host;
  CompilerState s;
};

// Whether the interpreter is installed (the run-time checks are skipped without it).
inline bool interpreter_available() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/pcbasic").c_str(), X_OK) == 0) return true;
  return false;
}

// Runs a generated program (its .BAS bytes) in the interpreter without a terminal and gives
// back what it printed, line ends as "\n"; `input` holds the answers to INPUT, one a line.
// Every run has its own folder, also for the interpreter's settings, and runs in it, so that
// the files a program makes go there and are removed with it.
inline std::optional<std::string> run_in_interpreter(const std::string& bas,
                                                     const std::vector<std::string>& input = {}) {
  namespace fs = std::filesystem;
  const fs::path dir = testing::fresh_folder("davo-loops-");
  fs::create_directories(dir / "xdg");
  { std::ofstream(dir / "PROG.BAS", std::ios::binary) << bas; }
  {
    std::ofstream in(dir / "INPUT.TXT", std::ios::binary);
    for (const std::string& line : input) in << line << "\r\n";
  }
  const std::string prog = (dir / "PROG.BAS").string();
  const std::string input_arg = "-i=" + (dir / "INPUT.TXT").string();
  const std::string out = (dir / "out.txt").string();
  std::vector<std::string> args{"timeout", "60", "pcbasic", prog, "-n", "-q", "--state=/dev/null",
                                input_arg, "-o=STDOUT"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    const std::string v(*e);
    if (v.rfind("XDG_CONFIG_HOME=", 0) != 0 && v.rfind("XDG_DATA_HOME=", 0) != 0) env_text.push_back(v);
  }
  env_text.push_back("XDG_CONFIG_HOME=" + (dir / "xdg").string());
  env_text.push_back("XDG_DATA_HOME=" + (dir / "xdg").string());
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  std::optional<std::string> result;
  int status = 0;
  if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
      WEXITSTATUS(status) == 0) {
    std::ifstream in(out, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string clean;
    for (char c : text)
      if (c != '\r') clean += c;
    result = clean;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return result;
}

// What a DAVO program (its source text) prints when it is compiled and run in the
// interpreter; the compile report instead when no program is written.
inline std::string compile_and_run(const std::string& source,
                                   const std::vector<std::string>& input = {}) {
  const TestCompile r = compile_for_test(source);
  if (r.outcome.kind != CompileOutcome::Written) return "no program written:\n" + r.report;
  return run_in_interpreter(r.basic, input).value_or("<the interpreter gave nothing back>");
}

}  // namespace compiler::loop_testing
