// compil on the headless machine: the work file and the device prompt, the progress line
// on row 1 from column 28, reports on the screen or in OUT.PRN, message 26, Esc, and the
// tables checked before any source is chosen.
#include "compiler/interactive/compil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/environment.h"
#include "platform/cp437.h"
#include "platform/disk_file_system.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/memory_file_system.h"

namespace compil {
namespace {

const std::filesystem::path kData = std::filesystem::path(DAVO_SOURCE_DIR) / "data";

// The folder of the compile and its own copy of the data files, in memory.
class Compil : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = dir_ / "data";
    memory_.make_folder(dir_);
    platform::copy_folder(platform::disk_file_system(), kData, memory_, platform::kMaxTextFile);
    memory_.rename(kData, data_);
    machine_ = std::make_unique<platform::HeadlessPlatform>(memory_, dir_, data_);
  }
  void write(const std::string& name, const std::string& text) { memory_.put(dir_ / name, text); }
  std::string read(const std::string& name) {
    return memory_.contents(dir_ / name).value_or("");
  }
  bool exists(const std::filesystem::path& path) {
    return memory_.stat(path).kind != platform::FileKind::None;
  }
  std::string row(int r) { return machine_->p.screen.row_text(r); }
  std::string screen_text() {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += row(r) + "\n";
    return all;
  }
  platform::Platform& p() { return machine_->p; }
  platform::HeadlessConsole& console() { return machine_->console; }
  std::string message(int k) {
    platform::Files files(memory_, data_, data_);
    return common::read_message_file(files)[k];
  }

  platform::MemoryFileSystem memory_;
  const std::filesystem::path dir_ = "/davo-memory/compil";
  std::filesystem::path data_;
  std::unique_ptr<platform::HeadlessPlatform> machine_;
};

const char kDemo[] =
    "PROGRAM DEMO\nPROCEDURE TWICE(X->Y)\nY=2*X\nEND PROCEDURE\nBEGIN\nFOR I=1 TO 3\n"
    "TWICE(I->Z)\nPRINT(Z)\nEND FOR\nEND PROGRAM\n";

TEST_F(Compil, WorkFileOnTheScreenWritesTheProgramAndWaitsForAKey) {
  write("davo.prj", "DEMO\r\n");
  write("DEMO.r", kDemo);
  console().push_text("\r");  // the device prompt: the screen
  console().push_key("a");    // read (and dropped) by the Esc poll of the first statement
  console().push_key("x");    // the key at the end
  run_compil(p());
  EXPECT_TRUE(exists(dir_ / "DEMO.BAS"));
  EXPECT_FALSE(exists(dir_ / "temp.tmp"));
  // The progress line shows the last statement, from column 28 of row 1.
  EXPECT_EQ(row(1).substr(27, 45), " Compilazione del sorgente DEMO.r : istr. 10 ");
  EXPECT_NE(screen_text().find(message(25)), std::string::npos);
  EXPECT_THROW(p().wait_key(), platform::ScriptExhausted);  // the last key was used
}

// On a file the screen shows the summary too, with message 26, and waits for a key: the
// restart of DAVO21 would wipe them at once.
TEST_F(Compil, ErrorsGoToOutPrnAndMessage26ToTheScreen) {
  write("davo.prj", "BAD\r\n");
  write("BAD.r", "PROGRAM X\nBEGIN\nA=b\nEND PROGRAM\n");
  console().push_text("out.prn\r");
  console().push_key("a");  // read by the Esc poll of the first statement
  console().push_key("x");
  run_compil(p());
  EXPECT_FALSE(exists(dir_ / "BAD.BAS"));
  std::string report = read("OUT.PRN");
  EXPECT_EQ(report.substr(0, report.find("\r\n")), " 3 A=b");
  EXPECT_NE(report.find("Numero di errori: 2"), std::string::npos);
  // Row 2 on: the summary as in OUT.PRN ("", message 23, "", message 24), "", message 26.
  std::string summary = message(24);
  summary.replace(summary.find('#'), 1, " 2");
  const std::string expected[] = {"", message(23), "", summary, "", message(26)};
  for (int r = 0; r < 6; ++r) {
    std::string shown = row(2 + r);
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(shown, expected[r]) << "row " << 2 + r;
  }
  EXPECT_NE(platform::utf8_to_cp437(report).find(summary), std::string::npos);
  EXPECT_EQ(console().pending(), 0u);
  EXPECT_THROW(p().wait_key(), platform::ScriptExhausted);  // the key was awaited

  // Written to a file: message 25 on the screen, and the key.
  write("davo.prj", "DEMO\r\n");
  write("DEMO.r", kDemo);
  console().push_text("OUT.PRN\r");
  console().push_key("a");
  console().push_key("x");
  run_compil(p());
  EXPECT_TRUE(exists(dir_ / "DEMO.BAS"));
  EXPECT_NE(screen_text().find(message(25)), std::string::npos);
  EXPECT_EQ(console().pending(), 0u);
}

