// The command-line listings: exit status, the file named as given, the date in the page
// headers (masked), the failure messages on the error stream, and bad input that must end
// with status 2 and never a crash.
#include "listings/listing_cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "listings/listing_test_support.h"
#include "platform/headless.h"

namespace listings {
namespace {

using testing_support::TempFolder;

std::filesystem::path installed_data() { return std::filesystem::path(DAVO_SOURCE_DIR) / "data"; }

struct Result {
  int status;
  std::string out, err;
};

class Cli : public ::testing::Test {
 protected:
  // Each run gets its own Files, so a channel left open by one run cannot affect the next. The
  // test's folder plays the current folder and `data` the fallback for davo.msg and key.dat.
  Result run(ListingMode mode, const std::string& file,
             const std::filesystem::path& data = installed_data()) {
    platform::Files files(folder_.path(), data);
    std::ostringstream out, err;
    int st = run_listing_cli(mode, file, files, clock_, out, err);
    return {st, out.str(), err.str()};
  }
  TempFolder folder_;
  platform::HeadlessClock clock_;
};

TEST_F(Cli, EachModeWritesItsListingAndStatusZero) {
  folder_.write("demo.r", "PROGRAM DEMO\nBEGIN\nX=1\nEND PROGRAM\n");
  Result x = run(ListingMode::XrefIdentifiers, "demo.r");
  EXPECT_EQ(x.status, 0);
  EXPECT_EQ(x.err, "");
  // The 24 characters are the whole first line: 22 of text plus CR LF.
  EXPECT_EQ(x.out.substr(0, 24), "  PROGRAMMA   : demo.r\r\n");
  EXPECT_NE(x.out.find("║ DEMO        ║   1 "), std::string::npos);
  EXPECT_NE(x.out.find("║ X           ║   3 "), std::string::npos);

  Result k = run(ListingMode::XrefKeywords, "demo.r");
  EXPECT_EQ(k.status, 0);
  EXPECT_NE(k.out.find("║ BEGIN       ║   2 "), std::string::npos);
  // X is the program's own name, so it must be missing from the keyword listing.
  EXPECT_EQ(k.out.find("║ X "), std::string::npos);

  Result f = run(ListingMode::Format, "demo.r");
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.out.substr(0, 32), "demo.r                          ");
  // The statement inside BEGIN gains three spaces, while END PROGRAM returns to the margin.
  EXPECT_NE(f.out.find("BEGIN\r\n   X=1\r\nEND PROGRAM\r\n"), std::string::npos);
}

// The disk holds Prog.r and the request says PROG.R: the file must be found, yet the header keeps
// the requested spelling.
TEST_F(Cli, FileIsNamedAsGivenAndFoundCaseBlind) {
  std::filesystem::create_directories(folder_.path() / "sub");
  folder_.write("sub/Prog.r", "PROGRAM P\n");
  Result r = run(ListingMode::Format, "sub/PROG.R");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 10), "sub/PROG.R");
}

// The system clock's date: masked, the rest of the header exact.
TEST_F(Cli, HeadersCarryTheDateAndTime) {
  folder_.write("DEMO.r", "PROGRAM DEMO\n");
  const auto old = std::filesystem::current_path();
  // This overload takes its folder from the process, so the test has to move there. The old folder
  // is restored before ASSERT_EQ, which leaves the test at once when it fails.
  std::filesystem::current_path(folder_.path());
  std::ostringstream out, err;
  int st = run_listing_cli(ListingMode::Format, "DEMO.r", out, err);
  std::filesystem::current_path(old);
  ASSERT_EQ(st, 0) << err.str();
  std::string head = out.str().substr(0, out.str().find("\r\n"));
  std::string masked = std::regex_replace(
      head, std::regex("[0-3][0-9]-[01][0-9]-20[0-9][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]"),
      "DD-MM-YYYY HH:MM:SS");
  EXPECT_EQ(masked, "DEMO.r                          - DAVO SYSTEM - DD-MM-YYYY HH:MM:SS - pag. 1 ");
}

