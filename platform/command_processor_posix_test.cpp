// Tests of the command processor: command lines into argument vectors (no shell), the
// built-in dir, the screen handover to a sibling, and a program that is not there.
#include "platform/command_processor_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/headless.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

using Env = std::map<std::string, std::string>;
EnvLookup lookup(const Env& env) {
  // The lambda keeps a reference to the map, so the map must outlive it. A temporary map will do
  // only within the one full expression that also makes the parse_command call.
  return [&env](const char* n) -> const char* {
    auto it = env.find(n);
    // An absent name gives null, as getenv does; parse_command relies on that to fall through to
    // its defaults.
    return it == env.end() ? nullptr : it->second.c_str();
  };
}
using Argv = std::vector<std::string>;

// Each test gets a fresh folder that serves as the Files folder, with a "bin" below it standing
// for the folder of the running executable. Programs are small shell scripts, so what a child
// received can be read back from the files it writes.
class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/davo-cmd-XXXXXX";
    // mkdtemp fills in the X's of its argument, so the template has to be a writable array and not
    // a string literal.
    dir_ = mkdtemp(tmpl);
    fs::create_directory(dir_ / "bin");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void script(const std::string& name, const std::string& body) {
    fs::path p = dir_ / "bin" / name;
    std::ofstream(p) << "#!/bin/sh\n" << body;
    // Without the execute bit find_in_dir would pass over the script, and the sibling would be
    // looked for on PATH instead.
    chmod(p.c_str(), 0755);
  }
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(CommandTest, ParseDir) {
  Env env;
  // The rows cover ">" apart from and joined to its file name, switches before and after the
  // pattern, both cases of the verb and of /w, and a switch that is dropped (/p) without being
  // taken for the pattern.
  struct Case { const char* line; const char* pattern; bool wide; const char* out; bool append; } cases[] = {
      {"dir *.r /w > dd.tmp", "*.r", true, "dd.tmp", false},
      {"DIR", "*.*", false, "", false},
      {"dir /W *.loe >dd.tmp", "*.loe", true, "dd.tmp", false},
      {"dir x* >> log.txt", "x*", false, "log.txt", true},
      {"dir sub /p", "sub", false, "", false},
  };
  for (auto& c : cases) {
    Command cmd = parse_command(c.line, dir_ / "bin", lookup(env));
    EXPECT_EQ(cmd.kind, Command::Kind::Dir) << c.line;
    EXPECT_EQ(cmd.pattern, c.pattern) << c.line;
    EXPECT_EQ(cmd.wide, c.wide) << c.line;
    EXPECT_EQ(cmd.output, c.out) << c.line;
    EXPECT_EQ(cmd.append, c.append) << c.line;
  }
}

TEST_F(CommandTest, ParseSiblingsEditorsAndShell) {
  script("DAVO2HLP", "");
  script("vexor", "");
  Env env{{"PATH", "/usr/bin:/bin"}, {"SHELL", "/bin/bash"}};
  fs::path bin = dir_ / "bin";

  Command c = parse_command("DAVO2HLP 25", bin, lookup(env));
  EXPECT_EQ(c.argv, (Argv{(bin / "DAVO2HLP").string(), "25"}));
  EXPECT_TRUE(c.sibling);
  // The script is named "vexor" but the command says VEXOR: the exact name fails on a
  // case-sensitive disk, the case-blind scan finds it, and argv[0] takes the spelling on disk.
  c = parse_command("VEXOR DEMO /F:10 /S:1024 /D", bin, lookup(env));
  EXPECT_EQ(c.argv, (Argv{(bin / "vexor").string(), "DEMO", "/F:10", "/S:1024", "/D"}));
  c = parse_command("DAVO2CFG", bin, lookup(env));  // not next to us: looked for on PATH
  EXPECT_EQ(c.argv, (Argv{"DAVO2CFG"}));
  // The flag depends on the name alone, so a sibling found later on PATH still gets the screen.
  EXPECT_TRUE(c.sibling);

  // Both variables are set to show that DAVO_EDITOR wins over EDITOR, and that its own words are
  // split into separate arguments.
  env["DAVO_EDITOR"] = "code --wait";
  env["EDITOR"] = "ed";
  c = parse_command("edit prova.r", bin, lookup(env));
  EXPECT_EQ(c.argv, (Argv{"code", "--wait", "prova.r"}));
  EXPECT_FALSE(c.sibling);
  env.erase("DAVO_EDITOR");
  c = parse_command("pagedt my file; rm -rf x", bin, lookup(env));
  EXPECT_EQ(c.argv, (Argv{"ed", "my file; rm -rf x"}));  // one argument, no shell
  env.erase("EDITOR");
  env["PATH"] = bin.string();  // neither nano nor anything else there
  c = parse_command("edlin a.r", bin, lookup(env));
  EXPECT_EQ(c.argv, (Argv{"vi", "a.r"}));
  // With no file name the editor must get no argument at all, not an empty one.
  c = parse_command("edit", bin, lookup(env));
  EXPECT_EQ(c.argv, (Argv{"vi"}));

  c = parse_command("   ", bin, lookup(env));
  EXPECT_EQ(c.argv, (Argv{"/bin/bash"}));
  env.erase("SHELL");
  EXPECT_EQ(parse_command("", bin, lookup(env)).argv, (Argv{"/bin/sh"}));
  c = parse_command("cal 2 2027", bin, lookup(env));
  EXPECT_EQ(c.argv, (Argv{"cal", "2", "2027"}));
  EXPECT_FALSE(c.sibling);
}

