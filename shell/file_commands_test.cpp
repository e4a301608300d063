// Tests of work, dir, del, ren, and the copy of type (with the pager) and print, with
// their failures going to the general error handler.
#include "shell/file_commands.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>

#include "shell/commands.h"
#include "testsupport/headless_fixture.h"
#include "testsupport/hostile_files.h"

namespace shell {
namespace {

class FileCommandsTest : public testsupport::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    env = common::environment_setup(p());
  }
  static std::string numbered(int n, const char* eol) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "riga " + std::to_string(i) + eol;
    return s;
  }
  // The code of a failing command, after the handler has run as the loop runs it.
  int failure_of(const std::function<void()>& command) {
    try {
      command();
    } catch (const platform::BasicError& e) {
      console().push_key("k");
      general_error(p(), env);
      return e.code();
    }
    return 0;
  }
  // Keys typed while a copy runs are read by its Esc poll, so the script answers each
  // pause and the key marker only when it shows (and counts the answers).
  void answer_when_asked() {
    more_ = marker_ = false;
    console().on_present = [this](const platform::Screen& s) {
      const bool more = s.row_text(s.lines()).rfind("----- More ------", 0) == 0;
      const bool marker = s.row_text(s.lines()).substr(76, 3) == " T ";
      if (more && !more_) {
        pauses.emplace_back(s.row_text(1).substr(0, 7), s.row_text(23).substr(0, 7));
        console().push_key("p");
      }
      if (marker && !marker_) {
        ++markers;
        console().push_key("m");
      }
      more_ = more;
      marker_ = marker;
    };
  }
  common::Environment env;
  std::vector<std::pair<std::string, std::string>> pauses;  // first and last text rows
  int markers = 0;

 private:
  bool more_ = false, marker_ = false;
};

TEST_F(FileCommandsTest, WorkRecordsTheNameInDavoPrj) {
  work_command(p(), env, "DEMO");
  EXPECT_EQ(env.work_file, "DEMO");
  EXPECT_EQ(read_file("davo.prj"), "DEMO\r\n");
  EXPECT_EQ(common::read_work_file(*p().files), "DEMO");
  work_command(p(), env, "");
  EXPECT_EQ(env.work_file, "");
  EXPECT_EQ(read_file("davo.prj"), "\r\n");
  EXPECT_EQ(common::read_work_file(*p().files), "");
}

TEST_F(FileCommandsTest, DirListsThePatternAndWaits) {
  write_file("uno.r", "x");
  write_file("due.r", "x");
  write_file("tre.txt", "x");
  console().push_key("k");
  dir_command(p(), "*.r");
  EXPECT_EQ(console().pending(), 0u);
  EXPECT_EQ(text(1, 1, 31), " Volume in drive C has no label");
  EXPECT_EQ(text(4, 1, 5), "due.r");
  EXPECT_EQ(text(5, 1, 5), "uno.r");
  EXPECT_EQ(text(6).find("2 file(s)"), 8u);
  EXPECT_EQ(text(25, 77, 79), " T ");
  console().push_key("k");
  dir_command(p(), "");  // "*.*"
  EXPECT_EQ(text(5, 1, 7), "tre.txt");
}

TEST_F(FileCommandsTest, LongDirPausesLikeType) {
  for (int i = 1; i <= 30; ++i) write_file("f" + std::to_string(100 + i) + ".r", "x");
  answer_when_asked();
  dir_command(p(), "*.r");
  // 3 heading rows and 30 entries, 2 summary rows: one pause after 23 rows.
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_EQ(pauses[0].first, " Volume");
  EXPECT_EQ(pauses[0].second, "f120.r ");
  EXPECT_EQ(text(1, 1, 6), "f121.r");
  EXPECT_EQ(markers, 1);
  EXPECT_EQ(console().pending(), 0u);
}

