// davoc as a user runs it: exit status, the report on standard output, the fatal message
// on standard error, --locate lines naming the include file, -o, and no temporary left in
// the folder. Runs the built executable (skipped when it has not been built).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kDavoc = std::filesystem::path(DAVO_BINARY_DIR) / "bin" / "davoc";

class Davoc : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kDavoc)) GTEST_SKIP() << "davoc is not built";
    dir_ = std::filesystem::temp_directory_path() /
           ("davoc-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs davoc in the folder; stdout into out_, stderr into err_; the exit status back.
  int run(const std::string& args, const std::string& env = {}) {
    std::string cmd = "cd '" + dir_.string() + "' && " + env + " DAVO_DATA='" DAVO_SOURCE_DIR
                      "/data' '" + kDavoc.string() + "' " + args + " >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    out_ = read("out.txt");
    err_ = read("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The same with standard error joined to standard output, as a terminal shows them.
  std::string run_joined(const std::string& args) {
    std::string cmd = "cd '" + dir_.string() + "' && DAVO_DATA='" DAVO_SOURCE_DIR "/data' '" +
                      kDavoc.string() + "' " + args + " >both.txt 2>&1";
    (void)std::system(cmd.c_str());
    return read("both.txt");
  }
  std::filesystem::path dir_;
  std::string out_, err_;
};

TEST_F(Davoc, WritesTheProgramAndExitsZero) {
  write("DEMO.r", "PROGRAM DEMO\nBEGIN\nPRINT(\"\xC3\xA8\")\nEND PROGRAM\n");
  EXPECT_EQ(run("DEMO.r"), 0);
  EXPECT_EQ(out_,
            "\nCompilazione terminata.\n\nNessun errore: il programma BASIC \xC3\xA8 stato scritto.\n");
  EXPECT_EQ(err_, "");
  // The accented letter typed in UTF-8 is code page 437 byte 138 in the program.
  EXPECT_NE(read("DEMO.BAS").find("3PRINT \"\x8A\"\r\n"), std::string::npos);
}

TEST_F(Davoc, ErrorsExitOneWithoutProgramAndLocateNamesTheInclude) {
  write("E.r", "PROGRAM X\n!$INCLUDE=\"L.INC\"\nBEGIN\nEND PROGRAM\n");
  write("L.INC", "CONST K=1\n  X=1\n");
  EXPECT_EQ(run("--locate E.r"), 1);
  EXPECT_EQ(out_.substr(0, out_.find("\n\n")),
            " 3 X=1\n   ^\nIstruzione non riconosciuta o scritta male\n"
            "L.INC:2:3: Istruzione non riconosciuta o scritta male");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "E.BAS"));
  EXPECT_NE(err_.find("Ci sono errori"), std::string::npos);
}

// The summary and the notice after it are two lines, also where both streams meet.
TEST_F(Davoc, NoticeAfterErrorsStandsOnItsOwnLine) {
  write("E.r", "PROGRAM X\nBEGIN\nX=\nEND PROGRAM\n");
  const std::string both = run_joined("E.r");
  EXPECT_NE(both.find("\nNumero di errori: 1 - il programma BASIC non \xC3\xA8 stato scritto\n"
                      "Ci sono errori: correggere il sorgente e compilare di nuovo.\n"),
            std::string::npos)
      << both;
  EXPECT_EQ(both.back(), '\n');
}

// The FILE:LINE:COLUMN lines of a --locate report, in order.
std::vector<std::string> located_lines(const std::string& out) {
  static const std::regex kLocated("[^ :\n]+:[0-9]+:[0-9]+: .*");
  std::vector<std::string> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (std::regex_match(line, kLocated)) found.push_back(line);
  return found;
}