TEST_F(CommandTest, DirWritesTheListingToAFileOrTheScreen) {
  HeadlessPlatform h(dir_);
  std::ofstream(dir_ / "demo.r") << "x";
  PosixCommandProcessor cp(h.p, dir_ / "bin");
  EXPECT_EQ(cp.run("dir *.r /w > dd.tmp"), 0);
  std::string want;
  auto lines = directory_listing(*h.p.files, "*.r", true);
  // Dropping the last line from the expected text leaves only the part that must match byte for
  // byte; the free-space line is then checked by its ending alone.
  lines.pop_back();  // the free bytes changed when dd.tmp was written
  for (auto& l : lines) want += l + "\r\n";
  std::string got = read(dir_ / "dd.tmp");
  EXPECT_EQ(got.substr(0, want.size()), want);
  EXPECT_NE(got.find(" bytes free\r\n", want.size()), std::string::npos);
  // Both sides come from directory_listing, so two listings without the file would also agree.
  // This proves that demo.r is really there, on a line of its own.
  EXPECT_NE(want.find("\r\ndemo.r\r\n"), std::string::npos);
  // The built-in dir starts no child, so the console must never be suspended for it.
  EXPECT_EQ(h.console.suspends(), 0);

  cp.run("dir *.r");
  bool shown = false;
  // All 25 rows are searched, so the test does not depend on how many heading lines come first.
  // The blank after the name keeps a longer name from matching.
  for (int r = 1; r <= 25; ++r) shown |= h.p.screen.row_text(r).rfind("demo.r ", 0) == 0;
  EXPECT_TRUE(shown);
}

TEST_F(CommandTest, SiblingGetsArgumentsAndTheScreenImage) {
  // The script copies the image while it runs because spawn deletes it as soon as the child ends.
  // Exit status 3 shows that run hands back the child's own status.
  script("DAVO2HLP",
         "printf '%s|' \"$@\" > args.txt\n"
         "cp \"$DAVO_SCREEN\" screen.bld\n"
         "pwd > where.txt\n"
         "exit 3\n");
  fs::create_directory(dir_ / "tmp");
  // A private TMPDIR holds nothing but the handover image, so an empty folder afterwards proves
  // that it was removed.
  setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  HeadlessPlatform h(dir_);
  h.p.screen.locate(2, 1);
  h.p.screen.print("handed over");
  PosixCommandProcessor cp(h.p, dir_ / "bin");
  EXPECT_EQ(cp.run("DAVO2HLP 25 'x y'"), 3);
  unsetenv("TMPDIR");
  // Quotes mean nothing to the word splitter: 'x y' becomes the two arguments 'x and y', each
  // keeping its quote mark.
  EXPECT_EQ(read(dir_ / "args.txt"), "25|'x|y'|");
  EXPECT_EQ(read(dir_ / "screen.bld"), h.p.screen.save_image());
  EXPECT_EQ(read(dir_ / "where.txt"), dir_.string() + "\n");  // runs in the Files folder
  EXPECT_EQ(h.console.suspends(), 1);
  // The temporary image is gone after the child's end.
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));

  // The child's side: the image comes back onto a fresh Screen, with its line count.
  Screen big;
  // A line count other than the default shows that the child resizes before loading: 43 rows of 80
  // two-byte cells are 6880 bytes, and 6880 / 160 gives 43 again.
  big.set_width(80, 43);
  big.print("forty-three");
  std::ofstream(dir_ / "img.bld", std::ios::binary) << big.save_image();
  setenv(kScreenHandoverVar, (dir_ / "img.bld").c_str(), 1);
  Screen child;
  EXPECT_TRUE(load_handed_screen(child));
  EXPECT_EQ(child.lines(), 43);
  EXPECT_EQ(child.row_text(1).substr(0, 11), "forty-three");
  EXPECT_EQ(std::getenv(kScreenHandoverVar), nullptr);
  // The image file still exists, so the second load fails only because the first one removed the
  // variable.
  EXPECT_FALSE(load_handed_screen(child));
}

