// Test support (the implementation of compile_for_test.h, in the compiler's test-only
// library): one compile of a source text in a folder of a memory file system, with the
// installation's own key.dat, tavcomp.dat and davo.msg copied in, so that tests see exactly
// what a user of the real tables would see. The report and the screen notices land in
// strings.
#include "testsupport/compiler/compile_for_test.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "compiler/tables.h"
#include "platform/disk_file_system.h"
#include "platform/memory_file_system.h"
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

// The folder of the compile, in memory only.
const std::filesystem::path kCompileFolder = "/davo-memory/compile";

}  // namespace

TestCompile compile_for_test(const std::string& source,
                             const std::map<std::string, std::string>& files) {
  const std::filesystem::path dir = kCompileFolder;
  platform::MemoryFileSystem memory;
  platform::copy_folder(platform::disk_file_system(), testing::data_folder(), memory,
                        platform::kMaxDataFile);
  memory.put(dir / "PROG.r", source);
  for (const auto& [name, text] : files) memory.put(dir / name, text);

  platform::Files fs(memory, dir, testing::data_folder());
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
  if (result.outcome.kind == CompileOutcome::Written)
    result.basic = memory.contents(dir / result.outcome.bas_name).value_or("");
  result.line_map = memory.contents(dir / "PROG.MAP").value_or("");
  return result;
}

}  // namespace compiler
