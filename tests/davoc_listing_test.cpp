// The listings through the davoc executable, as a script runs them: the three options,
// standard output byte for byte equal to the listing function's, status 0, and status 2
// with the failure message on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "listings/listing_cli.h"
#include "listings/listing_test_support.h"
#include "platform/headless.h"

// Runs the built davoc executable on a small source in a temporary folder and compares what it
// prints with what run_listing_cli produces in this process for the same file. The child's two
// output streams go to files that are read back once it has ended, so each test checks exit
// status, standard output and standard error separately. The fixture supplies the source and the
// expected text; a test is skipped when the executable has not been built.
extern char** environ;

namespace listings {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

const fs::path kDavoc = fs::path(DAVO_BINARY_DIR) / "bin" / "davoc";

// A status of -1 means that davoc could not be started or did not exit normally, for example when
// a signal ended it.
struct ProcessResult {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs davoc with `args` in `dir`, standard output and error into files there.
ProcessResult davoc(const fs::path& dir, std::vector<std::string> args) {
  ProcessResult r;
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto old = fs::current_path();
  // The spawned process inherits the current folder, so it is switched just for the spawn and put
  // back before any return.
  fs::current_path(dir);
  // argv only borrows the strings' buffers: args is taken by value, so they are writable and
  // outlive the spawn. The list must end with a null pointer.
  std::vector<char*> argv{const_cast<char*>(kDavoc.c_str())};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, kDavoc.c_str(), &fa, nullptr, argv.data(), environ);
  fs::current_path(old);
  posix_spawn_file_actions_destroy(&fa);
  // No child exists here, so there is nothing to wait for.
  if (rc != 0) return r;
  int st = 0;
  ::waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

class DavocListings : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kDavoc)) GTEST_SKIP() << "davoc is not built";
    // The IF is on one line on purpose: the formatted listing must split it, with THEN, X=1 and
    // ELSE each on a line.
    folder_.write("DEMO.r", "PROGRAM DEMO\nBEGIN\nIF X>0 THEN X=1 ELSE X=2 END IF\nEND PROGRAM\n");
  }
  std::string expected(ListingMode mode) {
    platform::Files files(folder_.path(), fs::path(DAVO_SOURCE_DIR) / "data");
    platform::HeadlessClock clock;
    std::ostringstream out, err;
    EXPECT_EQ(run_listing_cli(mode, "DEMO.r", files, clock, out, err), 0);
    return out.str();
  }
  TempFolder folder_;
};

TEST_F(DavocListings, CrossReferenceInBothForms) {
  for (auto [option, mode] : {std::pair{"--xref", ListingMode::XrefIdentifiers},
                              std::pair{"--xref-keywords", ListingMode::XrefKeywords}}) {
    ProcessResult r = davoc(folder_.path(), {option, "DEMO.r"});
    EXPECT_EQ(r.status, 0) << option << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected(mode)) << option;
  }
}

TEST_F(DavocListings, FormattedListingWithItsDate) {
  ProcessResult r = davoc(folder_.path(), {"--format", "DEMO.r"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string want = expected(ListingMode::Format);
  // Only the date and time of the header differ from the test clock's.
  ASSERT_EQ(r.out.size(), want.size());
  // Characters 48 to 66 are overwritten with the expected ones; the equal sizes checked before
  // ensure that both texts reach that far.
  r.out.replace(48, 19, want.substr(48, 19));
  EXPECT_EQ(r.out, want);
  EXPECT_NE(r.out.find("     THEN\r\n      X=1\r\n     ELSE\r\n"), std::string::npos);
}

TEST_F(DavocListings, FailureIsStatusTwoWithTheMessage) {
  ProcessResult r = davoc(folder_.path(), {"--xref", "NOPE.r"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Il file NOPE.r non si può aprire\n");
}

TEST_F(DavocListings, HelpNamesTheListingOptions) {
  ProcessResult r = davoc(folder_.path(), {"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* o : {"--xref FILE.r", "--xref-keywords FILE.r", "--format FILE.r"})
    EXPECT_NE(r.out.find(o), std::string::npos) << o;
}

}  // namespace
}  // namespace listings