TEST_F(FileCommandsTest, DelAndRen) {
  write_file("a.tmp", "1");
  write_file("b.tmp", "2");
  write_file("keep.r", "3");
  del_command(p(), env, "*.tmp");
  EXPECT_FALSE(exists("a.tmp"));
  EXPECT_FALSE(exists("b.tmp"));
  EXPECT_TRUE(exists("keep.r"));
  ren_command(p(), env, "keep.r", "kept.r");
  EXPECT_EQ(read_file("kept.r"), "3");
  EXPECT_FALSE(exists("keep.r"));

  // Missing arguments: the argument-error notice, two keys.
  for (auto call : std::initializer_list<std::function<void()>>{
           [&] { del_command(p(), env, ""); }, [&] { ren_command(p(), env, "kept.r", ""); },
           [&] { ren_command(p(), env, "", "x"); }}) {
    keys({"1", "2", "3"});
    call();
    EXPECT_EQ(console().pending(), 1u);
    while (console().pending()) (void)p().inkey();
  }
  EXPECT_TRUE(exists("kept.r"));
}

TEST_F(FileCommandsTest, FailuresGoToTheErrorNotice) {
  write_file("a.r", "1");
  write_file("b.r", "2");
  namespace err = platform::err;
  EXPECT_EQ(failure_of([&] { del_command(p(), env, "nothing.r"); }), err::kFileNotFound);
  EXPECT_EQ(failure_of([&] { ren_command(p(), env, "nothing.r", "x.r"); }), err::kFileNotFound);
  EXPECT_EQ(failure_of([&] { ren_command(p(), env, "a.r", "b.r"); }), err::kFileAlreadyExists);
  EXPECT_EQ(read_file("b.r"), "2");  // nothing was overwritten
  EXPECT_EQ(failure_of([&] { copy_command(p(), env, "nothing.r", kScreenDevice); }),
            err::kFileNotFound);
  EXPECT_EQ(failure_of([&] { copy_command(p(), env, "nothing.r", kPrinterDevice); }),
            err::kFileNotFound);
  p().files->set_print_command("");  // no printer
  EXPECT_EQ(failure_of([&] { copy_command(p(), env, "a.r", kPrinterDevice); }), err::kDeviceFault);
  // The handler closed what the failed copy had opened.
  EXPECT_FALSE(p().files->is_open(1));
  EXPECT_FALSE(p().files->is_open(2));
  EXPECT_NE(text(12).find(env.message(0)), std::string::npos);
  EXPECT_EQ(console().pending(), 0u);
}

// `type` of a FIFO, of a link to /dev/zero or of a file past the text bound: the error
// notice, not a copy that blocks or never ends (run in a child under a deadline).
TEST_F(FileCommandsTest, TypeRefusesFifosDevicesAndOversizedFiles) {
  use_real_disk();
  for (testsupport::Hostile h : testsupport::kHostileKinds) {
    ASSERT_TRUE(testsupport::plant(dir() / "x.r", h, platform::kMaxTextFile + 1));
    const int code = testsupport::run_in_child(
        [&] { return failure_of([&] { copy_command(p(), env, "x.r", kScreenDevice); }); });
    EXPECT_EQ(code, platform::err::kPathFileAccessError) << testsupport::hostile_name(h);
  }
}

TEST_F(FileCommandsTest, TypeOfSixtyLinesPausesTwice) {
  write_file("long.txt", numbered(60, "\r\n"));
  answer_when_asked();
  copy_command(p(), env, "long.txt", kScreenDevice);
  EXPECT_EQ(console().pending(), 0u);
  EXPECT_EQ(markers, 1);
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[0], std::make_pair(std::string("riga 1 "), std::string("riga 23")));
  EXPECT_EQ(pauses[1], std::make_pair(std::string("riga 24"), std::string("riga 46")));
  EXPECT_EQ(text(1, 1, 7), "riga 47");
  EXPECT_EQ(text(14, 1, 7), "riga 60");
  EXPECT_EQ(text(15, 1, 7), "       ");
  EXPECT_EQ(text(25, 77, 79), " T ");
  EXPECT_EQ(attr(1, 1), 31);  // Menu
}

