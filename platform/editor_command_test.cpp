// Tests of the editor's argument vector: nano and vim (found through their links) set up
// for a DAVO source from the data folder's syntax files, every other editor and file left
// as the user wrote them, names that look like options kept as names.
#include "platform/editor_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/command_processor_posix.h"
#include "platform/headless.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

class EditorCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/davo-editor-XXXXXX";
    dir_ = mkdtemp(tmpl);
    bin_ = dir_ / "bin";
    data_ = dir_ / "data dir";  // a blank in the folder's name: vim must get it escaped
    fs::create_directories(bin_);
    fs::create_directories(data_);
    std::ofstream(data_ / kNanoSyntaxFile) << "syntax davo \"\\.r$\"\n";
    std::ofstream(data_ / kVimSyntaxFile) << "let b:current_syntax = \"davo\"\n";
    // Debian's layout: vi and vim lead through links to vim.basic; another vi is "nvi".
    for (const char* p : {"nano", "vim.basic", "nvi", "ed"}) script(p, "");
    fs::create_symlink("vim.basic", bin_ / "vim");
    fs::create_symlink(bin_ / "vim", bin_ / "vi");
    fs::create_symlink("nvi", bin_ / "view");
    path_ = bin_.string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  void script(const std::string& name, const std::string& body) {
    fs::path p = bin_ / name;
    std::ofstream(p) << "#!/bin/sh\n" << body;
    chmod(p.c_str(), 0755);
  }
  Argv command(Argv editor, const std::string& file, const fs::path& data) {
    return editor_command(std::move(editor), file, data, path_.c_str());
  }
  Argv nano_options() const {
    return {"--rcfile=" + (data_ / kNanoSyntaxFile).string(), "--syntax=davo",
            "--tabstospaces"};
  }
  Argv vim_options(bool with_syntax = true) const {
    Argv v = {"-c", "silent! syntax enable",
              "-c", "set filetype=davo",
              "-c", "set expandtab softtabstop=2 shiftwidth=2 noautoindent",
              "-c", "silent! set nosmartindent nocindent indentexpr="};
    if (with_syntax) {
      v.push_back("-c");
      v.push_back("silent! source " + vim_file_name((data_ / kVimSyntaxFile).string()));
    }
    return v;
  }
  static Argv join(Argv a, const Argv& b, const Argv& c = {}) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
  }
  fs::path dir_, bin_, data_;
  std::string path_;
};

TEST_F(EditorCommandTest, KindByTheFileTheNameLeadsTo) {
  struct Case { std::string program; EditorKind kind; } cases[] = {
      {"nano", EditorKind::Nano},
      {(bin_ / "nano").string(), EditorKind::Nano},
      {"vim", EditorKind::Vim},
      {"vi", EditorKind::Vim},  // two links down to vim.basic
      {"vim.basic", EditorKind::Vim},
      {"view", EditorKind::Other},  // a link to nvi: not vim, whatever its name says
      {"ed", EditorKind::Other},
      {"emacs", EditorKind::Other},  // not there at all
  };
  for (auto& c : cases) EXPECT_EQ(editor_kind(c.program, path_.c_str()), c.kind) << c.program;
}

