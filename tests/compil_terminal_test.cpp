// compil in a real terminal (tmux), from DAVO21's menu, as a student meets it: the file
// chooser in a folder of a term's exercises (150 sources, two of them with names that
// share their first 14 characters), and the report of a compile with many errors, which
// pauses every screenful. Skipped when tmux or DAVO21 is missing, or when this DAVO21 has
// no compil tool.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tmux_harness::kData;
using tmux_harness::kDavo21;
using tmux_harness::write_file;

class Tmux : public tmux_harness::TmuxSession {
 public:
  explicit Tmux(const fs::path& dir)
      : TmuxSession("davo_compil_test", dir,
                    "DAVO_DATA='" + kData.string() + "' '" + kDavo21.string() + "'") {}
};

const char kProgram[] = "PROGRAM TABELLINA\r\nBEGIN\r\nPRINT(3*4)\r\nEND PROGRAM\r\n";

class CompilTerminalTest : public tmux_harness::TerminalFolderTest {
 protected:
  void SetUp() override {
    if (!tmux_harness::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(kDavo21)) GTEST_SKIP() << kDavo21 << " is not built";
    make_folder("compil_terminal", {"davo.msg", "davo.ini", "davo.mnu"});
    write_file(dir_ / "davo.prj", "\r\n");  // no work file: compil shows the chooser
  }
  // Menu 2 item 2, compil; false when this DAVO21 has no compil.
  bool start_compil(Tmux& t) {
    EXPECT_TRUE(t.wait_for("Lavoro:")) << t.screen();
    t.keys("Right Down Enter");
    if (t.wait_for("non disponibile", 2)) {
      std::printf("[  NOTE    ] this DAVO21 has no compil: nothing to try\n");
      return false;
    }
    return true;
  }
};

TEST_F(CompilTerminalTest, ChooserInAFolderOf150Sources) {
  for (int i = 1; i <= 148; ++i)
    write_file(dir_ / ("es" + std::to_string(1000 + i).substr(1) + ".r"), kProgram);
  write_file(dir_ / "tabellina_del_3.r", kProgram);
  write_file(dir_ / "tabellina_del_4.r", kProgram);
  Tmux t(dir_);
  if (!start_compil(t)) return;
  ASSERT_TRUE(t.wait_for("es001.r")) << t.screen();
  // Left from the first entry: the last one, at the bottom of the scrolled box; its full
  // name on the box's lower edge.
  t.keys("Left");
  ASSERT_TRUE(t.wait_for(" tabellina_del_4.r ")) << t.screen();
  EXPECT_NE(t.row(22).find("tabellina_del~ tabellina_del~"), std::string::npos) << t.screen();
  EXPECT_NE(t.row(23).find(" tabellina_del_4.r "), std::string::npos) << t.screen();
  EXPECT_EQ(t.screen().find("es001.r"), std::string::npos) << "the box did not scroll";
  t.keys("Left");  // the other one with the same start
  ASSERT_TRUE(t.wait_for(" tabellina_del_3.r ")) << t.screen();
  t.keys("Right");
  ASSERT_TRUE(t.wait_for(" tabellina_del_4.r ")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Device di uscita")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Nessun errore")) << t.screen();
  EXPECT_NE(t.screen().find("tabellina_del_4.r"), std::string::npos) << t.screen();
  EXPECT_TRUE(fs::exists(dir_ / "tabellina_del_4.BAS"));
  EXPECT_FALSE(fs::exists(dir_ / "tabellina_del_3.BAS"));
  t.keys("x");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
}

// 40 statements with two errors each: 240 report lines, more than ten screenfuls. The
// first screenful stays until a key; Esc at the second pause skips the other reports and
// the summary still comes.
TEST_F(CompilTerminalTest, TheReportOfManyErrorsPausesEveryScreenful) {
  std::string source = "PROGRAM MOLTI\r\nBEGIN\r\n";
  for (int i = 0; i < 40; ++i) source += "A=b\r\n";
  write_file(dir_ / "molti.r", source + "END PROGRAM\r\n");
  write_file(dir_ / "davo.prj", "molti\r\n");
  Tmux t(dir_);
  if (!start_compil(t)) return;
  ASSERT_TRUE(t.wait_for("Device di uscita")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("----- More ------")) << t.screen();
  EXPECT_EQ(t.row(2), " 3 A=b") << t.screen();  // the first error, still on the screen
  EXPECT_EQ(t.row(24), "") << t.screen();
  EXPECT_EQ(t.row(25).substr(0, 17), "----- More ------");
  EXPECT_NE(t.row(1).find("Compilazione del sorgente molti.r"), std::string::npos) << t.screen();
  // It waits: nothing moves on without a key.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(t.row(2), " 3 A=b") << t.screen();
  t.keys("Space");
  ASSERT_TRUE(t.wait_gone(" 3 A=b")) << t.screen();
  ASSERT_TRUE(t.wait_for("----- More ------")) << t.screen();
  // A report is never cut by a pause: the page begins with the eighth report whole (the
  // second one of statement 6), then statement 7's reports.
  EXPECT_EQ(t.row(2), " 6 A=b") << t.screen();
  EXPECT_EQ(t.row(3), "     ^") << t.screen();
  EXPECT_EQ(t.row(5), " 7 A=b") << t.screen();
  EXPECT_NE(t.row(1).find("Compilazione del sorgente molti.r"), std::string::npos) << t.screen();
  t.keys("Escape");
  ASSERT_TRUE(t.wait_for("Numero di errori: 80")) << t.screen();
  ASSERT_TRUE(t.wait_for("Ci sono errori")) << t.screen();
  EXPECT_EQ(t.screen().find("A=b"), std::string::npos) << t.screen();
  EXPECT_FALSE(fs::exists(dir_ / "molti.BAS"));
  t.keys("x");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
}

}  // namespace
