// davoc, the command-line front end of the compiler for scripts, editors and tests:
// the same compile as compil (same tables, messages and includes), the report on standard
// output, the fatal messages on standard error, and an exit status that says which.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/environment.h"
#include "compiler/compile_host.h"
#include "compiler/driver.h"
#include "listings/listing_cli.h"
#include "platform/basic_error.h"
#include "platform/cp437.h"
#include "platform/disk_file_system.h"
#include "platform/files.h"
#include "platform/installation.h"
#include "platform/signal_cleanup.h"

namespace {

constexpr int kExitDone = 0, kExitErrors = 1, kExitFatal = 2;

const char kUsage[] =
    "Usage: davoc [-o OUT.BAS] [--locate] FILE.r\n"
    "Compiles the DAVO program FILE.r into a line-numbered BASIC program (FILE.BAS, or OUT.BAS\n"
    "with -o). The error reports and the summary go to standard output; the .BAS is written\n"
    "only when there was no error.\n"
    "  -o OUT.BAS   name of the BASIC program to write\n"
    "  --locate     after each error report, a line FILE:LINE:COLUMN: message naming the\n"
    "               source or include file and its line, for editors\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "Exit status: 0 written, 1 compile errors, 2 the compile could not be done.\n"
    "key.dat, tavcomp.dat and davo.msg are read from the current folder, else from the data\n"
    "folder ($DAVO_DATA, else <exe>/../share/davo).\n";

class StdioHost : public compiler::CompileHost {
 public:
  // The origins are kept for the line map too: the located lines only with --locate.
  explicit StdioHost(bool locate) : locate_(locate) {}
  void report_line(const std::string& line) override {
    out_ += platform::cp437_to_utf8(line);
    out_ += '\n';
    if (out_.size() > 1 << 16) flush();
  }
  void screen_text(const std::string& text, bool) override {
    if (text.empty()) return;
    flush();
    std::cerr << platform::cp437_to_utf8(text) << '\n';
  }
  bool shows_progress() const override { return false; }
  void located(const std::string& file, int line, int column,
               const std::string& message) override {
    if (!locate_) return;
    out_ += platform::cp437_to_utf8(file) + ":" + std::to_string(line) + ":" +
            std::to_string(column) + ": " + platform::cp437_to_utf8(message) + "\n";
  }
  void flush() {
    std::fwrite(out_.data(), 1, out_.size(), stdout);
    std::fflush(stdout);
    out_.clear();
  }
  ~StdioHost() override { flush(); }

 private:
  bool locate_;
  std::string out_;
};

std::string default_output(const std::string& source) {
  if (source.size() >= 2 && source[source.size() - 2] == '.' &&
      (source.back() == 'r' || source.back() == 'R'))
    return source.substr(0, source.size() - 2) + ".BAS";
  return source + ".BAS";
}

// A folder of our own in the temporary folder for the expanded source, so that compiles
// running side by side in one folder never share it (and the file layer's case-blind look-up
// of a new name scans an empty folder, not the crowded temporary folder). $TMPDIR when the
// user names one; else a memory file system (the per-user runtime folder, /dev/shm), where
// creating and removing the folder and the file cost microseconds instead of the disk
// journal's milliseconds on a busy machine; else the system's temporary folder. A candidate
// that does not exist or is not writable passes to the next one.
std::filesystem::path private_folder() {
  std::vector<std::filesystem::path> candidates;
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != 0) {
    candidates.emplace_back(tmpdir);
  } else {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && *run != 0)
      candidates.emplace_back(run);
    candidates.emplace_back("/dev/shm");
  }
  candidates.emplace_back("/tmp");
  for (const auto& dir : candidates) {
    std::string pattern = (dir / "davoc-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) return pattern;
  }
  return {};
}

int run(int argc, char** argv) {
  std::string source, output;
  bool locate = false;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage << "\n" << listings::listing_cli_help();
      return kExitDone;
    } else if ((a == "--xref" || a == "--xref-keywords" || a == "--format") && k + 1 < argc) {
      const listings::ListingMode mode = a == "--xref"            ? listings::ListingMode::XrefIdentifiers
                                         : a == "--xref-keywords" ? listings::ListingMode::XrefKeywords
                                                                  : listings::ListingMode::Format;
      return listings::run_listing_cli(mode, argv[k + 1], std::cout, std::cerr);
    } else if (a == "--version") {
      std::cout << "davoc " << DAVO_VERSION << "\n";
      return kExitDone;
    } else if (a == "--locate") {
      locate = true;
    } else if (a == "-o" && k + 1 < argc) {
      output = argv[++k];
    } else if (a.rfind("-o", 0) == 0 && a.size() > 2) {
      output = a.substr(2);
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      std::cerr << "davoc: unknown option " << a << "\n" << kUsage;
      return kExitFatal;
    } else if (source.empty()) {
      source = a;
    } else {
      std::cerr << "davoc: one source file only\n" << kUsage;
      return kExitFatal;
    }
  }
  if (source.empty()) {
    std::cerr << kUsage;
    return kExitFatal;
  }

  std::error_code ec;
  platform::Files files(platform::disk_file_system(), std::filesystem::current_path(ec),
                        platform::data_folder());
  compiler::CompileRequest request;
  request.files = &files;
  request.source_name = platform::utf8_to_cp437(source);
  request.output_name = platform::utf8_to_cp437(output.empty() ? default_output(source) : output);
  // A signal (Ctrl-C, the editor that started the compile closing) removes the folder and
  // the expanded source too; none comes between the folder's making and its entry.
  platform::install_signal_cleanup();
  std::filesystem::path folder;
  std::optional<platform::ScratchOnSignal> folder_on_signal;
  {
    const platform::TerminationSignalsHeld held;
    folder = private_folder();
    if (!folder.empty()) folder_on_signal.emplace(folder, platform::ScratchOnSignal::Kind::Folder);
  }
  request.temp_name = folder.empty() ? ".davoc-" + std::to_string(::getpid()) + ".tmp"
                                     : (folder / "temp.tmp").string();
  const platform::ScratchOnSignal temp_on_signal(files.resolve(request.temp_name));
  auto remove_private = [&] {
    files.file_system().remove(files.resolve(request.temp_name));
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  };
  request.track_origins = locate;
  try {
    // The same reader as DAVO21's: an empty, cut or unreadable davo.msg ends the compile
    // with its complaint, as for the listings.
    request.messages = common::read_message_file(files);
  } catch (const platform::BasicError& e) {
    std::cerr << "davoc: " << e.what() << "\n";
    remove_private();
    return kExitFatal;
  }
  StdioHost host(locate);
  request.host = &host;
  compiler::CompileOutcome out = compiler::run_compile(request);
  host.flush();
  remove_private();
  switch (out.kind) {
    case compiler::CompileOutcome::Written: return kExitDone;
    case compiler::CompileOutcome::Errors: return kExitErrors;
    default: return kExitFatal;
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "davoc: " << e.what() << "\n";
    return kExitFatal;
  }
}
