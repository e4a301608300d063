// Saving, F5 source preparation and printing as texts, the replacement of files that never
// destroys the old one, and a template-built program that the compiler accepts.
#include "loe/output.h"

#include <unistd.h>

#include <algorithm>

#include "loe/expansion.h"
#include "loe/loe_test_support.h"
#include "platform/basic_error.h"
#include "testsupport/compiler/compile_for_test.h"
#include "testsupport/hostile_files.h"

namespace loe {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  size_t a = 0;
  for (size_t b; (b = text.find("\r\n", a)) != std::string::npos; a = b + 2)
    v.push_back(text.substr(a, b - a));
  return v;
}

struct PrepareCase {
  const char* rule;
  std::vector<std::string> program;
  std::vector<std::string> source;
  int left_out;
};

TEST(Prepare, EveryRuleOnATableOfLines) {
  const std::vector<PrepareCase> cases = {
      {"placeholders", {"{dichiarazione}", "  {istruzione}", "    {case_label}"}, {}, 0},
      // Written as they stand, even with a placeholder's or a phrase's word in them.
      {"comments and directives",
       {"!commento", "!$KEY", "!", "!un {istruzione} da fare", "!nome e lista"},
       {"!commento", "!$KEY", "!", "!un {istruzione} da fare", "!nome e lista"},
       0},
      {"unfilled step", {"  FOR I=1 TO 9 STEP espressione"}, {"  FOR I=1 TO 9"}, 0},
      {"unfilled limit", {"  FOR I=1 TO espressione STEP espressione"}, {}, 1},
      {"unfilled variable", {"  FOR var=1 TO 2 STEP espressione"}, {}, 1},
      {"unfilled print list", {"    PRINT(lista)"}, {"PRINT"}, 0},
      {"procedure and its calls",
       {"PROCEDURE STAMPA(lista)", "  STAMPA(lista)", "  ALTRA(lista)", "  XSTAMPA(lista)"},
       {"PROCEDURE STAMPA", "STAMPA"},
       2},
      {"call before its heading", {"  P(lista)", "PROCEDURE P(lista)"}, {"PROCEDURE P"}, 1},
      {"unfilled name", {"PROCEDURE nome(lista)"}, {}, 1},
      {"unfilled phrases", {"IF condizione", "  X=espressione", "  var=1", "DIM lista"}, {}, 4},
      {"filled lines stay as they are",
       {"PROGRAM P", "  X=1", "END PROGRAM"},
       {"PROGRAM P", "  X=1", "END PROGRAM"},
       0},
      {"new program", new_main_program().lines, {"BEGIN", "END PROGRAM"}, 1},
  };
  for (const PrepareCase& c : cases) {
    const PreparedSource s = prepare_source(program_from_lines(c.program));
    EXPECT_EQ(lines_of(s.text), c.source) << c.rule;
    EXPECT_EQ(s.left_out, c.left_out) << c.rule;
  }
}

TEST(Prepare, MoreThanThirtyUnfilledProceduresAllKeepWorking) {
  std::vector<std::string> prog;
  for (int i = 1; i <= 40; ++i) prog.push_back("PROCEDURE P" + std::to_string(i) + "(lista)");
  prog.push_back("BEGIN");
  for (int i = 1; i <= 40; ++i) prog.push_back("  P" + std::to_string(i) + "(lista)");
  const PreparedSource s = prepare_source(program_from_lines(prog));
  EXPECT_EQ(s.procedures.size(), 40u);
  EXPECT_EQ(s.left_out, 0);
  const auto out = lines_of(s.text);
  ASSERT_EQ(out.size(), 81u);
  EXPECT_EQ(out[39], "PROCEDURE P40");
  EXPECT_EQ(out[80], "P40");
}

TEST(Print, HundredLinesMakeTwoPagesAndOneFormFeed) {
  std::vector<std::string> prog;
  for (int i = 1; i <= 100; ++i) prog.push_back("  X=" + std::to_string(i));
  const std::string text =
      print_text(program_from_lines(prog), "prova.loe", "03-14-2027", "10:05:09");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\f');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
  const auto lines = lines_of(text.substr(0, text.size() - 1));
  const std::string header1 = std::string("prova.loe") + std::string(19, ' ') +
                              "-- DAVO SYSTEM --14-03-2027  10:05:09  -- pag. 1 ";
  ASSERT_EQ(lines.size(), 3u + 57u + 2u + 3u + 43u);
  EXPECT_EQ(lines[0], header1);
  EXPECT_EQ(lines[1], std::string(80, char(205)));
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "  X=1");
  EXPECT_EQ(lines[59], "  X=57");
  EXPECT_EQ(lines[60], "");
  EXPECT_EQ(lines[61], "");
  EXPECT_EQ(lines[62], header1.substr(0, header1.size() - 3) + " 2 ");
  EXPECT_EQ(lines[65], "  X=58");
  EXPECT_EQ(lines.back(), "  X=100");
  // Exactly 57 lines fill one page: no second header.
  const std::string one = print_text(program_from_lines(std::vector<std::string>(57, "A")), "a",
                                     "01-02-2027", "00:00:00");
  EXPECT_EQ(one.find("pag. 2"), std::string::npos);
}

