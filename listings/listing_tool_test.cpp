// The two tools inside DAVO21 on the headless backend: the work file or the chooser, the
// device prompt, "OUT.PRN" byte for byte against the command-line listing, the screen
// pages of 25 and 50 lines, Esc, and every failure path (messages 3, 4 and 5).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/environment.h"
#include "listings/format.h"
#include "listings/listing_cli.h"
#include "listings/listing_test_support.h"
#include "listings/xref.h"
#include "platform/cp437.h"
#include "testsupport/headless_fixture.h"

namespace listings {
namespace {

using testing_support::kDemo;

// What the screen showed at each present, with the number of keys still queued then.
struct Snapshot {
  size_t pending;
  std::vector<std::string> rows;  // UTF-8, trailing blanks removed
  std::vector<uint8_t> attrs;     // the attribute of each row's first and last cells
};

class ListingTool : public testsupport::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    console().on_present = [this](const platform::Screen& s) {
      Snapshot snap{console().pending(), {}, {}};
      for (int r = 1; r <= s.lines(); ++r) {
        snap.rows.push_back(row_utf8(s, r));
        snap.attrs.push_back(s.attr_at(r, 1));
        snap.attrs.push_back(s.attr_at(r, platform::kColumns));
      }
      snaps.push_back(std::move(snap));
    };
  }

  static std::string row_utf8(const platform::Screen& s, int r) {
    std::string t = s.row_text(r);
    t.erase(t.find_last_not_of(' ') + 1);
    return platform::cp437_to_utf8(t);
  }
  std::string row(int r) const { return row_utf8(machine_screen(), r); }
  const platform::Screen& machine_screen() const { return const_cast<ListingTool*>(this)->screen(); }

  // The last snapshot taken while `pending` keys were queued.
  const Snapshot* snapshot_at(size_t pending) const {
    const Snapshot* found = nullptr;
    for (auto& s : snaps)
      if (s.pending == pending) found = &s;
    return found;
  }

  void work_file(const std::string& name) { write_file("davo.prj", name + "\r\n"); }

  void lines(int n) {
    p().command_tail = "/" + std::to_string(n);
    screen().set_width(80, n);
  }

  // The command-line listing of the same file in the same folder.
  std::string cli(ListingMode mode, const std::string& file) {
    std::ostringstream out, err;
    EXPECT_EQ(run_listing_cli(mode, file, *p().files, clock(), out, err), 0) << err.str();
    return out.str();
  }

  std::string message(int n) {
    auto m = common::read_message_file(*p().files);
    return platform::cp437_to_utf8(m[size_t(n)]);
  }

  // The attribute that set colour makes of the Menu colour of davo.ini.
  uint8_t menu_attr() {
    return uint8_t(common::read_colour_file(*p().files)[common::Menu] & 0x7F);
  }
  // Whether every row of the snapshot is in that colour.
  static bool all_in(const Snapshot& s, uint8_t a) {
    for (uint8_t x : s.attrs)
      if (x != a) return false;
    return true;
  }

  bool screen_shows(const std::string& utf8) const {
    for (int r = 1; r <= machine_screen().lines(); ++r)
      if (row_utf8(machine_screen(), r).find(utf8) != std::string::npos) return true;
    return false;
  }

  std::vector<Snapshot> snaps;
};

TEST_F(ListingTool, XrefToOutPrnIsTheCommandLineListing) {
  write_file("DEMO.r", kDemo);
  work_file("DEMO");
  console().push_text("out.prn\r");
  run_xref(p(), XrefMode::Identifiers);
  EXPECT_EQ(console().pending(), 0u);
  const std::string file = read_file("OUT.PRN");
  EXPECT_EQ(file, cli(ListingMode::XrefIdentifiers, "DEMO.r"));
  EXPECT_EQ(file.substr(0, 24), "  PROGRAMMA   : DEMO.r\r\n");
  EXPECT_NE(file.find("║ A[          ║   2   5   5   5    "), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 3), "\f\r\n");
  // The processing line stays on the screen, followed by the empty line.
  EXPECT_EQ(row(1), "Sto elaborando DEMO.r.......");
  EXPECT_EQ(row(2), "");
}

