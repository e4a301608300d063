// The help viewer and the colour configuration in a real terminal (tmux): started on their
// own, and from the real DAVO21 through its menu (help and back to the same screen, colors,
// a change, and the menu again in the new colours). Skipped when tmux or the executables
// are missing from the build tree.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <regex>
#include <string>
#include <thread>

#include "tests/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tmux_harness::kBuild;
using tmux_harness::kData;
using tmux_harness::read_file;

// The program (with its arguments) in `dir`, on the data folder of the sources.
class Tmux : public tmux_harness::TmuxSession {
 public:
  Tmux(const fs::path& dir, const std::string& program, int rows = 25)
      : TmuxSession("davo_help_test", dir, "DAVO_DATA='" + kData.string() + "' " + program,
                    rows) {}
};

class HelpTerminalTest : public tmux_harness::TerminalFolderTest {
 protected:
  void SetUp() override {
    if (!tmux_harness::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    // The colours live in the work folder, so that DAVO2CFG writes them there.
    make_folder("help_terminal", {"davo.ini"});
  }
  // The first of the files that is missing, or "" when all are there.
  static std::string missing(std::initializer_list<fs::path> files) {
    for (const fs::path& f : files)
      if (!fs::exists(f)) return f.string();
    return "";
  }
  bool no_images() {
    return !fs::exists(dir_ / "help1.$$$") && !fs::exists(dir_ / "help2.$$$");
  }
  // The rows of a capture without the clock of the bottom bar, which ticks.
  static std::string without_clock(const std::string& screen) {
    return std::regex_replace(screen, std::regex("[0-9]{2}-[0-9]{2}-[0-9]{4} +[0-9:]{8}"), "");
  }
};

TEST_F(HelpTerminalTest, ViewerOnItsOwnOpensATopicAndLeavesNothingBehind) {
  const fs::path hlp = kBuild / "bin" / "DAVO2HLP";
  if (auto m = missing({hlp}); !m.empty()) GTEST_SKIP() << m << " is not built";
  Tmux t(dir_, hlp.string() + " 25");
  ASSERT_TRUE(t.wait_for("Processore dei comandi")) << t.screen();
  EXPECT_TRUE(fs::exists(dir_ / "help1.$$$"));
  t.keys("Up");  // wraps to the last topic
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("PAGEDT")) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.wait_gone("PAGEDT")) << t.screen();
  EXPECT_TRUE(t.wait_for("Il Compilatore"));
  t.keys("Escape");
  ASSERT_TRUE(t.wait_for("EXIT=0")) << t.screen();
  EXPECT_TRUE(no_images());
}

TEST_F(HelpTerminalTest, ColourConfigurationOnItsOwnWritesTheChosenColour) {
  const fs::path cfg = kBuild / "bin" / "DAVO2CFG";
  if (auto m = missing({cfg, kBuild / "data" / "davo-c.bld"}); !m.empty())
    GTEST_SKIP() << m << " is not built";
  Tmux t(dir_, cfg.string());
  ASSERT_TRUE(t.wait_for("Configurazione dei colori")) << t.screen();
  t.keys("c");
  t.keys("M");
  ASSERT_TRUE(t.wait_for("(S/N)")) << t.screen();
  t.keys("n");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("davo.ini?")) << t.screen();
  t.keys("s");
  ASSERT_TRUE(t.wait_for("EXIT=0")) << t.screen();
  // Menu takes 3 on 4 from row 12, column 42; the others are the colours that "c" took.
  EXPECT_EQ(read_file(dir_ / "davo.ini"),
            " 67           " " 112          " " 48           " " 30           " " 79 \r\n");
}