// Links, modes, a read-only folder and hostile files planted by hand: the real disk.
class FileOutput : public test::LoeFixture {
  bool real_disk() const override { return true; }
};

// The names in the folder: a scratch file left behind would show here.
std::vector<std::string> folder_names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FileOutput, SaveAndLoadGiveBackTheSameProgram) {
  Program m = new_main_program();
  insert_template(m, 4, statement_template(6), 2);  // CASE with its labels
  insert_comment(m, 1, "un commento qualsiasi, con {istruzione}");
  m.lines.push_back("   ");
  replace_file(*p().files, "prova.loe", loe_text(m));
  const Program back = load_program(*p().files, "prova.loe");
  EXPECT_EQ(back.lines, m.lines);
  EXPECT_EQ(back.boundary, boundary_of(m.lines));
  EXPECT_EQ(folder_names(dir()), std::vector<std::string>{"prova.loe"});
}

TEST_F(FileOutput, AFailedWriteLeavesTheOldFileAsItWas) {
  write_file("prova.loe", "OLD\r\n");
  {
    testsupport::DiskFullAfter full(4096);
    try {
      replace_file(*p().files, "prova.loe", std::string(100000, 'X'));
      ADD_FAILURE() << "the full disk went unnoticed";
    } catch (const platform::BasicError& e) {
      EXPECT_EQ(e.code(), platform::err::kDiskFull);
    }
  }
  EXPECT_EQ(read_file("prova.loe"), "OLD\r\n");
  EXPECT_EQ(folder_names(dir()), std::vector<std::string>{"prova.loe"});
}

// What another user of a class folder may plant under the scratch name that a save once
// used: a link to a file of the user's, a link to /dev/full, a folder. The save goes
// through and none of them is touched.
TEST_F(FileOutput, APlantedScratchNameIsNeverFollowed) {
  namespace fs = std::filesystem;
  write_file("precious.txt", "mine\r\n");
  for (const char* planted : {"link", "full", "folder"}) {
    write_file("prova.loe", "OLD\r\n");
    const fs::path at = dir() / "prova.loe.$$$";
    if (std::string(planted) == "link") fs::create_symlink(dir() / "precious.txt", at);
    if (std::string(planted) == "full") fs::create_symlink("/dev/full", at);
    if (std::string(planted) == "folder") fs::create_directory(at);
    replace_file(*p().files, "prova.loe", "NEW\r\n");
    EXPECT_EQ(read_file("prova.loe"), "NEW\r\n") << planted;
    EXPECT_EQ(read_file("precious.txt"), "mine\r\n") << planted;
    EXPECT_TRUE(fs::exists(fs::symlink_status(at))) << planted;
    EXPECT_EQ(std::string(planted) == "folder", fs::is_directory(fs::symlink_status(at)));
    fs::remove(at);
  }
  EXPECT_EQ(folder_names(dir()), (std::vector<std::string>{"precious.txt", "prova.loe"}));
}

// A read-only program is not replaced (the rename would go around its permission), and a
// private one stays private.
TEST_F(FileOutput, TheOldFilesModeIsKeptAndAReadOnlyFileIsRefused) {
  namespace fs = std::filesystem;
  write_file("prova.loe", "OLD\r\n");
  fs::permissions(dir() / "prova.loe", fs::perms::owner_read | fs::perms::owner_write);
  replace_file(*p().files, "prova.loe", "NEW\r\n");
  EXPECT_EQ(read_file("prova.loe"), "NEW\r\n");
  EXPECT_EQ(fs::status(dir() / "prova.loe").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  fs::permissions(dir() / "prova.loe", fs::perms::owner_read | fs::perms::group_read |
                                           fs::perms::others_read);
  try {
    replace_file(*p().files, "prova.loe", "NEWER\r\n");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), platform::err::kPermissionDenied);
  }
  EXPECT_EQ(read_file("prova.loe"), "NEW\r\n");
  EXPECT_EQ(folder_names(dir()), std::vector<std::string>{"prova.loe"});
}

