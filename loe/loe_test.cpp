// A whole run of the editor from its start: the file from the work file, the chooser or a
// typed name, the new-program question, files that cannot be loaded, damaged or missing data
// files, and a program built with templates and phrases that F5 prepares for the compiler.
#include "loe/loe.h"

#include <set>

#include "loe/loe_test_support.h"
#include "loe/output.h"
#include "platform/cp437.h"
#include "platform/text.h"
#include "testsupport/compiler/compile_for_test.h"

namespace loe {
namespace {
using namespace test;

class RunTest : public LoeFixture {
 protected:
  // A machine without a data folder: the data files are the ones copied here.
  void only_these_data_files(std::initializer_list<const char*> names) {
    for (const char* n : names)
      write_file(n, platform::disk_file_system().read(installed_data() / n, platform::kMaxDataFile));
    make_machine({});
  }
  std::string message(int n) const {
    return common::environment_setup(const_cast<RunTest*>(this)->p()).messages[size_t(n)];
  }
};

TEST_F(RunTest, TheInstalledMenuNamesFitTheirFields) {
  const auto names = read_menu_names(*p().files);
  std::set<std::string> seen;
  for (int i = 1; i <= kMenuNames; ++i) {
    const std::string& n = names[size_t(i)];
    EXPECT_FALSE(n.empty()) << i;
    // Declarations show in 10 columns, statements in 8, and every name in the header's 9;
    // a statement name leaves a blank before the next item of its menu row.
    EXPECT_LE(n.size(), size_t(i <= kDeclarationTemplates ? kNameField : kStatementField - 1))
        << n;
    EXPECT_TRUE(seen.insert(n).second) << "twice: " << n;
  }
  EXPECT_EQ(names[4], "Procedura");
  // Items may be spread over lines freely, quoted or not.
  write_file("loe.dat", "A, \"B\"\r\n");
  for (int i = 3; i <= kMenuNames; ++i)
    write_file("loe.dat", read_file("loe.dat") + "N" + std::to_string(i) + (i % 4 ? "," : "\r\n"));
  const auto mine = read_menu_names(*p().files);
  EXPECT_EQ(mine[1], "A");
  EXPECT_EQ(mine[2], "B");
  EXPECT_EQ(mine[35], "N35");
}

TEST_F(RunTest, AMissingFileAsksForANewProgramOrLibrary) {
  write_file("davo.prj", "prog\r\n");
  keys({kEnter});  // the device
  keys({"s"});     // the question: a library
  bool asked = false;
  console().on_present = [&](const platform::Screen& s) {
    if (s.row_text(12).find(platform::utf8_to_cp437("File inesistente")) != std::string::npos) {
      asked = true;
      EXPECT_EQ(s.attr_at(12, 20), 0x74);  // red on white
    }
  };
  keys({fkey(9), fkey(6), "s"});
  ASSERT_TRUE(run());
  EXPECT_TRUE(asked);
  EXPECT_EQ(read_file("prog.loe"), "  {dichiarazione}\r\n");
  // An empty file has no program to start from: the same question.
  write_file("prog.loe", "");
  asked = false;
  keys({kEnter, "x", fkey(10)});
  ASSERT_TRUE(run());
  EXPECT_TRUE(asked);
  EXPECT_EQ(read_file("prog.loe"), crlf_lines(new_main_program().lines));
}

TEST_F(RunTest, AFileThatCannotBeLoadedIsNeverTakenForAMissingOne) {
  std::string big;
  for (int i = 0; i < 5000; ++i) big += "X=1\r\n";
  write_file("davo.prj", "prog\r\n");
  write_file("prog.loe", big);
  keys({kEnter, " "});
  ASSERT_TRUE(run());
  EXPECT_TRUE(was_shown(platform::utf8_to_cp437("Il file prog.loe non si può aprire")));
  EXPECT_FALSE(was_shown_prefix(platform::utf8_to_cp437("File inesistente")));
  EXPECT_EQ(read_file("prog.loe"), big);
  // A folder of that name cannot be read either.
  remove_file("prog.loe");
  make_folder("prog.loe");
  shown_.clear();
  keys({kEnter, " "});
  ASSERT_TRUE(run());
  EXPECT_TRUE(was_shown(platform::utf8_to_cp437("Il file prog.loe non si può aprire")));
}

TEST_F(RunTest, TheChooserPicksAFile) {
  write_file("a.loe", "PROGRAM A\r\n");
  write_file("b.loe", "PROGRAM B\r\nBEGIN\r\n");
  write_file("c.r", "X\r\n");
  keys({kRight, kEnter, kEnter});  // b.loe, the screen
  keys({fkey(6), "s"});
  platform::Screen at_start;
  console().on_present = [&](const platform::Screen& s) {
    if (console().pending() == 2) at_start = s;
  };
  ASSERT_TRUE(run());
  EXPECT_EQ(commands().lines.at(0), "dir *.loe /w > dd.tmp");
  EXPECT_EQ(at_start.row_text(1).substr(0, 18), " Nome file : b.loe");
  EXPECT_EQ(at_start.row_text(7).substr(0, 6), "BEGIN ");
  EXPECT_FALSE(exists("dd.tmp"));
}

TEST_F(RunTest, AfterTheChooserANameIsTyped) {
  keys({kEsc});
  type("nuovo\r");
  keys({kEnter, "x"});  // the device; a main program
  keys({fkey(10)});
  ASSERT_TRUE(run());
  EXPECT_EQ(read_file("nuovo.LOE"), crlf_lines(new_main_program().lines));
  // An empty name leaves the editor at once.
  keys({kEsc, kEnter});
  ASSERT_TRUE(run());
  EXPECT_EQ(console().pending(), 0u);
}

TEST_F(RunTest, MissingOrShortDataFilesEndTheRunWithTheErrorReport) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"missing loe.dat",
       [&] {
         only_these_data_files({"davo.msg", "davo.ini", "key.dat", "tavcomp.dat"});
       },
       "Errore : 53"},
      {"short loe.dat", [&] { write_file("loe.dat", "\"Costanti\",\"Vettori\"\r\n"); },
       "Errore : 62"},
      {"missing tavcomp.dat",
       [&] {
         only_these_data_files({"davo.msg", "davo.ini", "key.dat", "loe.dat"});
       },
       "Errore : 53"},
      {"short tavcomp.dat", [&] { write_file("tavcomp.dat", "1,2,3\r\n"); }, "Errore : 62"},
      // Any number of files is listed; a listing that cannot be read (a folder where
      // dd.tmp should be) still fails, inside the editor's handler.
      {"chooser cannot list",
       [&] { make_folder("dd.tmp"); },
       "Errore : 75"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.prepare();
    keys({" "});
    EXPECT_TRUE(run()) << c.what;
    EXPECT_TRUE(was_shown(c.shown)) << c.what << ": " << ::testing::PrintToString(shown_);
    EXPECT_EQ(console().pending(), 0u) << c.what;
  }
}

