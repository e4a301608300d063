// Unsaved work kept when the session ends under the editor: the recovery file beside the
// program (the program itself untouched, nothing written without changes, nothing left after
// a save), the question at the next start and what each answer does, and the recovery files
// that are never offered or written through.
#include "loe/recovery.h"

#include <signal.h>
#include <sys/stat.h>

#include "loe/loe_test_support.h"
#include "platform/cp437.h"

namespace loe {
namespace {
using namespace test;
namespace fs = std::filesystem;

const std::vector<std::string> kOnDisk = new_main_program().lines;
const std::vector<std::string> kChanged = {"PROGRAM PROVA", "{dichiarazione}", "BEGIN",
                                           "  {istruzione}", "END PROGRAM"};

// The recovery file is the user's own file, written and checked on the disk itself.
class RecoveryTest : public LoeFixture {
  bool real_disk() const override { return true; }

 protected:
  // The editor on the work file to its end: the signal of the session end that ended it, or
  // -1 when it was left by its keys.
  int run_to_end() {
    try {
      run_loe(p());
      return -1;
    } catch (const platform::TerminalQuit& q) {
      return q.signal;
    }
  }
  // The first line named with F3.
  void name_the_program() {
    keys({fkey(3)});
    type("PROVA\r");
  }
  // Whether the recovery question was on the screen at some wait, and in what colour.
  void watch_for_the_question() {
    asked_ = false;
    console().on_present = [this](const platform::Screen& s) {
      if (s.row_text(12).find(kRecoveryQuestion) == std::string::npos) return;
      asked_ = true;
      question_attr_ = s.attr_at(12, 20);
    };
  }
  bool asked_ = false;
  uint8_t question_attr_ = 0;
};

TEST_F(RecoveryTest, ASessionEndKeepsTheChangesBesideTheProgram) {
  for (int sig : {SIGHUP, SIGTERM}) {
    TearDown();
    SetUp();
    with_work_file(kOnDisk);
    name_the_program();
    console().push_session_end(sig);
    EXPECT_EQ(run_to_end(), sig);
    EXPECT_EQ(read_file("prog.loe"), crlf_lines(kOnDisk)) << sig;
    EXPECT_EQ(read_file("prog.loe.save"), crlf_lines(kChanged)) << sig;
    struct stat st {};
    ASSERT_EQ(::stat((dir() / "prog.loe.save").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(console().session_end_held());  // given back on the way out
  }
  // Code page 437 text is written as the program's own file is: UTF-8.
  TearDown();
  SetUp();
  with_work_file({"!caff\xC3\xA8", "PROGRAM nome"});
  keys({kDown});
  name_the_program();
  console().push_session_end(SIGHUP);
  EXPECT_EQ(run_to_end(), SIGHUP);
  EXPECT_EQ(read_file("prog.loe.save"), crlf_lines({"!caff\xC3\xA8", "PROGRAM PROVA"}));
}

// Before the editing starts there is no work to keep: the session's end is not held, and
// ends the program where it stands (on a terminal, at once).
TEST_F(RecoveryTest, TheEndIsHeldOnlyWhileEditing) {
  write_file("davo.prj", "prog\r\n");
  write_file("prog.loe", crlf_lines(kOnDisk));
  console().push_session_end(SIGHUP);  // at the device prompt
  EXPECT_THROW(run_loe(p()), platform::EndedBySignal);
  EXPECT_FALSE(exists("prog.loe.save"));
  EXPECT_FALSE(console().session_end_held());
}

TEST_F(RecoveryTest, NothingIsKeptWithoutUnsavedChanges) {
  struct Case {
    const char* what;
    std::vector<std::string> file;  // empty: no file yet
    std::function<void()> keys;
    bool saves;
  };
  const std::vector<Case> cases = {
      {"no change", kOnDisk, [] {}, false},
      {"cursor keys only", kOnDisk, [&] { keys({kDown, kEnd, kHome, kRight}); }, false},
      {"a new program, its skeleton unchanged", {}, [&] { keys({"x"}); }, false},
      {"changes saved with F9", kOnDisk, [&] { name_the_program(), keys({fkey(9)}); }, true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    write_file("prog.loe.save", "PROGRAM VECCHIO\r\n");  // from an earlier session
    with_work_file(c.file);
    keys({"n"});  // not taken
    c.keys();
    console().push_session_end(SIGHUP);
    EXPECT_EQ(run_to_end(), SIGHUP) << c.what;
    // A save makes the old recovery file out of date; otherwise it stays as it was.
    EXPECT_EQ(exists("prog.loe.save"), !c.saves) << c.what;
    if (!c.saves) {
      EXPECT_EQ(read_file("prog.loe.save"), "PROGRAM VECCHIO\r\n") << c.what;
    }
  }
}

TEST_F(RecoveryTest, TheNextStartOffersTheRecoveryFile) {
  struct Case {
    const char* answer;
    std::vector<std::string> shown;  // the program the editor opens
    bool recovery_after;             // after F6 "s" (leaving without saving)
  };
  const Case cases[] = {
      {"s", kChanged, true}, {"S", kChanged, true}, {"n", kOnDisk, true}, {kEnter.c_str(), kOnDisk, true}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    write_file("prog.loe.save", crlf_lines(kChanged));
    with_work_file(kOnDisk);
    keys({c.answer});
    watch_for_the_question();
    platform::Screen editing;
    console().on_present = [&, watch = console().on_present](const platform::Screen& s) {
      watch(s);
      if (s.row_text(1).starts_with(" Nome file")) editing = s;
    };
    keys({fkey(6), "s"});
    EXPECT_EQ(run_to_end(), -1);
    EXPECT_TRUE(asked_) << c.answer;
    EXPECT_EQ(question_attr_, 0x74) << c.answer;  // red on white
    for (int i = 0; i < int(c.shown.size()); ++i)
      EXPECT_EQ(editing.row_text(kWindowTop + i).substr(0, c.shown[size_t(i)].size()),
                c.shown[size_t(i)])
          << c.answer;
    EXPECT_EQ(read_file("prog.loe"), crlf_lines(kOnDisk)) << c.answer;
    EXPECT_EQ(exists("prog.loe.save"), c.recovery_after) << c.answer;
    console().on_present = nullptr;  // it writes to `editing`, which ends with this round
  }
  // Taken and saved: the program is the recovered one, and the recovery file has gone.
  write_file("prog.loe.save", crlf_lines(kChanged));
  with_work_file(kOnDisk);
  keys({"s", fkey(10)});
  EXPECT_EQ(run_to_end(), -1);
  EXPECT_EQ(read_file("prog.loe"), crlf_lines(kChanged));
  EXPECT_FALSE(exists("prog.loe.save"));
}

TEST_F(RecoveryTest, ARecoveredProgramStaysUnsavedUntilSaved) {
  // Taken, not changed further, and the session ends again: kept again, as it is still not
  // in the program's file.
  write_file("prog.loe.save", crlf_lines(kChanged));
  with_work_file(kOnDisk);
  keys({"s"});
  console().push_session_end(SIGTERM);
  EXPECT_EQ(run_to_end(), SIGTERM);
  EXPECT_EQ(read_file("prog.loe"), crlf_lines(kOnDisk));
  EXPECT_EQ(read_file("prog.loe.save"), crlf_lines(kChanged));
}

TEST_F(RecoveryTest, AProgramNeverSavedIsRecoveredInsteadOfANewOne) {
  write_file("prog.loe.save", crlf_lines(kChanged));
  with_work_file({});
  keys({"s", fkey(10)});
  bool new_question = false;
  console().on_present = [&](const platform::Screen& s) {
    if (s.row_text(12).find("File inesistente") != std::string::npos) new_question = true;
  };
  EXPECT_EQ(run_to_end(), -1);
  EXPECT_FALSE(new_question);
  EXPECT_EQ(read_file("prog.loe"), crlf_lines(kChanged));
  // Not taken: the question for a new program follows; left unsaved, the recovery file is
  // still there for the next time.
  write_file("prog.loe.save", crlf_lines(kChanged));
  fs::remove(dir() / "prog.loe");
  with_work_file({});
  keys({"n", "x", fkey(6), "s"});
  EXPECT_EQ(run_to_end(), -1);
  EXPECT_TRUE(new_question);
  EXPECT_FALSE(exists("prog.loe"));
  EXPECT_EQ(read_file("prog.loe.save"), crlf_lines(kChanged));
}

TEST_F(RecoveryTest, OnlyTheUsersOwnRecoveryFileIsOfferedAndNoneIsWrittenThroughALink) {
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const std::vector<Case> cases = {
      {"a link to a program", [&] {
         write_file("other.loe", crlf_lines(kChanged));
         fs::create_symlink(dir() / "other.loe", dir() / "prog.loe.save");
       }},
      {"the same as the program", [&] { write_file("prog.loe.save", crlf_lines(kOnDisk)); }},
      {"empty", [&] { write_file("prog.loe.save", ""); }},
      {"a folder", [&] { fs::create_directory(dir() / "prog.loe.save"); }},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.plant();
    with_work_file(kOnDisk);
    watch_for_the_question();
    name_the_program();
    console().push_session_end(SIGHUP);
    EXPECT_EQ(run_to_end(), SIGHUP) << c.what;
    EXPECT_FALSE(asked_) << c.what;
    EXPECT_EQ(read_file("prog.loe"), crlf_lines(kOnDisk)) << c.what;
    if (exists("other.loe")) {
      EXPECT_EQ(read_file("other.loe"), crlf_lines(kChanged)) << c.what;
    }
    // The link is replaced by a file of the user's own; a folder cannot be replaced.
    if (!fs::is_directory(dir() / "prog.loe.save")) {
      EXPECT_EQ(read_file("prog.loe.save"), crlf_lines(kChanged)) << c.what;
    }
    EXPECT_FALSE(fs::is_symlink(dir() / "prog.loe.save")) << c.what;
  }
}

}  // namespace
}  // namespace loe
