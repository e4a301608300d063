// The outside editors from DAVO21's Programma > Modifica in a real terminal (tmux): nano (the
// default when no editor variable is set) and vim, each under a user's rc file that asks
// for tabs and automatic indentation. A line typed with a leading Tab must reach the file
// as blanks, the next line must not be indented, DAVO's colouring must be on the screen,
// and the saved program must compile. Skipped when tmux, DAVO21 or the editor is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tmux_harness::kBuild;
using tmux_harness::kData;
using tmux_harness::kDavo21;
using tmux_harness::read_file;
using tmux_harness::run_output;
using tmux_harness::write_file;

const fs::path kDavoc = kBuild / "bin" / "davoc";

// The rc files of a user who likes tabs and automatic indentation everywhere.
const char* const kNanorc = "set autoindent\nunset tabstospaces\nset tabsize 8\n";
const char* const kVimrc =
    "set noexpandtab autoindent smartindent\n"
    "filetype plugin indent on\n"
    "autocmd FileType * setlocal noexpandtab autoindent\n";

// The program as it is typed: the third line begins with the Tab key.
const char* const kLines[] = {"PROGRAM PROVA", "BEGIN", "PRINT(\"CIAO\")", "END PROGRAM"};
const char* const kSaved = "PROGRAM PROVA\nBEGIN\n  PRINT(\"CIAO\")\nEND PROGRAM\n";

// Whether `text` on the screen row that holds it is drawn in a colour set just before it
// (the capture with escapes has an SGR sequence right in front of it).
bool coloured(const std::string& escaped_screen, const std::string& text) {
  size_t at = escaped_screen.find(text);
  if (at == std::string::npos || at == 0 || escaped_screen[at - 1] != 'm') return false;
  size_t esc = escaped_screen.rfind('\x1b', at);
  return esc != std::string::npos && escaped_screen.find('\n', esc) > at;
}

class EditorTerminalTest : public tmux_harness::TerminalFolderTest {
 protected:
  void SetUp() override {
    if (!tmux_harness::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(kDavo21)) GTEST_SKIP() << kDavo21 << " is not built";
    make_folder("editor_terminal", {"davo.msg", "davo.ini", "davo.mnu"});
    write_file(dir_ / "davo.prj", "prova\r\n");  // the work file: Modifica opens prova.r
    home_ = dir_.string() + "_home";
    fs::remove_all(home_);
    fs::create_directories(home_);
    // nano run by root takes its home from the password file, not from HOME: it then finds
    // the rc file through XDG_CONFIG_HOME (unless root has a ~/.nanorc of its own).
    write_file(home_ / ".nanorc", kNanorc);
    fs::create_directories(home_ / ".config" / "nano");
    write_file(home_ / ".config" / "nano" / "nanorc", kNanorc);
    write_file(home_ / ".vimrc", kVimrc);
  }
  void TearDown() override {
    fs::remove_all(home_);
    TerminalFolderTest::TearDown();
  }

  struct Editor {
    const char* program;
    const char* variables;  // how DAVO21 is told to use it
    const char* ready;      // on the screen once it is up
    std::function<void(tmux_harness::TmuxSession&)> start_typing, save_and_quit;
  };

  // Modifica from the menu, the program typed and saved, back to the menu.
  void edit_in(const Editor& e) {
    if (run_output(std::string("command -v ") + e.program).empty())
      GTEST_SKIP() << e.program << " is not installed";
    tmux_harness::TmuxSession t("davo_editor_test", dir_,
                                "env -u DAVO_EDITOR -u VISUAL -u EDITOR " +
                                    std::string(e.variables) + " HOME='" + home_.string() +
                                    "' XDG_CONFIG_HOME='" + (home_ / ".config").string() +
                                    "' DAVO_DATA='" + kData.string() + "' '" +
                                    kDavo21.string() + "'",
                                25, std::chrono::milliseconds(50));
    ASSERT_TRUE(t.wait_for("Lavoro: prova")) << t.screen();
    t.keys("Right Enter");  // menu 2, item 1: Modifica
    ASSERT_TRUE(t.wait_for(e.ready)) << t.screen();
    e.start_typing(t);
    for (const char* line : kLines) {
      if (line == kLines[2]) t.keys("Tab");
      t.text(line);
      if (line != kLines[3]) t.keys("Enter");
    }
    ASSERT_TRUE(t.wait_for("END PROGRAM")) << t.screen();
    std::string screen = t.screen(true);
    for (const char* word : {"PROGRAM", "BEGIN", "PRINT", "\"CIAO\""})
      EXPECT_TRUE(coloured(screen, word)) << e.program << " shows no DAVO colour on " << word;
    e.save_and_quit(t);
    ASSERT_TRUE(t.wait_for("Lavoro: prova")) << t.screen();

    std::string saved = read_file(dir_ / "prova.r");
    EXPECT_EQ(saved.find('\t'), std::string::npos) << e.program;
    EXPECT_EQ(saved, kSaved) << e.program;
    std::string report = run_output("cd '" + dir_.string() + "' && DAVO_DATA='" +
                                    kData.string() + "' '" + kDavoc.string() +
                                    "' prova.r; echo status=$?");
    EXPECT_NE(report.find("status=0"), std::string::npos) << report;
    EXPECT_TRUE(fs::exists(dir_ / "prova.BAS")) << report;
  }
  fs::path home_;
};

TEST_F(EditorTerminalTest, NanoByDefaultTypesBlanksForTabAndDoesNotIndent) {
  edit_in({"nano", "", "GNU nano", [](auto&) {},
           [](auto& t) {
             t.keys("C-o");
             ASSERT_TRUE(t.wait_for("File Name to Write")) << t.screen();
             t.keys("Enter");
             ASSERT_TRUE(t.wait_for("Wrote 4 lines")) << t.screen();
             t.keys("C-x");
           }});
}

TEST_F(EditorTerminalTest, VimTypesBlanksForTabAndDoesNotIndent) {
  edit_in({"vim", "VISUAL=vim", "[New]",
           [](auto& t) {
             t.text("i");
             ASSERT_TRUE(t.wait_for("-- INSERT --")) << t.screen();
           },
           [](auto& t) {
             t.keys("Escape");
             ASSERT_TRUE(t.wait_gone("-- INSERT --")) << t.screen();
             t.text(":wq");
             t.keys("Enter");
           }});
}

}  // namespace