TEST_F(FileOutput, AReadOnlyFolderKeepsTheOldFile) {
  write_file("prova.loe", "OLD\r\n");
  std::filesystem::permissions(
      dir(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::access(dir().c_str(), W_OK) == 0) {
    std::filesystem::permissions(dir(), std::filesystem::perms::owner_all);
    GTEST_SKIP() << "running with rights that write into a read-only folder";
  }
  EXPECT_THROW(replace_file(*p().files, "prova.loe", "NEW\r\n"), platform::BasicError);
  std::filesystem::permissions(dir(), std::filesystem::perms::owner_all);
  EXPECT_EQ(read_file("prova.loe"), "OLD\r\n");
}

// A program built from the templates the way a user builds it: a FOR loop that prints.
TEST(Prepare, ATemplateBuiltProgramCompiles) {
  Program m = new_main_program();
  insert_template(m, 4, statement_template(2), 2);  // FOR var=... under "  {istruzione}"
  insert_template(m, 6, statement_template(8), 4);  // PRINT(lista) inside the loop
  ASSERT_EQ(m.line(5), "  FOR var=espressione TO espressione STEP espressione");
  ASSERT_EQ(m.line(7), "    PRINT(lista)");
  m.lines[0] = "PROGRAM CONTA";
  m.lines[4] = "  FOR I=1 TO 3 STEP espressione";
  m.lines[6] = "    PRINT(I)";
  const PreparedSource src = prepare_source(m);
  EXPECT_EQ(src.left_out, 0);
  std::string source;
  for (auto& l : lines_of(src.text)) source += l + "\n";
  EXPECT_EQ(source, "PROGRAM CONTA\nBEGIN\n  FOR I=1 TO 3\n    PRINT(I)\n  END FOR\nEND PROGRAM\n");
  const compiler::TestCompile c = compiler::compile_for_test(source);
  EXPECT_NE(c.basic, "") << c.report;
  EXPECT_NE(c.report.find("Nessun errore"), std::string::npos) << c.report;
  EXPECT_EQ(c.outcome.kind, compiler::CompileOutcome::Written) << c.report;
  EXPECT_EQ(c.outcome.error_count, 0);
}

// A directive inserted with F7 reaches the compiler, and a comment inserted with F8 stays
// in the student's source.
TEST(Prepare, DirectivesAndCommentsReachTheCompiler) {
  Program m = new_main_program();
  m.lines[0] = "PROGRAM MEZZI";
  insert_comment(m, 1, "$DOUBLE");  // F7 on line 1: "!$DOUBLE" after the heading
  insert_template(m, 5, statement_template(8), 2);  // PRINT(lista) under "  {istruzione}"
  ASSERT_EQ(m.line(6), "  PRINT(lista)");
  m.lines[5] = "  PRINT(1/3)";
  insert_comment(m, 5, " un terzo, in doppia precisione");  // F8 above the PRINT
  const PreparedSource src = prepare_source(m);
  EXPECT_EQ(src.left_out, 0);
  std::string source;
  for (auto& l : lines_of(src.text)) source += l + "\n";
  EXPECT_EQ(source,
            "PROGRAM MEZZI\n!$DOUBLE\nBEGIN\n! un terzo, in doppia precisione\n  PRINT(1/3)\n"
            "END PROGRAM\n");
  const compiler::TestCompile c = compiler::compile_for_test(source);
  EXPECT_EQ(c.outcome.kind, compiler::CompileOutcome::Written) << c.report;
  EXPECT_NE(c.basic.find("DEFDBL A-Z"), std::string::npos) << c.basic;
}

}  // namespace
}  // namespace loe

namespace loe {
namespace {

// A ".loe" with one byte that is not UTF-8 (an "è" typed on a code page 437 system) among
// UTF-8 lines: each line is decoded on its own, and a save writes every line not edited
// back with its bytes.
TEST_F(FileOutput, AStrayByteChangesOnlyItsOwnLine) {
  const std::string utf8_line = "PRINT(\"perch\xC3\xA9 \xC3\xA8\")";  // perché è
  const std::string cp437_line = "! citt\x85 \x8A";                  // città è, code page 437
  const std::string bom_line = "\xEF\xBB\xBFPROGRAM P";
  const std::string file = bom_line + "\r\n" + utf8_line + "\r\n" + cp437_line + "\r\nBEGIN\r\n";
  write_file("prova.loe", file);
  Program prog = load_program(*p().files, "prova.loe");
  ASSERT_EQ(prog.lines.size(), 4u);
  EXPECT_EQ(prog.lines[0], "PROGRAM P");
  EXPECT_EQ(prog.lines[1], "PRINT(\"perch\x82 \x8A\")");  // the same letters in code page 437
  EXPECT_EQ(prog.lines[2], cp437_line);
  replace_file_bytes(*p().files, "prova.loe", loe_file_bytes(prog));
  EXPECT_EQ(read_file("prova.loe"), file);
  // An edited line is written as UTF-8; the others keep their bytes.
  prog.lines[2] = "! citt\x85";
  prog.lines[3] = "BEGIN \x8A";
  replace_file_bytes(*p().files, "prova.loe", loe_file_bytes(prog));
  EXPECT_EQ(read_file("prova.loe"), bom_line + "\r\n" + utf8_line +
                                        "\r\n! citt\xC3\xA0\r\nBEGIN \xC3\xA8\r\n");
}

TEST_F(FileOutput, LoadingRefusesFifosDevicesAndOversizedFiles) {
  for (testsupport::Hostile h : testsupport::kHostileKinds) {
    ASSERT_TRUE(testsupport::plant(dir() / "prova.loe", h, platform::kMaxTextFile + 1));
    const int code = testsupport::run_in_child([&] {
      try {
        load_program(*p().files, "prova.loe");
      } catch (const platform::BasicError& e) {
        return e.code();
      }
      return 0;
    });
    EXPECT_EQ(code, platform::err::kPathFileAccessError) << testsupport::hostile_name(h);
  }
}

}  // namespace
}  // namespace loe