TEST_F(CommandTest, MissingProgramSaysBadCommand) {
  HeadlessPlatform h(dir_);
  PosixCommandProcessor cp(h.p, dir_ / "bin");
  EXPECT_EQ(cp.run("no-such-program-here arg"), 127);
  EXPECT_EQ(h.p.screen.row_text(1).substr(0, 24), "Bad command or file name");
  // spawn looks the program up before it touches the console, so a wrong name costs no suspend.
  EXPECT_EQ(h.console.suspends(), 0);
}

TEST_F(CommandTest, EditorGetsTheNameAsOneArgumentWithoutAShell) {
  HeadlessPlatform h(dir_);
  PosixCommandProcessor cp(h.p, dir_ / "bin");
  // run reads the real environment, not an Env map, so the variable is set in the process and
  // removed again for the tests that follow.
  setenv("DAVO_EDITOR", "touch", 1);
  EXPECT_EQ(cp.run("edit a;touch b"), 0);
  unsetenv("DAVO_EDITOR");
  // One file with the whole odd name must appear. A shell would have split at the semicolon and
  // made "a" and "b".
  EXPECT_TRUE(fs::exists(dir_ / "a;touch b"));
  EXPECT_FALSE(fs::exists(dir_ / "b"));
  EXPECT_EQ(h.console.suspends(), 1);
}

// Names that begin with "-" or "+" (typed or chosen in DAVO21) reach the editor and VEXOR
// as names: logging stand-ins record the argument vector that each one gets.
TEST_F(CommandTest, NamesThatLookLikeOptionsReachEveryProgramAsNames) {
  // Each argument ends in "|" and each run in a newline, so the log shows where arguments begin
  // and end. Appending keeps all four runs in one file.
  script("logedit", "printf '%s|' \"$@\" >> edit.log; echo >> edit.log\n");
  script("VEXOR", "printf '%s|' \"$@\" >> vexor.log; echo >> vexor.log\n");
  HeadlessPlatform h(dir_);
  PosixCommandProcessor cp(h.p, dir_ / "bin");
  setenv("DAVO_EDITOR", (dir_ / "bin" / "logedit").c_str(), 1);
  // No name holds a blank, since the VEXOR line is split at blanks. A shell would expand ${IFS}
  // into one, which is why FILE.r must not exist at the end.
  const char* names[] = {"-x.r", "+!touch${IFS}FILE.r", "--help", "+10"};
  for (const char* name : names) {
    EXPECT_EQ(cp.run(std::string("edit ") + name), 0) << name;
    EXPECT_EQ(cp.run(std::string("VEXOR ") + name + " /F:10 /S:1024 /D"), 0) << name;
  }
  unsetenv("DAVO_EDITOR");
  EXPECT_EQ(read(dir_ / "edit.log"),
            "./-x.r|\n./+!touch${IFS}FILE.r|\n./--help|\n./+10|\n");
  // Only words that begin with "-" or "+" get "./"; the switches begin with "/" and pass
  // unchanged.
  EXPECT_EQ(read(dir_ / "vexor.log"),
            "./-x.r|/F:10|/S:1024|/D|\n./+!touch${IFS}FILE.r|/F:10|/S:1024|/D|\n"
            "./--help|/F:10|/S:1024|/D|\n./+10|/F:10|/S:1024|/D|\n");
  EXPECT_FALSE(fs::exists(dir_ / "FILE.r"));
  // The siblings' own words are left as they are.
  EXPECT_EQ(parse_command("DAVO2HLP 25", dir_ / "bin", lookup({})).argv.back(), "25");
}

}  // namespace
}  // namespace platform