TEST_F(ListingTool, XrefKeywordsFromTheInstalledKeyDat) {
  write_file("DEMO.r", kDemo);
  work_file("DEMO");
  console().push_text("OUT.PRN\r");
  run_xref(p(), XrefMode::Keywords);
  const std::string file = read_file("OUT.PRN");
  EXPECT_EQ(file, cli(ListingMode::XrefKeywords, "DEMO.r"));
  for (const char* k : {"║ BEGIN ", "║ END ", "║ FOR ", "║ IF ", "║ PRINT( ", "║ TO "})
    EXPECT_NE(file.find(k), std::string::npos) << k;
  EXPECT_EQ(file.find("║ A[ "), std::string::npos);
}

TEST_F(ListingTool, FormatToOutPrnIsTheCommandLineListing) {
  write_file("DEMO.r", kDemo);
  work_file("DEMO");
  console().push_text("OUT.PRN\r");
  run_format(p());
  const std::string file = read_file("OUT.PRN");
  EXPECT_EQ(file, cli(ListingMode::Format, "DEMO.r"));
  const std::string bar = platform::cp437_to_utf8(std::string(80, char(0xCD)));
  std::string head = "DEMO.r                          - DAVO SYSTEM - 14-03-2027 10:05:09 - pag. 1 \r\n" +
                     bar + "\r\n\r\n\r\n";
  std::string body =
      "PROGRAM DEMO\r\n\r\n"
      "DIM A[10]\r\n\r\n"
      "BEGIN\r\n"
      "   FOR I=1 TO 10\r\n"
      "      A[I]=I*2\r\n"
      "      IF A[I]>5\r\n"
      "        THEN\r\n"
      "         PRINT(A[I])\r\n"
      "        ELSE\r\n"
      "         PRINT(0)\r\n"
      "      END IF\r\n"
      "   END FOR\r\n"
      "END PROGRAM\r\n\r\n"
      "\f\r\n";
  EXPECT_EQ(file, head + body);
}

TEST_F(ListingTool, FormatOnAFileCountsPagesAndFormFeeds) {
  std::string src = "PROGRAM LONG\nBEGIN\n";
  for (int k = 0; k < 130; ++k) src += "X=" + std::to_string(k) + "\n";
  src += "END PROGRAM\n";
  write_file("LONG.r", src);
  work_file("LONG");
  console().push_text("OUT.PRN\r");
  run_format(p());
  const std::string file = read_file("OUT.PRN");
  // PROGRAM (2 lines) and BEGIN leave 52 more statements for page 1: its count passes 60
  // after X=51, and the form feed runs straight into the next header.
  EXPECT_NE(file.find("   X=51\r\n\fLONG.r"), std::string::npos);
  EXPECT_NE(file.find("- pag. 2 \r\n"), std::string::npos);
  EXPECT_NE(file.find("   X=106\r\n\fLONG.r"), std::string::npos);
  EXPECT_NE(file.find("- pag. 3 \r\n"), std::string::npos);
  EXPECT_EQ(file.find("- pag. 4 "), std::string::npos);
  EXPECT_EQ(file.substr(file.size() - 3), "\f\r\n");
}

struct PageCase {
  int lines;
};

class ListingToolPages : public ListingTool, public ::testing::WithParamInterface<PageCase> {};