TEST_F(Compil, EscAbandonsWithoutOutput) {
  write("davo.prj", "DEMO\r\n");
  write("DEMO.r", kDemo);
  console().push_text("OUT.PRN\r");
  console().push_key("\x1b");
  run_compil(p());
  EXPECT_FALSE(exists(dir_ / "DEMO.BAS"));
  EXPECT_FALSE(exists(dir_ / "temp.tmp"));
}

TEST_F(Compil, MissingTableIsMessageFourBeforeAnyPrompt) {
  memory_.remove(data_ / "tavcomp.dat");
  write("davo.prj", "DEMO\r\n");
  write("DEMO.r", kDemo);
  console().push_key("x");
  run_compil(p());
  EXPECT_NE(screen_text().find(message(4)), std::string::npos);
  EXPECT_FALSE(exists(dir_ / "DEMO.BAS"));
  EXPECT_EQ(p().screen.beep_count(), 1u);
}

TEST_F(Compil, MissingSourceIsMessageFive) {
  write("davo.prj", "NONE\r\n");
  console().push_text("\r");
  console().push_key("x");
  run_compil(p());
  EXPECT_NE(screen_text().find("Il file NONE.r non si pu"), std::string::npos);
  EXPECT_TRUE(exists(dir_ / "temp.tmp"));
}

// The chooser in a folder of 150 sources: the compile of the one picked (the last, by Left
// from the first) goes on as with a work file.
TEST_F(Compil, ChooserInALargeFolder) {
  machine_->commands.action = [this](const std::string& line) {
    if (line != "dir *.r /w > dd.tmp") return 1;
    std::string text;
    for (const std::string& l : platform::directory_listing(*p().files, "*.r", true))
      text += l + "\r\n";
    write("dd.tmp", text);
    return 0;
  };
  for (int i = 1; i <= 149; ++i) write("es" + std::to_string(100 + i) + ".r", kDemo);
  write("tabellina_del_3.r", kDemo);  // the last of the folder, its name cut in the list
  console().push_key(platform::key::ext(platform::key::kLeft));
  console().push_key("\r");
  console().push_text("\r");  // the device prompt: the screen
  console().push_key("a");    // read (and dropped) by the Esc poll of the first statement
  console().push_key("x");
  run_compil(p());
  EXPECT_TRUE(exists(dir_ / "tabellina_del_3.BAS"));
  EXPECT_EQ(row(1).substr(27, 45), " Compilazione del sorgente tabellina_del_3.r ");
}

// A chooser that cannot list goes to the compile's own handler (message 3 with the error
// number, a key), not to the shell's notice.
TEST_F(Compil, AChooserThatCannotListEndsInTheCompilesHandler) {
  // The command processor writes no listing: dd.tmp cannot be opened (error 53).
  console().push_key("x");
  EXPECT_NO_THROW(run_compil(p()));
  std::string expected = message(3);
  expected.replace(expected.find('#'), 1, " 53");
  EXPECT_EQ(row(1).substr(0, expected.size()), expected);
  EXPECT_EQ(p().screen.beep_count(), 1u);
  EXPECT_FALSE(p().files->is_open(1));
  EXPECT_EQ(console().pending(), 0u);
}