TEST_F(Cli, FailuresGoToTheErrorStreamWithStatusTwo) {
  Result missing = run(ListingMode::Format, "NOPE.r");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "Il file NOPE.r non si può aprire\n");
  // The source is opened before the page writer begins, so not even a header comes out.
  EXPECT_EQ(missing.out, "");

  // key.dat: only the cross-reference needs it.
  TempFolder data;
  // davo.msg is copied so that the message table loads and the run gets as far as the missing
  // key.dat.
  for (const char* f : {"davo.msg", "davo.ini", "davo.prj"})
    std::filesystem::copy_file(installed_data() / f, data.path() / f);
  folder_.write("DEMO.r", "PROGRAM DEMO\n");
  Result nokey = run(ListingMode::XrefKeywords, "DEMO.r", data.path());
  EXPECT_EQ(nokey.status, 2);
  EXPECT_EQ(nokey.err, "Tabelle key.dat o tavcomp.dat mancanti o incomplete\n");
  EXPECT_EQ(run(ListingMode::Format, "DEMO.r", data.path()).status, 0);

  // No davo.msg: the reader names the file.
  Result nomsg = run(ListingMode::Format, "DEMO.r", folder_.path() / "none");
  EXPECT_EQ(nomsg.status, 2);
  // Without a message table there is no numbered text to compare, so only the file name in the
  // error is checked.
  EXPECT_NE(nomsg.err.find("davo.msg"), std::string::npos);
}

// An expected status of -1 means that 0 and 2 are both accepted.
struct BadInput {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // or underscores.
  const char* name;
  std::string source;
  int xref_status, format_status;
};

// The fixed seed yields the same 20000 bytes on every run, so a failure can be repeated.
std::string junk() {
  std::mt19937 rng(11);
  std::string s;
  for (int k = 0; k < 20000; ++k) s += char(rng() & 0xFF);
  return s;
}

// Puts n different names on n lines, NAME0=1, NAME1=1 and so on, which fills the name table while
// each line stays short.
std::string names(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "NAME" + std::to_string(k) + "=1\n";
  return s;
}

// The opposite load to names(): a single name, but n statements crowded on one line.
std::string statements_on_a_line(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "X=1 ";
  return s + "\n";
}

class CliBadInput : public Cli, public ::testing::WithParamInterface<BadInput> {};

// Both listings read the same file, since an input may break one and not the other: 600 names end
// the cross-reference with status 2 while the format listing succeeds.
TEST_P(CliBadInput, EndsWithItsStatusNeverACrash) {
  const BadInput& b = GetParam();
  folder_.write("BAD.r", b.source);
  Result x = run(ListingMode::XrefIdentifiers, "BAD.r");
  Result f = run(ListingMode::Format, "BAD.r");
  if (b.xref_status >= 0) {
    EXPECT_EQ(x.status, b.xref_status) << x.err;
  }
  if (b.format_status >= 0) {
    EXPECT_EQ(f.status, b.format_status) << f.err;
  }
  // Holds for the junk case too: a failure must be the subscript error 9 with its full message, so
  // any other error number fails the test.
  for (const Result* r : {&x, &f}) {
    EXPECT_TRUE(r->status == 0 || r->status == 2);
    if (r->status == 2) {
      EXPECT_EQ(r->err, "Errore di sistema 9 : elaborazione interrotta\n");
    }
  }
}

// The pairs bracket the limits from both sides: 500 names pass and 600 stop the cross-reference,
// 50 statements on a line pass and 60 stop both listings. The long name and the long expression
// show that length alone, about 100000 characters on a line, is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadInput,
    ::testing::Values(
        // Junk may hold more than 50 words on a line: either outcome, but a clean one.
        BadInput{"BinaryJunk", junk(), -1, -1},
        BadInput{"LongName", std::string(100000, 'Q') + "\n", 0, 0},
        BadInput{"LongExpression", "X=" + std::string(99998, '1') + "+" + "\n", 0, 0},
        BadInput{"LongLineOfWords", [] {
                   // Five characters a turn reach 100000 after 20000 words, far more than a line
                   // may hold, so both listings must end with status 2.
                   std::string s;
                   while (s.size() < 100000) s += "WORD ";
                   return s + "\n";
                 }(), 2, 2},
        BadInput{"SixHundredNames", names(600), 2, 0},
        BadInput{"FiveHundredNames", names(500), 0, 0},
        BadInput{"SixtyStatements", statements_on_a_line(60), 2, 2},
        BadInput{"FiftyStatements", statements_on_a_line(50), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace listings
