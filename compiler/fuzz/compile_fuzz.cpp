// Fuzz target: any bytes as a DAVO source (and, after the first NUL byte, as the include
// file A.INC) go through a whole compile with the real tables. The compiler must never
// crash, hang or read out of bounds; every outcome (written, errors, fatal) is fine.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "compiler/compile_host.h"
#include "compiler/driver.h"
#include "compiler/tables.h"
#include "platform/files.h"

namespace {

class NullHost : public compiler::CompileHost {
 public:
  void report_line(const std::string& line) override { bytes += line.size(); }
  void screen_text(const std::string& text, bool) override { bytes += text.size(); }
  size_t bytes = 0;
};

const std::filesystem::path& folder() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("davo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\0');
  std::string source = input.substr(0, cut);
  std::string include = cut == std::string::npos ? std::string() : input.substr(cut + 1);
  std::ofstream(folder() / "PROG.r", std::ios::binary | std::ios::trunc) << source;
  std::ofstream(folder() / "A.INC", std::ios::binary | std::ios::trunc) << include;

  static std::array<std::string, compiler::kMessages> messages = [] {
    platform::Files files(folder(), std::filesystem::path(DAVO_SOURCE_DIR) / "data");
    return compiler::read_messages(files);
  }();
  platform::Files files(folder(), std::filesystem::path(DAVO_SOURCE_DIR) / "data");
  NullHost host;
  compiler::CompileRequest request;
  request.files = &files;
  request.source_name = "PROG.r";
  request.messages = messages;
  request.host = &host;
  compiler::run_compile(request);
  return 0;
}