TEST_F(RunTest, WithoutTheMessageFileTheShellIsTold) {
  // DAVO21 cannot come back without its data files: the failure goes up to it, and no key
  // is waited for.
  only_these_data_files({"davo.ini", "key.dat", "tavcomp.dat", "loe.dat"});
  keys({" "});
  EXPECT_THROW(run_loe(p()), common::DataFileError);
  EXPECT_EQ(console().pending(), 1u);
}

TEST_F(RunTest, DamagedProgramsLoadWithoutHarm) {
  std::string junk;
  for (int i = 0; i < 3000; ++i) junk += char((i * 131 + 7) & 0xFF);
  write_file("davo.prj", "prog\r\n");
  write_file("prog.loe", junk);
  keys({kEnter, kEnd, kPgUp, fkey(1), " ", fkey(5), " ", fkey(6), "s"});
  ASSERT_TRUE(run());
  EXPECT_TRUE(exists("prog.r"));
  EXPECT_EQ(read_file("prog.loe"), junk);  // never written without F9

  write_file("prog.loe", "PROGRAM " + std::string(100000, 'A') + "\r\nBEGIN\r\nEND PROGRAM\r\n");
  keys({kEnter, fkey(4), kEnter, fkey(5), " ", fkey(9), fkey(6), "s"});
  ASSERT_TRUE(run());
  EXPECT_EQ(read_file("prog.r").size(), 100008u + 2 + 7 + 13);
  EXPECT_EQ(read_file("prog.loe").size(), 100008u + 2 + 7 + 13);
}

// The user's road: a new program, its name, a FOR loop that prints, F5, F10; the source
// compiles.
TEST_F(RunTest, AProgramBuiltWithTemplatesAndPhrasesCompiles) {
  write_file("davo.prj", "prog\r\n");
  keys({kEnter, "x"});  // the device, a new main program
  keys({fkey(3)});
  type("CONTA\r");
  keys({kDown, kDown, kDown, fkey(1), kRight, kEnter});  // FOR var=... TO ... STEP ...
  for (const char* phrase : {"I", "1", "3"}) {
    keys({fkey(3)});
    type(std::string(phrase) + "\r");
  }
  keys({kDown, fkey(1)});
  for (int i = 0; i < 6; ++i) keys({kRight});  // from FOR to PRINT
  keys({kEnter, fkey(3)});
  type("I\r");
  keys({fkey(5), " ", fkey(10)});
  ASSERT_TRUE(run());
  EXPECT_EQ(read_file("prog.loe"),
            crlf_lines({"PROGRAM CONTA", "{dichiarazione}", "BEGIN", "  {istruzione}",
                        "  FOR I=1 TO 3 STEP espressione", "    {istruzione}", "    PRINT(I)",
                        "    {istruzione}", "  END FOR", "  {istruzione}", "END PROGRAM"}));
  const std::string r = read_file("prog.r");
  EXPECT_EQ(r, crlf_lines({"PROGRAM CONTA", "BEGIN", "  FOR I=1 TO 3", "    PRINT(I)", "  END FOR",
                           "END PROGRAM"}));
  EXPECT_TRUE(was_shown(platform::utf8_to_cp437("Il sorgente pronto da compilare è: prog.r")));
  std::string source;
  for (char c : r)
    if (c != '\r') source += c;
  const compiler::TestCompile c = compiler::compile_for_test(source);
  EXPECT_EQ(c.outcome.kind, compiler::CompileOutcome::Written) << c.report;
  EXPECT_NE(c.basic.find("PRINT"), std::string::npos) << c.basic;
}

}  // namespace
}  // namespace loe