// The keys: the device (empty: the screen), one key that the first Esc poll reads, one for
// the pause between pages, one for the end.
TEST_P(ListingToolPages, XrefScreenPagesWaitAndClear) {
  const int L = GetParam().lines;
  lines(L);
  std::string src;
  const int names = L + 5;
  for (int k = 0; k < names; ++k) src += "N" + std::to_string(100 + k) + "=1\n";
  write_file("DEMO.r", src);
  work_file("DEMO");
  keys({"\r", "z", "x", "y"});
  run_xref(p(), XrefMode::Identifiers);
  EXPECT_EQ(console().pending(), 0u);
  const Snapshot* pause = snapshot_at(2);
  ASSERT_NE(pause, nullptr);
  // Six head lines and L - 8 entries fill rows 1 to L - 2; the next entry passes L - 3.
  EXPECT_EQ(pause->rows[0], "  PROGRAMMA   : DEMO.r");
  EXPECT_EQ(pause->rows[3], "║IDENTIFICAT. ║ NUMERO DI LINEA                                                ║");
  EXPECT_EQ(pause->rows[6].substr(0, 8), "║ N100");
  const int first_page = L - 3 - 6 + 1;
  EXPECT_EQ(pause->rows[size_t(6 + first_page - 1)].substr(0, 8),
            "║ N" + std::to_string(100 + first_page - 1));
  EXPECT_EQ(pause->rows[size_t(6 + first_page)], "");
  // The rest on a cleared screen without the head, then the end of the table.
  const Snapshot* end = snapshot_at(1);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->rows[0].substr(0, 8), "║ N" + std::to_string(100 + first_page));
  const int rest = names - first_page;
  EXPECT_EQ(end->rows[size_t(rest)], "║             ║                                                                ║");
  EXPECT_EQ(end->rows[size_t(rest + 1)].substr(0, 3), "╚");
  EXPECT_EQ(end->rows[size_t(rest + 2)], "");
  // Both screens in the Menu colour, from the first row to the last.
  EXPECT_TRUE(all_in(*pause, menu_attr()));
  EXPECT_TRUE(all_in(*end, menu_attr()));
}

TEST_P(ListingToolPages, FormatScreenShowsMoreOnTheLastRow) {
  const int L = GetParam().lines;
  lines(L);
  std::string src;
  for (int k = 1; k <= L + 10; ++k) src += "X=" + std::to_string(k) + "\n";
  write_file("DEMO.r", src);
  work_file("DEMO");
  keys({"\r", "z", "x", "y"});
  run_format(p());
  EXPECT_EQ(console().pending(), 0u);
  const Snapshot* more = snapshot_at(2);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->rows[0].substr(0, 20), "DEMO.r              ");
  EXPECT_NE(more->rows[0].find("- pag. 1"), std::string::npos);
  // Statements from row 5; the count passes L - 2 after statement L - 7.
  EXPECT_EQ(more->rows[4], "X=1");
  EXPECT_EQ(more->rows[size_t(4 + L - 8)], "X=" + std::to_string(L - 7));
  EXPECT_EQ(more->rows[size_t(L - 1)], "----- More ------");
  const Snapshot* end = snapshot_at(1);
  ASSERT_NE(end, nullptr);
  EXPECT_NE(end->rows[0].find("- pag. 2"), std::string::npos);
  EXPECT_EQ(end->rows[4], "X=" + std::to_string(L - 6));
  EXPECT_TRUE(all_in(*more, menu_attr()));
  EXPECT_TRUE(all_in(*end, menu_attr()));
}

INSTANTIATE_TEST_SUITE_P(Lines, ListingToolPages, ::testing::Values(PageCase{25}, PageCase{50}));

TEST_F(ListingTool, EscStopsFormatAtTheNextStatement) {
  write_file("DEMO.r", kDemo);
  work_file("DEMO");
  console().push_text("OUT.PRN\r");
  keys({"\x1b"});
  run_format(p());
  const std::string file = read_file("OUT.PRN");
  auto tail = file.substr(file.find("\r\n\r\n\r\n") + 6);
  EXPECT_EQ(tail, "PROGRAM DEMO\r\n\r\n\r\n");  // the statement, its empty line, the line end
}

TEST_F(ListingTool, EscStopsXrefWithoutItsTable) {
  write_file("DEMO.r", kDemo);
  work_file("DEMO");
  console().push_text("OUT.PRN\r");
  keys({"\x1b"});
  run_xref(p(), XrefMode::Identifiers);
  EXPECT_EQ(read_file("OUT.PRN"), "\r\n");
}