// On a taller screen the pause still comes at row 24 (23 rows of text a screenful); only
// the prompt and the key marker move to the last row.
TEST_F(FileCommandsTest, TypeOnATallScreenPausesAtRow24WithThePromptOnTheLastRow) {
  write_file("long.txt", numbered(30, "\r\n"));
  for (int lines : {43, 50}) {
    screen().set_width(80, lines);
    pauses.clear();
    markers = 0;
    std::vector<int> more_rows;
    answer_when_asked();
    auto answer = console().on_present;
    console().on_present = [&](const platform::Screen& s) {
      for (int r = 1; r <= s.lines(); ++r)
        if (s.row_text(r).rfind("----- More ------", 0) == 0) more_rows.push_back(r);
      answer(s);
    };
    copy_command(p(), env, "long.txt", kScreenDevice);
    ASSERT_EQ(pauses.size(), 1u) << lines;
    EXPECT_EQ(pauses[0], std::make_pair(std::string("riga 1 "), std::string("riga 23")));
    ASSERT_FALSE(more_rows.empty());
    for (int r : more_rows) EXPECT_EQ(r, lines);
    EXPECT_EQ(text(1, 1, 7), "riga 24");
    EXPECT_EQ(text(7, 1, 7), "riga 30");
    EXPECT_EQ(text(8, 1, 7), "       ");
    EXPECT_EQ(text(lines, 77, 79), " T ");
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(console().pending(), 0u);
    console().on_present = nullptr;
  }
}

TEST_F(FileCommandsTest, TypeShowsLfAndCrLfFilesOneLinePerRow) {
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    write_file("t.txt", numbered(3, eol));
    answer_when_asked();
    copy_command(p(), env, "t.txt", kScreenDevice);
    EXPECT_EQ(text(1, 1, 8), "riga 1  ") << int(eol[0]);
    EXPECT_EQ(text(2, 1, 8), "riga 2  ");
    EXPECT_EQ(text(3, 1, 8), "riga 3  ");
    EXPECT_EQ(text(4, 1, 8), "        ");
  }
}

TEST_F(FileCommandsTest, EscStopsTheCopyAtOnce) {
  write_file("long.txt", numbered(60, "\n"));
  keys({"\x1b", "k"});
  copy_command(p(), env, "long.txt", kScreenDevice);
  EXPECT_EQ(console().pending(), 0u);
  EXPECT_EQ(text(1, 1, 7), "riga 1 ");
  EXPECT_EQ(text(2, 1, 7), "       ");
  EXPECT_EQ(text(25, 77, 79), " T ");
}

TEST_F(FileCommandsTest, TypeWithoutANameNeedsThreeKeys) {
  keys({"1", "2", "3", "4"});
  copy_command(p(), env, "", kScreenDevice);
  EXPECT_EQ(console().pending(), 1u);
}

TEST_F(FileCommandsTest, PrintSendsTheFileToThePrinterAndLeavesTheScreenEmpty) {
  use_real_disk();  // the print command writes a file of its own
  const std::string text_in = "prima riga\r\nseconda\r\n";
  write_file("p.txt", text_in);
  const std::string out = (dir() / "printed.txt").string();
  p().files->set_print_command("tee " + out);
  answer_when_asked();
  copy_command(p(), env, "p.txt", kPrinterDevice);
  // The line ends are the printer device's business; the text arrives whole and in order.
  std::string printed = read_file("printed.txt");
  std::erase(printed, '\r');
  EXPECT_EQ(printed, "prima riga\nseconda\n");
  EXPECT_EQ(text(1), std::string(80, ' '));
  EXPECT_EQ(attr(1, 1), 31);
  EXPECT_EQ(text(25, 77, 79), " T ");
  EXPECT_EQ(markers, 1);
  EXPECT_TRUE(pauses.empty());  // the screen row does not move: no pager
}

