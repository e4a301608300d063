// End to end: every sample program in examples/ is compiled with davoc and run in the BASIC
// interpreter through VEXOR's batch form, fed NAME.in, and what it prints must be exactly
// NAME.out.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = DAVO_SOURCE_DIR "/examples";
const fs::path kDavoc = fs::path(DAVO_BINARY_DIR) / "bin" / "davoc";
const fs::path kVexor = fs::path(DAVO_BINARY_DIR) / "bin" / "VEXOR";
constexpr int kRunSeconds = 60;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::string find_in_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path candidate = fs::path(dir) / program;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

struct RunResult {
  int status = -1;  // exit status, or -1 when killed or not started
  std::string out;
};

// Runs argv in the folder cwd with stdin from the file `input` (or /dev/null) and the
// environment additions env; stdout is captured, stderr goes to stderr.txt in cwd. A run
// that outlives `seconds` is killed.
RunResult run(const std::vector<std::string>& argv, const fs::path& cwd, const fs::path& input,
              const std::vector<std::string>& env, int seconds) {
  RunResult r;
  const fs::path out_file = cwd / "stdout.txt";
  pid_t pid = fork();
  if (pid < 0) return r;
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(126);
    int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open((cwd / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setpgid(0, 0);
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int wstatus = 0;
  while (true) {
    pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      r.out = read_file(out_file);
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = read_file(out_file);
  return r;
}

std::string without_cr(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}

std::vector<std::string> example_names() {
  std::vector<std::string> names;
  if (!fs::is_directory(kExamples)) return names;
  for (const auto& e : fs::directory_iterator(kExamples))
    if (e.path().extension() == ".r") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh folder holding the example's source and every include file of examples/.
fs::path prepare_folder(const std::string& name) {
  std::string templ = (fs::temp_directory_path() / ("davo-example-" + name + "-XXXXXX")).string();
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) return {};
  fs::path dir(buf.data());
  for (const auto& e : fs::directory_iterator(kExamples))
    if (e.path().extension() == ".inc" || e.path().stem() == name)
      fs::copy_file(e.path(), dir / e.path().filename());
  fs::create_directories(dir / "xdg");
  return dir;
}

class Examples : public ::testing::TestWithParam<std::string> {};

TEST_P(Examples, CompilesAndPrintsItsExpectedOutput) {
  const std::string name = GetParam();
  if (find_in_path("pcbasic").empty()) GTEST_SKIP() << "pcbasic is not installed";
  // The build makes both before this test (tests/CMakeLists.txt).
  ASSERT_TRUE(fs::exists(kDavoc)) << kDavoc;
  ASSERT_TRUE(fs::exists(kVexor)) << kVexor;
  const fs::path expected_file = kExamples / (name + ".out");
  ASSERT_TRUE(fs::exists(expected_file)) << "no " << expected_file;

  const fs::path dir = prepare_folder(name);
  ASSERT_FALSE(dir.empty());
  // A sample that names another one's program ("STORIA2.BAS") chains to it: that one is
  // compiled into the folder too.
  std::vector<std::string> programs = {name};
  const std::string source = read_file(kExamples / (name + ".r"));
  for (const auto& other : example_names()) {
    std::string upper = other;
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (other != name && source.find(upper + ".BAS") != std::string::npos) {
      fs::copy_file(kExamples / (other + ".r"), dir / (other + ".r"));
      programs.push_back(other);
    }
  }
  for (const auto& p : programs) {
    RunResult compiled =
        run({kDavoc.string(), "-o", p + ".BAS", p + ".r"}, dir, {}, {}, kRunSeconds);
    ASSERT_EQ(compiled.status, 0) << p << "\n" << compiled.out << read_file(dir / "stderr.txt");
    ASSERT_TRUE(fs::exists(dir / (p + ".BAS"))) << p;
  }

  const std::string input = read_file(kExamples / (name + ".in"));
  const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + (dir / "xdg").string(),
                                        "XDG_DATA_HOME=" + (dir / "xdg").string()};
  // The options the shell gives every program it runs.
  write_file(dir / "input.txt", input);
  const RunResult ran = run({kVexor.string(), "--batch", name, "/F:10", "/S:1024", "/D"}, dir,
                            dir / "input.txt", env, kRunSeconds);
  EXPECT_EQ(without_cr(ran.out), without_cr(read_file(expected_file)))
      << "folder kept for inspection: " << dir;
  if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(All, Examples, ::testing::ValuesIn(example_names()),
                         [](const auto& info) { return info.param; });

// The samples are meant to show the whole language: this guards against an edit that
// drops the last program using one of its statement kinds or directives.
TEST(ExamplesCoverage, TogetherTheyUseEveryStatementKindAndDirective) {
  std::string all;
  const std::vector<std::string> names = example_names();
  EXPECT_GE(names.size(), 12u);
  for (const auto& n : names) {
    EXPECT_TRUE(fs::exists(kExamples / (n + ".in"))) << n;
    EXPECT_TRUE(fs::exists(kExamples / (n + ".out"))) << n;
    all += read_file(kExamples / (n + ".r")) + "\n";
  }
  for (const auto& e : fs::directory_iterator(kExamples))
    if (e.path().extension() == ".inc") all += read_file(e.path()) + "\n";
  const std::vector<std::string> needed = {
      "PROCEDURE ", "->", "[]->", "(F(X)", "\nFORWARD", "\nEXCEPTION", "END EXCEPTION",
      "FUNCTION ", "CONST ", "DIM ", " DO\n", "WHILE ", "END WHILE", "REPEAT", "UNTIL ",
      "EXIT\n", "EXIT IF ", "ELSE", "END IF", "CASE ", "OTHERWISE", "END ->", "PRINT(",
      "PRINT\n", "?(", "USING(", "INPUT(", "GET(", "READ(", "DATA(", "RESTORE",
      "OPEN(\"O\"", "OPEN(\"A\"", "OPEN(\"I\"", "OPEN(\"R\"", "FIELD(", "SEEK(", "CLOSE(",
      "EOF(", "SWAP(", "PAUSE(", "RANDOMIZE(", "STEP -", "!$INCLUDE=", "!$DOUBLE",
      "!$KEY", "!$BASE 1", "!$VEXOR=", "CHAIN("};
  for (const auto& form : needed) EXPECT_NE(all.find(form), std::string::npos) << form;
}

}  // namespace