TEST_F(ListingTool, ChooserGivesTheSourceAndEscEndsAtOnce) {
  write_file("DEMO.r", kDemo);
  commands().action = [this](const std::string&) {
    std::string text;
    for (auto& l : platform::directory_listing(*p().files, "*.r", true)) text += l + "\r\n";
    write_file("dd.tmp", text);
    return 0;
  };
  keys({"\r"});
  console().push_text("OUT.PRN\r");
  run_format(p());
  EXPECT_NE(read_file("OUT.PRN").find("PROGRAM DEMO"), std::string::npos);

  remove_file("OUT.PRN");
  keys({"\x1b"});
  run_xref(p(), XrefMode::Identifiers);
  EXPECT_EQ(console().pending(), 0u);
  EXPECT_FALSE(exists("OUT.PRN"));
}

// Each failure: the bell, an empty line and the message on the screen, a wait for a key.
struct FailureCase {
  const char* name;
  bool xref;
  bool key_dat;     // key.dat present in the folder
  const char* work; // work file
  std::string source;
  bool asks_device;  // whether the failure comes after the device prompt
  int polls;         // keyboard polls before the failure (each reads a key)
  const char* device;
  const char* printer;  // the print command of LPT1: ("" none)
  int message;
  std::string detail;  // what is put into the message
};

class ListingToolFailure : public ListingTool,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ListingToolFailure, MessageOnTheScreenAndAWait) {
  const FailureCase& c = GetParam();
  if (*c.printer) use_real_disk();  // a print command runs in the folder, on the disk
  if (!c.key_dat) {
    // The installation's key.dat is shadowed by a short one in the current folder.
    write_file("key.dat", "PROGRAM\r\n");
  }
  if (!c.source.empty()) write_file(std::string(c.work) + ".r", c.source);
  work_file(c.work);
  p().files->set_print_command(c.printer);
  if (c.asks_device) console().push_text(std::string(c.device) + "\r");
  for (int k = 0; k < c.polls; ++k) keys({"z"});
  keys({"k"});
  const unsigned beeps = screen().beep_count();
  if (c.xref)
    run_xref(p(), XrefMode::Identifiers);
  else
    run_format(p());
  EXPECT_EQ(console().pending(), 0u) << "one key for the wait";
  EXPECT_GT(screen().beep_count(), beeps);
  std::string text = message(c.message);
  if (c.message == 3) text.replace(17, 1, c.detail);
  if (c.message == 5) text.replace(8, 1, c.detail);
  EXPECT_TRUE(screen_shows(text)) << text;
}

std::string sixty_statements() {
  std::string s;
  for (int k = 0; k < 60; ++k) s += "X=1 ";
  return "PROGRAM P\n" + s + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListingToolFailure,
    ::testing::Values(
        FailureCase{"XrefShortKeyDat", true, false, "DEMO", kDemo, false, 0, "", "", 4, ""},
        FailureCase{"XrefMissingSource", true, true, "NOPE", "", true, 0, "OUT.PRN", "", 5,
                    "NOPE.r"},
        FailureCase{"FormatMissingSource", false, true, "NOPE", "", true, 0, "OUT.PRN", "", 5,
                    "NOPE.r"},
        FailureCase{"XrefSixtyStatements", true, true, "DEMO", sixty_statements(), true, 1,
                    "OUT.PRN", "", 3, " 9"},
        FailureCase{"FormatSixtyStatements", false, true, "DEMO", sixty_statements(), true, 1,
                    "OUT.PRN", "", 3, " 9"},
        // No printer: the device does not open. A printer that fails: a device fault.
        FailureCase{"FormatNoPrinter", false, true, "DEMO", kDemo, true, 0, "LPT1:", "", 5,
                    "DEMO.r"},
        FailureCase{"XrefPrinterFault", true, true, "DEMO", kDemo, true, 1, "lpt2:", "false",
                    3, " 25"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListingTool, MissingMessageFileSaysWhichFile) {
  // No davo.msg anywhere: a data folder that lacks it.
  platform::HeadlessPlatform bare(file_system(), dir(), dir() / "nowhere");
  bare.console.push_key("k");
  run_format(bare.p);
  EXPECT_EQ(bare.console.pending(), 0u);
  bool named = false;
  for (int r = 1; r <= bare.p.screen.lines(); ++r)
    named |= bare.p.screen.row_text(r).find("davo.msg") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
}  // namespace listings