TEST_F(EditorCommandTest, DavoSourcesGetTheSettingsOtherFilesAndEditorsNone) {
  struct Case { Argv editor; std::string file; Argv want; } cases[] = {
      {{"nano"}, "prova.r", join({"nano"}, nano_options(), {"prova.r"})},
      // The user's own words come first; the name stays one argument.
      {{"nano", "-m"}, "il mio prog.R", join({"nano", "-m"}, nano_options(), {"il mio prog.R"})},
      {{"vi"}, "prova.r", join({"vi"}, vim_options(), {"prova.r"})},
      {{"vim", "-p"}, "GEOMETRIA.INC", join({"vim", "-p"}, vim_options(), {"GEOMETRIA.INC"})},
      {{"nano"}, ".r", join({"nano"}, nano_options(), {".r"})},  // "edit" with no name
      // Not a DAVO source: the editor starts as the user wrote it.
      {{"nano"}, "OUT.PRN", {"nano", "OUT.PRN"}},
      {{"vim"}, "dati", {"vim", "dati"}},
      {{"vim"}, "prova.rr", {"vim", "prova.rr"}},
      // Editors we do not know.
      {{"view"}, "prova.r", {"view", "prova.r"}},
      {{"ed"}, "my file; rm -rf x.r", {"ed", "my file; rm -rf x.r"}},
      {{"emacs", "-nw"}, "prova.r", {"emacs", "-nw", "prova.r"}},
      // No file: nothing to set up.
      {{"nano"}, "", {"nano"}},
      // A name that an editor would take for an option or for a line number.
      {{"nano"}, "-h.r", join({"nano"}, nano_options(), {"./-h.r"})},
      {{"vim"}, "+5.r", join({"vim"}, vim_options(), {"./+5.r"})},
      {{"ed"}, "-s", {"ed", "./-s"}},
  };
  for (auto& c : cases)
    EXPECT_EQ(command(c.editor, c.file, data_), c.want) << c.editor[0] << " " << c.file;
}

TEST_F(EditorCommandTest, WithoutTheSyntaxFilesTheTabSettingsStay) {
  fs::path empty = dir_ / "empty";
  fs::create_directory(empty);
  EXPECT_EQ(command({"nano"}, "a.r", empty), (Argv{"nano", "--tabstospaces", "a.r"}));
  EXPECT_EQ(command({"vim"}, "a.r", empty), join({"vim"}, vim_options(false), {"a.r"}));
  EXPECT_EQ(command({"nano"}, "a.r", {}), (Argv{"nano", "--tabstospaces", "a.r"}));
}

TEST_F(EditorCommandTest, VimFileNamesAreEscapedAsFnameescapeDoes) {
  struct Case { const char* path; const char* want; } cases[] = {
      {"/usr/share/davo/davo.vim", "/usr/share/davo/davo.vim"},
      {"/home/a b/davo.vim", "/home/a\\ b/davo.vim"},
      {"/x/it's|%#$!.vim", "/x/it\\'s\\|\\%\\#\\$\\!.vim"},
      {"/x/[a]{b}*?`<\"\\", "/x/\\[a]\\{b}\\*\\?\\`\\<\\\"\\\\"},
      {"-x", "-x"},
      {"-", "\\-"},
      {"+x", "\\+x"},
      {">x", "\\>x"},
  };
  for (auto& c : cases) EXPECT_EQ(vim_file_name(c.path), c.want) << c.path;
}

// Through the command processor: the data folder is the one of the platform's files, and
// the editor gets the settings as separate arguments, without a shell.
TEST_F(EditorCommandTest, TheCommandProcessorStartsNanoWithTheDataFolder) {
  script("nano", "printf '%s|' \"$@\" > args.txt\n");
  std::map<std::string, std::string> env{{"PATH", path_}};
  auto lookup = [&env](const char* n) -> const char* {
    auto it = env.find(n);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  Command c = parse_command("edit prova.r", bin_, lookup, data_);
  EXPECT_EQ(c.argv, join({(bin_ / "nano").string()}, nano_options(), {"prova.r"}));

  HeadlessPlatform h(dir_, data_);
  PosixCommandProcessor cp(h.p, bin_);
  const char* saved = std::getenv("PATH");
  std::string old_path = saved ? saved : "";
  setenv("PATH", (path_ + ":" + old_path).c_str(), 1);
  unsetenv("DAVO_EDITOR");
  unsetenv("VISUAL");
  unsetenv("EDITOR");
  EXPECT_EQ(cp.run("pagedt prova.r"), 0);
  setenv("PATH", old_path.c_str(), 1);
  std::ifstream in(dir_ / "args.txt");
  std::string args(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(args, "--rcfile=" + (data_ / kNanoSyntaxFile).string() +
                      "|--syntax=davo|--tabstospaces|prova.r|");
}

}  // namespace
}  // namespace platform
