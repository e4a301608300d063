// Test support (the implementation of compile_for_test.h; named so that the library, not
// a test binary, holds it): one compile of a source text in a fresh temporary folder, with the
// installation's own key.dat, tavcomp.dat and davo.msg, so that tests see exactly what a
// user of the real tables would see. The report and the screen notices land in strings.
#include "compiler/compile_for_test.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "compiler/tables.h"

namespace compiler {

namespace {

class StringHost : public CompileHost {
 public:
  void report_line(const std::string& line) override { report += line + "\n"; }
  void screen_text(const std::string& text, bool line_end) override {
    screen += text;
    if (line_end) screen += "\n";
  }
  std::string report, screen;
};

std::filesystem::path fresh_folder() {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("davo-compile-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

}  // namespace

TestCompile compile_for_test(const std::string& source,
                             const std::map<std::string, std::string>& files) {
  const std::filesystem::path dir = fresh_folder();
  write_file(dir / "PROG.r", source);
  for (const auto& [name, text] : files) write_file(dir / name, text);

  platform::Files fs(dir, std::filesystem::path(DAVO_SOURCE_DIR) / "data");
  StringHost host;
  CompileRequest request;
  request.files = &fs;
  request.source_name = "PROG.r";
  request.messages = read_messages(fs);
  request.host = &host;

  TestCompile result;
  result.outcome = run_compile(request);
  result.report = host.report;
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