TEST_F(FileCommandsTest, EscStopsPrintingToo) {
  use_real_disk();  // the print command writes a file of its own
  write_file("long.txt", numbered(100, "\r\n"));
  const std::string out = (dir() / "printed.txt").string();
  p().files->set_print_command("tee " + out);
  keys({"\x1b", "k"});
  copy_command(p(), env, "long.txt", kPrinterDevice);
  EXPECT_EQ(console().pending(), 0u);
  std::string printed = read_file("printed.txt");
  EXPECT_EQ(printed.find("riga 17"), std::string::npos);  // stopped within 16 lines
  EXPECT_NE(printed.find("riga 16"), std::string::npos);
}

TEST_F(FileCommandsTest, PrinterThatFailsIsADeviceFault) {
  use_real_disk();  // the print command runs in the folder
  write_file("p.txt", "x\r\n");
  p().files->set_print_command("false");
  EXPECT_EQ(failure_of([&] { copy_command(p(), env, "p.txt", kPrinterDevice); }),
            platform::err::kDeviceFault);
}

// A print command that never reads (a printer script that sleeps) neither hangs print nor
// outlives it: the text waits in a queue, print waits with Esc still polled, and Esc ends
// the command. A short text (Esc heard while print waits for the command) and one larger
// than the socket takes (a blocking write would hang before any poll; Esc heard in the copy).
TEST_F(FileCommandsTest, APrintCommandThatNeverReadsIsAbandonedWithEsc) {
  use_real_disk();  // the print command runs in the folder
  const std::string texts[] = {"breve\r\n", std::string(200, 'x') + "\r\n" + numbered(20000, "\r\n")};
  for (const std::string& text_to_print : texts) {
    write_file("p.txt", text_to_print);
    std::filesystem::remove(dir() / "printer.pid");
    p().files->set_print_command("echo $$ > printer.pid; exec sleep 300");
    keys({"\x1b", "k"});
    auto printing = std::async(std::launch::async, [&] {
      copy_command(p(), env, "p.txt", kPrinterDevice);
    });
    const bool ended = printing.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    const pid_t printer = pid_t(std::stol("0" + read_file("printer.pid")));
    if (!ended && printer > 0) ::kill(printer, SIGKILL);  // let the copy end, then fail
    printing.wait();
    ASSERT_TRUE(ended) << "print waited for a command that never reads";
    ASSERT_GT(printer, 0);
    errno = 0;
    EXPECT_EQ(::kill(printer, 0), -1) << "the print command outlived the print";
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(console().pending(), 0u);
    EXPECT_EQ(text(25, 77, 79), " T ");
  }
}

// The printed text reaches the command line on its standard input; the file's name is no
// part of it, whatever it looks like.
TEST_F(FileCommandsTest, ThePrintCommandGetsTheTextAndNeverTheName) {
  use_real_disk();  // the print command runs in the folder
  p().files->set_print_command("printf '%s|' \"$0\" \"$@\" >> args.txt; cat >> printed.txt");
  const char* names[] = {"-n.txt", "+x.txt", "a;touch pwned.txt", "$(touch pwned).txt"};
  std::string expected;
  for (const char* name : names) {
    answer_when_asked();
    write_file(name, std::string("testo di ") + name + "\r\n");
    expected += std::string("testo di ") + name + "\n";
    copy_command(p(), env, name, kPrinterDevice);
  }
  EXPECT_EQ(markers, 4);
  EXPECT_EQ(read_file("printed.txt"), expected);
  EXPECT_EQ(read_file("args.txt"), "/bin/sh|/bin/sh|/bin/sh|/bin/sh|");
  EXPECT_FALSE(std::filesystem::exists(dir() / "pwned"));
}

}  // namespace
}  // namespace shell
