// davoc as a user runs it: exit status, the report on standard output, the fatal message
// on standard error, --locate lines naming the include file, -o, and no temporary left in
// the folder; inputs that are FIFOs, devices or too big, and outputs that fail or would
// replace an input. Runs the built executable (skipped when it has not been built).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testsupport/hostile_files.h"

namespace {
namespace fs = std::filesystem;
using testsupport::Hostile;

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
    // Under a deadline of the test's own: a davoc that blocks ends as killed (status 137).
    std::string cmd = "cd '" + dir_.string() + "' && " + env + " DAVO_DATA='" DAVO_SOURCE_DIR
                      "/data' timeout -s KILL 60 '" + kDavoc.string() + "' " + args +
                      " >out.txt 2>err.txt";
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
  EXPECT_TRUE(std::filesystem::exists(dir_ / "OUT.MAP"));  // its line map, beside it
  EXPECT_FALSE(std::filesystem::exists(dir_ / "A.BAS"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "temp.tmp"));
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir_)) (void)e, ++files;
  EXPECT_EQ(files, 5);  // A.r, OUT.BAS, OUT.MAP, out.txt, err.txt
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


// --- the files davoc reads and writes ---------------------------------------------------
// Every input (source, include, tables, messages, the listings' source) that is a FIFO, a
// device or too big ends the run with its message instead of a hang; the .BAS is written
// whole or not at all, the success line only once it is in place; an output naming the
// source or an include is refused.

constexpr int kTimedOut = 137;  // timeout -s KILL: 128 + 9
const char kWritten[] = "Nessun errore: il programma BASIC \xC3\xA8 stato scritto.";
const char kProgram[] = "PROGRAM X\nBEGIN\nPRINT(1)\nEND PROGRAM\n";

TEST_F(Davoc, EveryReaderRefusesFifosDevicesAndOversizedFiles) {
  const fs::path data = DAVO_SOURCE_DIR "/data";
  struct Reader {
    const char* file;   // the file that is made hostile
    const char* args;   // the davoc run that reads it
    size_t bound;       // its reader's bound
    const char* said;   // on standard error
  } readers[] = {
      {"A.r", "A.r", platform::kMaxTextFile, "Il file A.r non si pu\xC3\xB2 aprire"},
      {"L.INC", "I.r", platform::kMaxTextFile, "Il file L.INC non si pu\xC3\xB2 aprire"},
      {"key.dat", "A.r", platform::kMaxDataFile, "Tabelle key.dat o tavcomp.dat mancanti"},
      {"tavcomp.dat", "A.r", platform::kMaxDataFile, "Tabelle key.dat o tavcomp.dat mancanti"},
      {"davo.msg", "A.r", platform::kMaxDataFile, "davo.msg: file illeggibile (errore 75)"},
      {"A.r", "--xref A.r", platform::kMaxTextFile, "Il file A.r non si pu\xC3\xB2 aprire"},
      {"A.r", "--format A.r", platform::kMaxTextFile, "Il file A.r non si pu\xC3\xB2 aprire"},
  };
  for (const Reader& r : readers) {
    for (Hostile h : testsupport::kHostileKinds) {
      write("A.r", kProgram);
      write("I.r", "PROGRAM X\n!$INCLUDE=\"L.INC\"\nBEGIN\nEND PROGRAM\n");
      ASSERT_TRUE(testsupport::plant(dir_ / r.file, h, r.bound + 1));
      const int status = run(r.args);
      EXPECT_NE(status, kTimedOut) << r.file << " as " << testsupport::hostile_name(h);
      EXPECT_EQ(status, 2) << r.file << " as " << testsupport::hostile_name(h);
      EXPECT_NE(err_.find(r.said), std::string::npos)
          << r.file << " as " << testsupport::hostile_name(h) << ": " << err_;
      fs::remove(dir_ / r.file);
    }
  }
}

TEST_F(Davoc, ACutMessageFileEndsTheCompileWithItsComplaint) {
  std::ifstream in(DAVO_SOURCE_DIR "/data/davo.msg", std::ios::binary);
  std::string msg(std::istreambuf_iterator<char>(in), {});
  write("davo.msg", msg.substr(0, msg.find("Compilazione terminata")));
  write("A.r", kProgram);
  EXPECT_EQ(run("A.r"), 2);
  EXPECT_EQ(err_, "davoc: davo.msg: solo 23 messaggi invece di 51 (file troncato)\n");
  EXPECT_EQ(out_, "");
  EXPECT_FALSE(fs::exists(dir_ / "A.BAS"));
  write("davo.msg", "");
  EXPECT_EQ(run("A.r"), 2);
  EXPECT_EQ(err_, "davoc: davo.msg: nessun messaggio (file vuoto)\n");
}