// --locate names the character the caret is under, also where the statement is no slice of
// one line: joined from two lines (and from an include file and the file after it), blanks
// collapsed, "?" read as PRINT, a statement from an include file.
TEST_F(Davoc, LocatePointsAtTheCharacter) {
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> located;
  };
  const std::string unbalanced = "Parentesi non bilanciate", bad = "Carattere non ammesso";
  write("L.INC", "BEGIN\n  Y=(1   ?(b)\nFOR I=1\n");
  const Case cases[] = {
      {"lj.r", "PROGRAM LJ\nBEGIN\n  FOR I=1\n    TO (3\n  END FOR\nEND PROGRAM\n",
       {"lj.r:4:10: " + unbalanced}},
      {"w.r", "PROGRAM W\nBEGIN\nA=0\nB=2\nX=1\n  WHILE A<1   AND   B=(2\nEND WHILE\nEND PROGRAM\n",
       {"w.r:6:25: " + unbalanced}},
      {"q.r", "PROGRAM Q\nBEGIN\n ?(1;a)\nEND PROGRAM\n", {"q.r:3:5: " + bad, "q.r:3:6: " + bad}},
      {"t.r", "PROGRAM T\nBEGIN\n\tX=1\ty=2\nEND PROGRAM\n",
       {"t.r:3:6: " + bad, "t.r:3:6: Istruzione non riconosciuta o scritta male"}},
      {"i.r", "PROGRAM I\n!$INCLUDE=\"L.INC\"\n  TO (3\nEND FOR\nEND PROGRAM\n",
       {"L.INC:2:7: " + unbalanced, "L.INC:2:11: " + bad, "L.INC:2:12: " + bad,
        "L.INC:2:14: " + unbalanced, "i.r:3:8: " + unbalanced}},
  };
  for (const Case& c : cases) {
    write(c.name, c.source);
    EXPECT_EQ(run(std::string("--locate ") + c.name), 1) << c.name;
    EXPECT_EQ(located_lines(out_), c.located) << out_;
  }
}

// The end-of-source layout error carries the number n+1: --locate points at the last line.
TEST_F(Davoc, LocateOfTheEndOfTheSource) {
  write("N.r", "PROGRAM X\nBEGIN\n\n! the end is missing\n");
  EXPECT_EQ(run("--locate N.r"), 1);
  EXPECT_EQ(out_, " 3 BEGIN\n   ^\nStruttura del programma errata: compilazione interrotta\n"
                  "N.r:4:1: Struttura del programma errata: compilazione interrotta\n");
}

TEST_F(Davoc, FatalFailureExitsTwoWithTheMessageOnStandardError) {
  EXPECT_EQ(run("NONE.r"), 2);
  EXPECT_EQ(err_, "Il file NONE.r non si pu\xC3\xB2 aprire\n");
  EXPECT_EQ(out_, "");
}

TEST_F(Davoc, OutputNameAndNoTemporaryLeftBehind) {
  write("A.r", "PROGRAM X\nBEGIN\nEND PROGRAM\n");
  EXPECT_EQ(run("-o OUT.BAS A.r"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "OUT.BAS"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "A.BAS"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "temp.tmp"));
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir_)) (void)e, ++files;
  EXPECT_EQ(files, 4);  // A.r, OUT.BAS, out.txt, err.txt
}

// The private folder goes where $TMPDIR says and is removed there; a $TMPDIR that does not
// exist is passed over (it once ended the compile with a file-system exception).
TEST_F(Davoc, TemporaryFolderFollowsTmpdirAndSurvivesABadOne) {
  write("A.r", "PROGRAM X\nBEGIN\nEND PROGRAM\n");
  std::filesystem::create_directories(dir_ / "tmp");
  EXPECT_EQ(run("A.r", "TMPDIR='" + (dir_ / "tmp").string() + "'"), 0) << out_ << err_;
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "tmp"));
  std::filesystem::remove(dir_ / "A.BAS");
  EXPECT_EQ(run("A.r", "TMPDIR='" + (dir_ / "none").string() + "'"), 0) << out_ << err_;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "A.BAS"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "none"));
  EXPECT_EQ(err_, "");
}

TEST_F(Davoc, HelpVersionAndBadArguments) {
  EXPECT_EQ(run("--help"), 0);
  EXPECT_NE(out_.find("Usage: davoc"), std::string::npos);
  EXPECT_EQ(run("--version"), 0);
  EXPECT_EQ(out_, "davoc " DAVO_VERSION "\n");
  EXPECT_EQ(run(""), 2);
  EXPECT_EQ(run("--bogus A.r"), 2);
}

}  // namespace
