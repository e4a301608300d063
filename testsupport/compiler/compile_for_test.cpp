// Test support (the implementation of compile_for_test.h, in the compiler's test-only
// library): one compile of a source text in a fresh temporary folder, with the
// installation's own key.dat, tavcomp.dat and davo.msg, so that tests see exactly what a
// user of the real tables would see. The report and the screen notices land in strings.
#include "testsupport/compiler/compile_for_test.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "compiler/tables.h"
#include "testsupport/compiler/core_test_fixture.h"

namespace compiler {

namespace testing {

std::filesystem::path fresh_folder(const std::string& prefix) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             (prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testing

namespace {

void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

}  // namespace

TestCompile compile_for_test(const std::string& source,
                             const std::map<std::string, std::string>& files) {
  const std::filesystem::path dir = testing::fresh_folder("davo-compile-");
  write_file(dir / "PROG.r", source);
  for (const auto& [name, text] : files) write_file(dir / name, text);

  platform::Files fs(dir, testing::data_folder());
  testing::RecordingHost host;
  CompileRequest request;
  request.files = &fs;
  request.source_name = "PROG.r";
  request.messages = read_messages(fs);
  request.host = &host;

  TestCompile result;
  result.outcome = run_compile(request);
  for (const std::string& line : host.lines) result.report += line + "\n";
  result.screen = host.screen;
  if (result.outcome.kind == CompileOutcome::Written) {
    std::ifstream in(dir / result.outcome.bas_name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.basic = text.str();
  }
  if (std::filesystem::exists(dir / "PROG.MAP")) {
    std::ifstream in(dir / "PROG.MAP", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.line_map = text.str();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return result;
}

}  // namespace compiler