// -o naming the source, an include, or the source under another name (a hard link) would
// replace the program with its translation.
TEST_F(Davoc, AnOutputThatIsTheSourceOrAnIncludeIsRefused) {
  write("S.r", "PROGRAM X\n!$INCLUDE=\"L.INC\"\nBEGIN\nEND PROGRAM\n");
  write("L.INC", "CONST K=1\n");
  fs::create_hard_link(dir_ / "S.r", dir_ / "S2.r");
  for (const char* output : {"S.r", "L.INC", "S2.r", "./S.r"}) {
    EXPECT_EQ(run(std::string("-o ") + output + " S.r"), 2) << output;
    EXPECT_EQ(err_, std::string("Il file ") + output + " non si pu\xC3\xB2 aprire\n") << output;
    EXPECT_EQ(out_.find("Nessun errore"), std::string::npos) << output;
    EXPECT_EQ(read("S.r"), "PROGRAM X\n!$INCLUDE=\"L.INC\"\nBEGIN\nEND PROGRAM\n");
    EXPECT_EQ(read("L.INC"), "CONST K=1\n");
  }
  EXPECT_EQ(run("-o S.BAS S.r"), 0);
  EXPECT_NE(read("S.BAS").find("SYSTEM"), std::string::npos);
}

// The success line only once the program is in place; a write that fails is the fatal
// message alone, and the old program stays.
TEST_F(Davoc, AFailedWriteIsNeverReportedAsWritten) {
  write("A.r", kProgram);
  fs::create_directory(dir_ / "FOLDER");
  write("RO.BAS", "OLD");
  fs::permissions(dir_ / "RO.BAS", fs::perms::owner_read);
  struct Case {
    const char* output;
    const char* said;
  } cases[] = {
      {"FOLDER", "Errore di sistema 75 : elaborazione interrotta"},
      {"/dev/full", "Errore di sistema 75 : elaborazione interrotta"},
      {"MISSING/A.BAS", "Errore di sistema 76 : elaborazione interrotta"},
      {"RO.BAS", "Errore di sistema 70 : elaborazione interrotta"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(std::string("-o ") + c.output + " A.r"), 2) << c.output;
    EXPECT_EQ(out_.find("Nessun errore"), std::string::npos) << c.output << ": " << out_;
    EXPECT_EQ(err_, std::string(c.said) + "\n") << c.output;
  }
  EXPECT_EQ(read("RO.BAS"), "OLD");
  EXPECT_TRUE(fs::is_directory(dir_ / "FOLDER"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A full disk: a file-size limit that the expanded source fits under and the program does
// not. The old program stays, and nothing but it and the source is left in the folder.
TEST_F(Davoc, AFullDiskKeepsTheOldProgram) {
  std::string source = "PROGRAM X\nBEGIN\n";
  for (int k = 0; k < 200; ++k) source += "FOR I=1 TO 3 END FOR\n";  // ~21 bytes -> ~60
  write("A.r", source + "END PROGRAM\n");
  write("A.BAS", "OLD");
  EXPECT_EQ(run("A.r", "trap '' XFSZ; ulimit -f 16;"), 2);
  EXPECT_EQ(err_, "Errore di sistema 61 : elaborazione interrotta\n");
  EXPECT_EQ(out_.find("Nessun errore"), std::string::npos) << out_;
  EXPECT_EQ(read("A.BAS"), "OLD");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.BAS", "A.r", "err.txt", "out.txt"}));
  // With room again the same compile writes the program and says so.
  EXPECT_EQ(run("A.r"), 0);
  EXPECT_NE(out_.find(kWritten), std::string::npos);
  EXPECT_GT(read("A.BAS").size(), size_t(8 * 1024));
}

// A real full disk where the test may mount a small memory file system (root, and mounts
// allowed): the write fails with ENOSPC, the old program and its mode stay, and no
// scratch file is left on the full disk.
TEST_F(Davoc, ARealFullDiskKeepsTheOldProgram) {
  const fs::path small = dir_ / "small";
  fs::create_directory(small);
  if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + small.string() + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "no file system can be mounted here";
  struct Unmount {
    fs::path at;
    ~Unmount() { (void)std::system(("umount '" + at.string() + "'").c_str()); }
  } unmount{small};
  std::string source = "PROGRAM X\nBEGIN\n";
  for (int k = 0; k < 2400; ++k) source += "PRINT(1)\n";  // some 30 KB of BASIC
  write("small/A.r", source + "END PROGRAM\n");
  write("small/A.BAS", "OLD");
  fs::permissions(small / "A.BAS", fs::perms::owner_read | fs::perms::owner_write);
  // Leave some 8 KB free.
  const auto room = fs::space(small).available;
  ASSERT_GT(room, uintmax_t(16 * 1024));
  write("small/filler", std::string(room - 8 * 1024, 'f'));
  EXPECT_EQ(run("-o small/A.BAS small/A.r"), 2);
  EXPECT_EQ(err_, "Errore di sistema 61 : elaborazione interrotta\n");
  EXPECT_EQ(out_.find("Nessun errore"), std::string::npos) << out_;
  EXPECT_EQ(read("small/A.BAS"), "OLD");
  EXPECT_EQ(fs::status(small / "A.BAS").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(small)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.BAS", "A.r", "filler"}));
  // Room again: written, with the old file's mode.
  fs::remove(small / "filler");
  EXPECT_EQ(run("-o small/A.BAS small/A.r"), 0);
  EXPECT_NE(out_.find(kWritten), std::string::npos);
  EXPECT_EQ(fs::status(small / "A.BAS").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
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
