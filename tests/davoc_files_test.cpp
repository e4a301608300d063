// davoc and the files it reads and writes: every input (source, include, tables, messages,
// the listings' source) that is a FIFO, a device or too big ends the run with its message
// instead of a hang; the .BAS is written whole or not at all, the success line only once it
// is in place; an output naming the source or an include is refused. Each run is bounded by
// the test's own deadline (timeout), so a reader that blocks fails instead of hanging.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "testsupport/hostile_files.h"

namespace {
namespace fs = std::filesystem;
using testsupport::Hostile;

const fs::path kDavoc = fs::path(DAVO_BINARY_DIR) / "bin" / "davoc";
constexpr int kTimedOut = 137;  // timeout -s KILL: 128 + 9
const char kWritten[] = "Nessun errore: il programma BASIC \xC3\xA8 stato scritto.";

class DavocFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kDavoc)) GTEST_SKIP() << "davoc is not built";
    dir_ = fs::temp_directory_path() /
           ("davoc-files-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs davoc in the folder under a deadline; `before` runs in the shell first (limits).
  int run(const std::string& args, const std::string& before = "") {
    const fs::path out = dir_.string() + ".out", err = dir_.string() + ".err";
    std::string cmd = "cd '" + dir_.string() + "' && " + before + " DAVO_DATA='" DAVO_SOURCE_DIR
                      "/data' timeout -s KILL 30 '" + kDavoc.string() + "' " + args + " >'" +
                      out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(("bash -c \"" + cmd + "\"").c_str());
    std::ifstream o(out, std::ios::binary), e(err, std::ios::binary);
    out_.assign(std::istreambuf_iterator<char>(o), {});
    err_.assign(std::istreambuf_iterator<char>(e), {});
    std::error_code ec;
    fs::remove(out, ec);
    fs::remove(err, ec);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
  std::string out_, err_;
};

const char kProgram[] = "PROGRAM X\nBEGIN\nPRINT(1)\nEND PROGRAM\n";

TEST_F(DavocFiles, EveryReaderRefusesFifosDevicesAndOversizedFiles) {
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

TEST_F(DavocFiles, ACutMessageFileEndsTheCompileWithItsComplaint) {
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
TEST_F(DavocFiles, AnOutputThatIsTheSourceOrAnIncludeIsRefused) {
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
TEST_F(DavocFiles, AFailedWriteIsNeverReportedAsWritten) {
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
TEST_F(DavocFiles, AFullDiskKeepsTheOldProgram) {
  std::string source = "PROGRAM X\nBEGIN\n";
  for (int k = 0; k < 200; ++k) source += "FOR I=1 TO 3 END FOR\n";  // ~21 bytes -> ~60
  write("A.r", source + "END PROGRAM\n");
  write("A.BAS", "OLD");
  EXPECT_EQ(run("A.r", "trap '' XFSZ; ulimit -f 8;"), 2);
  EXPECT_EQ(err_, "Errore di sistema 61 : elaborazione interrotta\n");
  EXPECT_EQ(out_.find("Nessun errore"), std::string::npos) << out_;
  EXPECT_EQ(read("A.BAS"), "OLD");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.BAS", "A.r"}));
  // With room again the same compile writes the program and says so.
  EXPECT_EQ(run("A.r"), 0);
  EXPECT_NE(out_.find(kWritten), std::string::npos);
  EXPECT_GT(read("A.BAS").size(), size_t(8 * 1024));
}

}  // namespace
