// Tests of the launcher: option mapping, program lookup, the key string made from
// standard input, and real batch runs in the interpreter (skipped when it is missing).
#include "vexor/vexor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace vexor {
namespace {
namespace fs = std::filesystem;
using Words = std::vector<std::string>;

TEST(Vexor, OptionMapping) {
  Options o = parse_options({"DEMO.BAS", "/F:10", "/S:1024", "/D"});
  EXPECT_FALSE(o.batch);
  EXPECT_EQ(o.name, "DEMO.BAS");
  EXPECT_EQ(o.timeout, 0);
  EXPECT_EQ(interpreter_options(o),
            (Words{"-q", "--state=/dev/null", "--sound=false", "--max-files=10",
                   "--max-reclen=1024", "--double"}));
  o = parse_options({"--batch", "/d", "x", "/f:3", "--timeout=2.5"});
  EXPECT_TRUE(o.batch);
  EXPECT_EQ(o.name, "x");
  EXPECT_EQ(o.timeout, 2.5);
  EXPECT_EQ(interpreter_options(o),
            (Words{"-q", "--state=/dev/null", "--sound=false", "--max-files=3", "--double"}));
  EXPECT_EQ(parse_options({"--batch", "y"}).timeout, kDefaultBatchTimeout);
  // At the terminal the last screen stays until a key, unless asked otherwise.
  EXPECT_TRUE(parse_options({"y"}).wait);
  EXPECT_FALSE(parse_options({"y", "--no-wait"}).wait);
  EXPECT_TRUE(parse_options({"y", "--no-wait", "--wait"}).wait);
  EXPECT_EQ(interpreter_options(parse_options({"y"})), (Words{"-q", "--state=/dev/null", "--sound=false"}));
  for (Words bad : {Words{}, Words{"/F:10"}, Words{"a", "b"}, Words{"a", "/F:"}, Words{"a", "/F:x"},
                    Words{"a", "/Q"}, Words{"a", "--timeout=-1"}, Words{"a", "--bogus"}})
    EXPECT_THROW(parse_options(bad), std::invalid_argument) << testing::PrintToString(bad);
}

class VexorFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vexor-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
    unsetenv("DAVO_PCBASIC");
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  bool have_pcbasic() {
    unsetenv("DAVO_PCBASIC");
    return !interpreter_command().empty();
  }
  fs::path dir_, old_;
};

TEST_F(VexorFolder, FindProgramCaseBlindWithBasAdded) {
  write("DEMO.BAS", "");
  write("other.bas", "");
  write("data.txt", "");
  EXPECT_EQ(find_program(dir_, "demo.bas"), dir_ / "DEMO.BAS");
  EXPECT_EQ(find_program(dir_, "demo"), dir_ / "DEMO.BAS");
  EXPECT_EQ(find_program(dir_, "OTHER"), dir_ / "other.bas");
  EXPECT_EQ(find_program(dir_, "data.txt"), dir_ / "data.txt");
  EXPECT_TRUE(find_program(dir_, "data").empty());
  EXPECT_TRUE(find_program(dir_, "missing.bas").empty());
}

