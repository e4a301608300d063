// davoc as a user runs it: exit status, the report on standard output, the fatal message
// on standard error, --locate lines naming the include file, -o, and no temporary left in
// the folder. Runs the built executable (skipped when it has not been built).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// davoc ended by a signal in the middle of a compile (an editor that ran it closing, a
// Ctrl-C) leaves neither its private folder nor the expanded source. The folder exists
// from the start to the end of a run, so a signal sent once it shows comes mid-compile;
// a run that ended first is not counted.
TEST_F(Davoc, ASignalMidCompileLeavesNoPrivateFolder) {
  std::string source = "PROGRAM LUNGO\r\nBEGIN\r\n";
  for (int i = 0; i < 2400; ++i) source += "  A=" + std::to_string(i) + "\r\n";
  write("lungo.r", source + "END PROGRAM\r\n");
  const std::filesystem::path tmp = dir_ / "tmp";
  std::filesystem::create_directory(tmp);
  const std::string tmpdir = "TMPDIR=" + tmp.string();
  const std::string data = "DAVO_DATA=" DAVO_SOURCE_DIR "/data";
  int caught = 0;
  for (int attempt = 0; attempt < 20 && caught < 3; ++attempt) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (::chdir(dir_.c_str()) != 0) _exit(127);
      ::putenv(const_cast<char*>(tmpdir.c_str()));
      ::putenv(const_cast<char*>(data.c_str()));
      std::freopen("/dev/null", "w", stdout);
      ::execl(kDavoc.c_str(), "davoc", "lungo.r", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    bool signalled = false;
    for (;;) {
      if (waitpid(pid, &status, WNOHANG) == pid) break;  // ended before the folder showed
      if (!std::filesystem::is_empty(tmp)) {
        ::kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        signalled = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
        break;
      }
    }
    if (signalled) {
      ++caught;
      for (const auto& e : std::filesystem::directory_iterator(tmp))
        ADD_FAILURE() << "left by davoc: " << e.path().filename();
    }
    std::filesystem::remove_all(tmp);
    std::filesystem::create_directory(tmp);
  }
  if (caught == 0) GTEST_SKIP() << "no compile was caught before its end";
}