// A report of many errors on the screen: a pause at "----- More ------" before the text
// reaches row 24 (22 rows a screenful, below the progress line), then the screen cleared,
// the progress line drawn again and the report going on. Esc at a pause stops the error
// reports; the summary and message 26 still come.
class CompilReport : public Compil {
 protected:
  // 10 statements with two errors each: 60 report lines, then the summary.
  void SetUp() override {
    Compil::SetUp();
    std::string src = "PROGRAM X\nBEGIN\n";
    for (int i = 0; i < 10; ++i) src += "A=b\n";
    write("BAD.r", src + "END PROGRAM\n");
    write("davo.prj", "BAD\r\n");
  }
  // The report as a file receives it, line by line.
  std::vector<std::string> file_report() {
    console().push_text("OUT.PRN\r");
    console().push_key("a");  // read by the Esc poll of the first statement
    console().push_key("x");
    run_compil(p());
    EXPECT_EQ(console().pending(), 0u);
    std::vector<std::string> lines;
    const std::string text = platform::utf8_to_cp437(read("OUT.PRN"));
    for (size_t a = 0, b; (b = text.find("\r\n", a)) != std::string::npos; a = b + 2)
      lines.push_back(text.substr(a, b - a));
    return lines;
  }
  static std::string trimmed_row(const platform::Screen& s, int r) {
    std::string t = s.row_text(r);
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  }
  // Compiles to the screen, answering the i-th pause with answers[i] and the end with a
  // key; the rows 2 to 24 of every pause and of the end.
  std::vector<std::vector<std::string>> screen_report(const std::vector<std::string>& answers) {
    std::vector<std::vector<std::string>> pages;
    bool ended = false;
    p().screen.cls();
    console().on_present = [&](const platform::Screen& s) {
      const bool more = s.row_text(25).rfind("----- More ------", 0) == 0;
      bool end = false;
      for (int r = 2; r <= 24 && !more; ++r) end = end || trimmed_row(s, r) == message(26);
      if (!more && !(end && !ended)) return;
      std::vector<std::string> rows;
      for (int r = 2; r <= 24; ++r) rows.push_back(trimmed_row(s, r));
      pages.push_back(rows);
      progress.push_back(s.row_text(1).substr(27, 30));
      if (more) {
        console().push_key(pages.size() <= answers.size() ? answers[pages.size() - 1] : " ");
      } else {
        ended = true;
        console().push_key("x");
      }
    };
    console().push_text("\r");  // the device prompt: the screen
    console().push_key("a");    // read by the Esc poll of the first statement
    run_compil(p());            // a pause or an end without its key would throw
    console().on_present = nullptr;
    EXPECT_EQ(console().pending(), 0u);
    return pages;
  }
  std::vector<std::string> progress;  // row 1 from column 28 at each page
};

TEST_F(CompilReport, PausesEveryScreenfulAndShowsEveryLine) {
  std::vector<std::string> expected = file_report();
  ASSERT_EQ(expected.size(), 64u);  // 20 errors of three lines, the summary's four
  expected.push_back("");
  expected.push_back(message(26));
  const auto pages = screen_report({});
  // Rows 2 to 23 hold 22 lines, and an error report is never cut by a pause: 7 reports a
  // page (21 rows), then 6 reports and the summary, then the last two lines.
  ASSERT_EQ(pages.size(), 4u);
  const size_t page_lines[] = {21, 21, 22, 2};
  std::vector<std::string> shown;
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i][22], "") << "row 24 stays free";
    for (size_t r = page_lines[i]; r < 23; ++r) EXPECT_EQ(pages[i][r], "") << i << " " << r;
    for (size_t r = 0; r < page_lines[i]; ++r) shown.push_back(pages[i][r]);
    // The progress line stands on row 1 of every page.
    EXPECT_EQ(progress[i].substr(0, 14), " Compilazione ") << i;
  }
  EXPECT_EQ(shown, expected);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(pages[i][0].ends_with(" A=b")) << pages[i][0];
  EXPECT_EQ(pages[0][0], " 3 A=b");  // the first error at the top of the first page
  EXPECT_EQ(pages[1][0], " 6 A=b");  // each page begins with a whole report
  EXPECT_FALSE(exists(dir_ / "BAD.BAS"));
}

TEST_F(CompilReport, EscAtAPauseStopsTheErrorsButNotTheSummary) {
  std::vector<std::string> file = file_report();
  const auto pages = screen_report({"\x1b"});
  ASSERT_EQ(pages.size(), 2u);  // the pause answered with Esc, then the end
  // The first page: the first 7 reports whole (21 rows), row 23 left free for the eighth.
  std::vector<std::string> first(file.begin(), file.begin() + 21);
  first.push_back("");
  EXPECT_EQ(std::vector<std::string>(pages[0].begin(), pages[0].begin() + 22), first);
  // After the pause: no more error reports, the summary with all 20 errors, message 26.
  std::string summary = message(24);
  summary.replace(summary.find('#'), 1, " 20");
  const std::vector<std::string> rest = {"", message(23), "", summary, "", message(26)};
  EXPECT_EQ(std::vector<std::string>(pages[1].begin(), pages[1].begin() + 6), rest);
  for (size_t r = 6; r < pages[1].size(); ++r) EXPECT_EQ(pages[1][r], "") << r;
  EXPECT_FALSE(exists(dir_ / "temp.tmp"));  // the compile went to its end
}

}  // namespace
}  // namespace compil