// A davo.ini that may not be written: the complaint stays on the terminal until Enter, so
// that DAVO21's screen, drawn again at once, never hides that nothing was saved.
TEST_F(HelpTerminalTest, AColourSaveThatFailsWaitsForEnter) {
  const fs::path cfg = kBuild / "bin" / "DAVO2CFG";
  if (auto m = missing({cfg, kBuild / "data" / "davo-c.bld"}); !m.empty())
    GTEST_SKIP() << m << " is not built";
  const std::string before = read_file(dir_ / "davo.ini");
  fs::permissions(dir_ / "davo.ini", fs::perms::owner_read);
  Tmux t(dir_, cfg.string());
  ASSERT_TRUE(t.wait_for("Configurazione dei colori")) << t.screen();
  t.keys("c");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("davo.ini?")) << t.screen();
  t.keys("s");
  ASSERT_TRUE(t.wait_for("Premere Invio per continuare")) << t.screen();
  EXPECT_NE(t.screen().find("davo.ini"), std::string::npos) << t.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(t.screen().find("EXIT="), std::string::npos) << t.screen();  // still waiting
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("EXIT=1")) << t.screen();
  fs::permissions(dir_ / "davo.ini", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(read_file(dir_ / "davo.ini"), before);
}

// A terminal of one line cannot show the screen: both programs wait for a larger window or
// for the user to give up, and then leave no image file and an unchanged davo.ini.
TEST_F(HelpTerminalTest, OneLineTerminalEndsCleanly) {
  const fs::path hlp = kBuild / "bin" / "DAVO2HLP", cfg = kBuild / "bin" / "DAVO2CFG";
  if (auto m = missing({hlp, cfg, kBuild / "data" / "davo-c.bld"}); !m.empty())
    GTEST_SKIP() << m << " is not built";
  const std::string ini = read_file(dir_ / "davo.ini");
  for (const fs::path& program : {hlp, cfg}) {
    Tmux t(dir_, program.string(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    t.keys("Enter");  // would open a topic or ask to save, were the screen shown
    t.keys("s");
    t.keys("q");
    // Quitting the notice of a terminal too small ends the program with status 1.
    ASSERT_TRUE(t.wait_for("EXIT=1")) << program << ": " << t.screen();
    EXPECT_TRUE(no_images()) << program;
    EXPECT_EQ(read_file(dir_ / "davo.ini"), ini) << program;
  }
}

TEST_F(HelpTerminalTest, FromTheShellHelpAndBackThenColoursAndBackInTheNewColours) {
  const fs::path shell = kBuild / "bin" / "DAVO21";
  if (auto m = missing({shell, kBuild / "bin" / "DAVO2HLP", kBuild / "bin" / "DAVO2CFG",
                        kBuild / "data" / "davo-c.bld"});
      !m.empty())
    GTEST_SKIP() << m << " is not built";
  Tmux t(dir_, shell.string());
  ASSERT_TRUE(t.wait_for("Sistema")) << t.screen();
  t.keys("Right");
  t.keys("Right");  // the third menu: Guida, Colori, ...
  ASSERT_TRUE(t.wait_for("Colori")) << t.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string menu = without_clock(t.screen());

  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Processore dei comandi")) << t.screen();
  t.keys("Down");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("IL LINGUAGGIO DAVO")) << t.screen();
  t.keys("PageDown");
  t.keys("Escape");  // a lone Esc counts once the wait for a digit after it is over
  ASSERT_TRUE(t.wait_for("Processore dei comandi")) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.wait_gone("Processore dei comandi")) << t.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(without_clock(t.screen()), menu);
  EXPECT_TRUE(no_images());

  // Before: no cell of the desk on a red background.
  const std::regex red_background("\x1b\\[[0-9;]*;41m|\x1b\\[41m|\x1b\\[[0-9;]*;41;");
  EXPECT_FALSE(std::regex_search(t.screen(true), red_background));
  t.keys("Down");  // Colori
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Configurazione dei colori")) << t.screen();
  t.keys("c");
  t.keys("m");
  ASSERT_TRUE(t.wait_for("(S/N)")) << t.screen();
  t.keys("n");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("davo.ini?")) << t.screen();
  t.keys("s");
  ASSERT_TRUE(t.wait_gone("Configurazione dei colori")) << t.screen();
  ASSERT_TRUE(t.wait_for("Sistema")) << t.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The desk is drawn in Menu, now cyan on red.
  EXPECT_TRUE(std::regex_search(t.screen(true), red_background)) << t.screen(true);
  EXPECT_EQ(read_file(dir_ / "davo.ini").substr(0, 14), " 67           ");
}

}  // namespace
