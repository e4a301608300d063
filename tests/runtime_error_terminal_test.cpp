// A run-time error as a student meets it in a real terminal (tmux): the program compiled
// and run from DAVO21's menu stops on a division by zero, and after its own screen VEXOR
// names the DAVO line in Italian before going back to the menu. Skipped when tmux, DAVO21,
// VEXOR or pcbasic is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tmux_harness::kData;
using tmux_harness::kDavo21;
using tmux_harness::kVexor;
using tmux_harness::run_output;

class RuntimeErrorTerminalTest : public tmux_harness::TerminalFolderTest {
 protected:
  void SetUp() override {
    if (!tmux_harness::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(kDavo21) || !fs::exists(kVexor)) GTEST_SKIP() << "DAVO21 or VEXOR is not built";
    if (run_output("command -v pcbasic").empty()) GTEST_SKIP() << "pcbasic is not installed";
    make_folder("runtime_error_terminal", {"davo.msg", "davo.ini", "davo.mnu"});
    std::ofstream(dir_ / "davo.prj", std::ios::binary) << "media\r\n";  // the work file
    std::ofstream(dir_ / "media.r", std::ios::binary)
        << "PROGRAM MEDIA\r\nBEGIN\r\n  SOMMA=10 N=0\r\n  PRINT(\"media:\")\r\n"
           "  PRINT(SOMMA/N)\r\nEND PROGRAM\r\n";
  }
};

TEST_F(RuntimeErrorTerminalTest, CompileRunAndSeeTheDavoLine) {
  tmux_harness::TmuxSession t("davo_runtime_error_test", dir_,
                              "DAVO_DATA='" + kData.string() + "' DAVO_VEXOR_WAIT=1 '" +
                                  kDavo21.string() + "'",
                              25, std::chrono::milliseconds(60));
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
  // compil (menu 2, item 2) on the work file, to the screen.
  t.keys("Right");
  t.keys("Down");
  t.keys("Enter");
  if (t.wait_for("non disponibile", 2)) GTEST_SKIP() << "this DAVO21 has no compil";
  ASSERT_TRUE(t.wait_for("Device di uscita")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Nessun errore")) << t.screen();
  t.keys("x");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
  EXPECT_TRUE(fs::exists(dir_ / "media.MAP"));
  // The program (menu 2, item 3): its own screen first, as it always was.
  t.keys("Right");
  t.keys("Down");
  t.keys("Down");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("[ Runtime error # 11]", 20)) << t.screen();
  EXPECT_NE(t.screen().find("media:\n\n[ Runtime error # 11]"), std::string::npos) << t.screen();
  // Under it, on the program's last screen, the explanation at the DAVO line, and the hint.
  ASSERT_TRUE(t.wait_for("Errore di esecuzione 11: divisione per zero.", 20)) << t.screen();
  ASSERT_TRUE(t.wait_for("Programma terminato", 20)) << t.screen();
  const std::string screen = t.screen();
  EXPECT_NE(screen.find("[ Runtime error # 11]\n\n"
                        "Errore di esecuzione 11: divisione per zero.\n"
                        "Nel file media.r, riga 5 (istruzione 6):\n"
                        "    PRINT(SOMMA/N)\n"),
            std::string::npos)
      << screen;
  t.keys("x");
  ASSERT_TRUE(t.wait_for("Lavoro:", 20)) << t.screen();
}

}  // namespace