TEST(Vexor, KeysFromTypedText) {
  struct Case { std::string in, keys; } cases[] = {
      {"bob\n", "bob\\r"}, {"a\r\nb\rc\n", "a\\rb\\rc\\r"}, {"x\\y", "x\\\\y"},
      {"\t\x1b", "\\x09\\x1B"}, {"città\n", "città\\r"}, {"citt\x85\n", "città\\r"}, {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(keys_from_text(c.in), c.keys) << c.in;
  EXPECT_EQ(unix_line_ends("a\r\nb\rc\n"), "a\nb\rc\n");
}

TEST_F(VexorFolder, MissingProgramAndMissingInterpreter) {
  std::string out;
  EXPECT_EQ(run_batch(parse_options({"--batch", "nothere"}), "", out), kExitNotFound);
  write("P.BAS", "10 SYSTEM\r\n");
  setenv("DAVO_PCBASIC", "/nonexistent/pcbasic", 1);
  EXPECT_TRUE(interpreter_command().empty());
  EXPECT_EQ(run_batch(parse_options({"--batch", "P"}), "", out), kExitNoInterpreter);
  EXPECT_EQ(out, "");
}

// The interpreter stand-in gets exactly the argument vector (no shell in between).
TEST_F(VexorFolder, BatchArgumentsAndEnvironment) {
  write("fake.sh",
        "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\r\\n' \"$a\"; done\n"
        "printf '%s\\r\\n' \"$XDG_CONFIG_HOME\"\n");
  fs::permissions(dir_ / "fake.sh", fs::perms::owner_all);
  write("Demo.bas", "");
  setenv("DAVO_PCBASIC", (dir_ / "fake.sh").c_str(), 1);
  std::string out;
  EXPECT_EQ(run_batch(parse_options({"--batch", "demo", "/F:10", "/S:1024", "/D"}), "a b\n", out), 0);
  EXPECT_EQ(out.substr(0, out.find("[-i=")),
            "[Demo.bas]\n[-n]\n[-o=STDOUT]\n");
  EXPECT_NE(out.find("]\n[-k=a b\\r]\n[-q]\n[--state=/dev/null]\n[--sound=false]\n"
                     "[--max-files=10]\n[--max-reclen=1024]\n[--double]\n/tmp/vexor-"),
            std::string::npos)
      << out;
  // The temporary folder is gone afterwards.
  std::string cfg = out.substr(out.rfind("/tmp/vexor-"));
  cfg = cfg.substr(0, cfg.find('\n'));
  EXPECT_FALSE(fs::exists(cfg)) << cfg;
}

// A program whose name begins with "-" or "+" reaches the interpreter as a name, never as
// one of its options; "./" is how the command processor hands such a name to VEXOR.
TEST_F(VexorFolder, ANameThatLooksLikeAnOptionStaysAName) {
  write("fake.sh", "#!/bin/sh\nprintf '[%s]\\r\\n' \"$1\"\n");
  fs::permissions(dir_ / "fake.sh", fs::perms::owner_all);
  setenv("DAVO_PCBASIC", (dir_ / "fake.sh").c_str(), 1);
  // The name as given and what the interpreter gets: a name found through a folder ("./")
  // goes as the full path, a bare one in the current folder gets "./".
  const std::pair<std::string, std::string> cases[] = {
      {"./-q.bas", (dir_ / "./-q.bas").string()},
      {"./+y.bas", (dir_ / "./+y.bas").string()},
      {"+x.bas", "./+x.bas"},
  };
  for (const auto& [given, expected] : cases) {
    write(fs::path(given).filename().string(), "");
    std::string out;
    EXPECT_EQ(run_batch(parse_options({"--batch", given}), "", out), 0) << given;
    EXPECT_EQ(out, "[" + expected + "]\n") << given;
  }
  // Without "./" a word with "-" is one of VEXOR's own options, and an unknown one.
  EXPECT_THROW(parse_options({"-q.bas"}), std::invalid_argument);
}

TEST_F(VexorFolder, BatchTimeoutStopsARunaway) {
  write("loop.sh", "#!/bin/sh\necho started\nexec sleep 30\n");
  fs::permissions(dir_ / "loop.sh", fs::perms::owner_all);
  write("L.BAS", "");
  setenv("DAVO_PCBASIC", (dir_ / "loop.sh").c_str(), 1);
  std::string out;
  EXPECT_EQ(run_batch(parse_options({"--batch", "L", "--timeout=0.5"}), "", out), kExitTimeout);
  EXPECT_EQ(out, "started\n");
}

const char* kDemo =
    "0CLEAR ,,2048:ON ERROR GOTO 11\r\n"
    "1MACHINE$=\"PCIBM\":DEF FNFRC(X)=-(X>=0)*(X-INT(X))-(X<0)*(X-1-INT(X)):DEF "
    "FNASN(X)=ATN(X/SQR(1-X*X)):DEF FNACS(X)=2*ATN(1)-FNASN(X):GOTO 5\r\n"
    "2:\r\n3Y=2*X\r\n4RETURN\r\n5:\r\n6I=1\r\n7X=I:GOSUB 3:Z=Y:\r\n8PRINT Z\r\n"
    "9I=I+1:IF (I<=3 AND 1>=0) OR (I>=3 AND 1<0) GOTO 7\r\n10SYSTEM\r\n"
    "11PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 10\r\n";

TEST_F(VexorFolder, DemoRunsInTheInterpreter) {
  if (!have_pcbasic()) GTEST_SKIP() << "pcbasic is not installed";
  write("DEMO.BAS", kDemo);
  std::string out;
  EXPECT_EQ(run_batch(parse_options({"--batch", "demo.bas", "/F:10", "/S:1024", "/D"}), "", out), 0);
  EXPECT_EQ(out, " 2 \n 4 \n 6 \n");
}

TEST_F(VexorFolder, TypedInputReachesEveryKindOfRead) {
  if (!have_pcbasic()) GTEST_SKIP() << "pcbasic is not installed";
  write("IN.BAS",
        "10 INPUT \"NOME\";A$:PRINT \"CIAO \";A$\r\n"
        "20 LINE INPUT B$:PRINT \"[\";B$;\"]\"\r\n"
        "30 C$=INPUT$(1):PRINT \"C=\";C$;ASC(C$)\r\n"
        "40 K$=INKEY$:PRINT \"K=\";K$\r\n"
        "50 INPUT N:PRINT N*2\r\n"
        "60 SYSTEM\r\n");
  std::string out;
  EXPECT_EQ(run_batch(parse_options({"--batch", "IN"}), "bob\nuna riga, due\n\xC3\xA0z21\n", out), 0);
  EXPECT_EQ(out, "NOME? bob\nCIAO bob\nuna riga, due\n[una riga, due]\nC=à 133 \nK=z\n? 21\n 42 \n");

  // INPUT$ and INKEY$ take one character each: a line end after them is the next
  // INPUT's (empty) answer.
  out.clear();
  EXPECT_EQ(run_batch(parse_options({"--batch", "IN"}), "b\nl\nxy\n7\n", out), 0);
  EXPECT_EQ(out.substr(out.find("K=")), "K=y\n? \n 0 \n");

  // Input that runs out during an INPUT ends the program quietly.
  out.clear();
  EXPECT_EQ(run_batch(parse_options({"--batch", "IN"}), "ann\n", out), 0);
  EXPECT_EQ(out.substr(0, 19), "NOME? ann\nCIAO ann\n");
}

TEST_F(VexorFolder, BasicErrorsArePassedThrough) {
  if (!have_pcbasic()) GTEST_SKIP() << "pcbasic is not installed";
  write("BAD.BAS", "10 PRINT \"A\"\r\n20 X = = 1\r\n");
  std::string out;
  EXPECT_EQ(run_batch(parse_options({"--batch", "BAD"}), "", out), 0);
  EXPECT_NE(out.find("Syntax error in 20"), std::string::npos) << out;
}

}  // namespace
}  // namespace vexor
