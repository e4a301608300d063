// The template editor in a real terminal (tmux), from DAVO21's menu: new programs built
// with templates and phrases (a FOR loop that prints; a procedure, a WHILE loop, an IF with
// ELSE and a CASE), a search, the help viewer, F5, F10, then the compil item on the
// prepared source and the program run through VEXOR. Skipped
// when tmux or DAVO21 is missing, or when this DAVO21 has no loe tool; the compile and the
// run need compil, VEXOR and pcbasic.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tmux_harness::kBuild;
using tmux_harness::kData;
using tmux_harness::kDavo21;
using tmux_harness::kVexor;
using tmux_harness::read_file;
using tmux_harness::run_output;

// DAVO21 in `dir`, on the data folder of the sources.
class Tmux : public tmux_harness::TmuxSession {
 public:
  // The editor redraws after every key; give it the time a person would.
  explicit Tmux(const fs::path& dir)
      : TmuxSession("davo_loe_test", dir,
                    "DAVO_DATA='" + kData.string() + "' DAVO_VEXOR_WAIT=1 '" +
                        kDavo21.string() + "'",
                    25, std::chrono::milliseconds(60)) {}
};

class LoeTerminalTest : public tmux_harness::TerminalFolderTest {
 protected:
  void SetUp() override {
    if (!tmux_harness::tmux_installed()) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(kDavo21)) GTEST_SKIP() << kDavo21 << " is not built";
    make_folder("loe_terminal", {"davo.msg", "davo.ini", "davo.mnu"});
    std::ofstream(dir_ / "davo.prj", std::ios::binary) << "conta\r\n";  // the work file
  }
  // F3 answered with a phrase.
  void phrase(Tmux& t, const std::string& word, const std::string& text) {
    t.keys("F3");
    ASSERT_TRUE(t.wait_for("Che " + word + " inserisci ?")) << t.screen();
    t.text(text);
    t.keys("Enter");
  }
  // F1 on the cursor line, the menu moved by `moves` (Right when positive, Left when
  // negative) and Enter; then the first line of the template on the screen.
  void expand(Tmux& t, int moves, const std::string& first_line) {
    t.keys("F1");
    ASSERT_TRUE(t.wait_for("Se      Per")) << t.screen();
    for (int i = 0; i < (moves < 0 ? -moves : moves); ++i) t.keys(moves < 0 ? "Left" : "Right");
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for(first_line)) << t.screen();
  }
  void down(Tmux& t, int n) {
    for (int i = 0; i < n; ++i) t.keys("Down");
  }
  // The editor from the menu on the work file, the device the screen.
  void open_editor(Tmux& t) {
    ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
    t.keys("Right");
    for (int i = 0; i < 6; ++i) t.keys("Down");  // menu 2, item 7: Editor LOE
    t.keys("Enter");
    if (t.wait_for("non disponibile", 2)) GTEST_SKIP() << "this DAVO21 has no loe tool";
    ASSERT_TRUE(t.wait_for("Device di uscita")) << t.screen();
    t.keys("Enter");
  }
  // The editor on a new main program from the menu, the device the screen.
  void start_new_program(Tmux& t) {
    open_editor(t);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(t.wait_for("File inesistente")) << t.screen();
    t.keys("x");
    ASSERT_TRUE(t.wait_for("Nome file : conta.loe")) << t.screen();
  }
};

TEST_F(LoeTerminalTest, FromTheMenuToAProgramThatRuns) {
  Tmux t(dir_);
  start_new_program(t);
  if (IsSkipped() || HasFatalFailure()) return;
  EXPECT_NE(t.screen().find("F1 Esp. Templat"), std::string::npos) << t.screen();
  EXPECT_NE(t.screen().find("PRG"), std::string::npos);

  phrase(t, "nome", "CONTA");
  ASSERT_TRUE(t.wait_for("PROGRAM CONTA")) << t.screen();
  t.keys("Down");
  t.keys("Down");
  t.keys("Down");  // "  {istruzione}"
  t.keys("F1");
  ASSERT_TRUE(t.wait_for("PerOgni Mentre")) << t.screen();
  t.keys("Right");
  t.keys("Enter");  // FOR var=espressione TO espressione STEP espressione
  ASSERT_TRUE(t.wait_for("FOR var=espressione")) << t.screen();
  phrase(t, "var", "I");
  phrase(t, "espressione", "1");
  phrase(t, "espressione", "3");
  ASSERT_TRUE(t.wait_for("FOR I=1 TO 3 STEP espressione")) << t.screen();
  t.keys("Down");
  t.keys("F1");
  ASSERT_TRUE(t.wait_for("PerOgni Mentre")) << t.screen();
  for (int i = 0; i < 6; ++i) t.keys("Right");  // from FOR to PRINT
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("PRINT(lista)")) << t.screen();
  phrase(t, "lista", "I");
  ASSERT_TRUE(t.wait_for("PRINT(I)")) << t.screen();
  // Shift+F2: the search from line 1 stops on the FOR line; Shift+F10: the help viewer, and
  // back to the editing screen as it was.
  t.keys("S-F2");
  ASSERT_TRUE(t.wait_for("Testo da cercare:")) << t.screen();
  t.text("TO 3");
  t.keys("Enter");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Riga :  5")) << t.screen();
  t.keys("x");
  if (fs::exists(kBuild / "bin" / "DAVO2HLP")) {
    t.keys("S-F10");
    ASSERT_TRUE(t.wait_for("Processore dei comandi")) << t.screen();
    t.keys("Escape");  // a lone Esc: it counts once the wait for a digit after it is over
    ASSERT_TRUE(t.wait_gone("Processore dei comandi")) << t.screen();
    ASSERT_TRUE(t.wait_for("F1 Esp. Templat")) << t.screen();
    EXPECT_NE(t.screen().find("    PRINT(I)"), std::string::npos) << t.screen();
  }
  t.keys("F5");
  ASSERT_TRUE(t.wait_for("pronto da compilare")) << t.screen();
  EXPECT_NE(t.screen().find("conta.r"), std::string::npos) << t.screen();
  t.keys("x");
  t.keys("F10");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
  EXPECT_EQ(
      read_file(dir_ / "conta.r"),
      "PROGRAM CONTA\r\nBEGIN\r\n  FOR I=1 TO 3\r\n    PRINT(I)\r\n  END FOR\r\nEND PROGRAM\r\n");
  EXPECT_NE(read_file(dir_ / "conta.loe").find("    PRINT(I)\r\n"), std::string::npos);

  // compil (menu 2, item 2) on the work file, then the program through VEXOR (item 3).
  t.keys("Right");
  t.keys("Down");
  t.keys("Enter");
  if (t.wait_for("non disponibile", 2)) GTEST_SKIP() << "this DAVO21 has no compil";
  ASSERT_TRUE(t.wait_for("Device di uscita")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Nessun errore")) << t.screen();
  t.keys("x");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
  if (!fs::exists(kVexor) || run_output("command -v pcbasic").empty())
    GTEST_SKIP() << "VEXOR or pcbasic missing: the run is not tried";
  t.keys("Right");
  t.keys("Down");
  t.keys("Down");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for(" 3", 20)) << t.screen();
  // PRINT(I) writes " 1 ", " 2 ", " 3 " on rows of their own (tmux drops the last blank).
  EXPECT_NE(t.screen().find(" 1\n 2\n 3\n"), std::string::npos) << t.screen();
  ASSERT_TRUE(t.wait_for("Programma terminato", 20)) << t.screen();  // VEXOR's hint
  t.keys("x");
  ASSERT_TRUE(t.wait_for("Lavoro:", 20)) << t.screen();
}

// A student's program with a procedure, a WHILE loop, an IF with ELSE and a CASE, every
// phrase filled with F3; F5, F10, the compil item, and the program run by VEXOR --batch.
TEST_F(LoeTerminalTest, AProcedureALoopAnIfAndACase) {
  Tmux t(dir_);
  start_new_program(t);
  if (IsSkipped() || HasFatalFailure()) return;
  phrase(t, "nome", "DEMO");
  down(t, 1);  // "{dichiarazione}"
  t.keys("F1");
  ASSERT_TRUE(t.wait_for("Costanti  Vettori")) << t.screen();
  for (int i = 0; i < 3; ++i) t.keys("Right");
  t.keys("Enter");  // PROCEDURE
  ASSERT_TRUE(t.wait_for("PROCEDURE nome(lista)")) << t.screen();
  phrase(t, "nome", "DOPPIO");
  phrase(t, "lista", "X->Y");
  down(t, 1);
  expand(t, 11, "   var=espressione");  // from IF to the assignment
  phrase(t, "var", "Y");
  phrase(t, "espressione", "X*2");
  down(t, 5);  // the main body's "  {istruzione}"
  expand(t, 0, "  var=espressione");
  phrase(t, "var", "I");
  phrase(t, "espressione", "0");
  down(t, 1);
  expand(t, -8, "  WHILE condizione");
  phrase(t, "condizione", "I<3");
  down(t, 1);
  expand(t, 8, "    var=espressione");
  phrase(t, "var", "I");
  phrase(t, "espressione", "I+1");
  down(t, 1);
  expand(t, 3, "    nome(lista)");  // the procedure call
  phrase(t, "nome", "DOPPIO");
  phrase(t, "lista", "I->D");
  down(t, 1);
  expand(t, -14, "    IF condizione");
  phrase(t, "condizione", "D>4");
  down(t, 2);  // under THEN
  expand(t, 7, "        PRINT(lista)");
  phrase(t, "lista", "\"GRANDE\";D");
  down(t, 3);  // under ELSE
  expand(t, 0, "        PRINT(lista)");
  phrase(t, "lista", "\"PICCOLO\";D");
  down(t, 3);  // under END IF
  expand(t, -2, "    CASE espressione OF");
  phrase(t, "espressione", "I");
  down(t, 1);
  t.keys("F1");  // "{case_label}": the label without a menu
  ASSERT_TRUE(t.wait_for("      lista->")) << t.screen();
  phrase(t, "lista", "1");
  down(t, 1);
  expand(t, 2, "        PRINT(lista)");
  phrase(t, "lista", "\"UNO\"");
  down(t, 5);  // under OTHERWISE
  expand(t, 0, "        PRINT(lista)");
  phrase(t, "lista", "\"ALTRO\"");
  ASSERT_TRUE(t.wait_for("PRINT(\"ALTRO\")")) << t.screen();
  t.keys("F5");
  ASSERT_TRUE(t.wait_for("pronto da compilare")) << t.screen();
  t.keys("x");
  t.keys("F10");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
  EXPECT_EQ(read_file(dir_ / "conta.r"),
            "PROGRAM DEMO\r\nPROCEDURE DOPPIO(X->Y)\r\n   Y=X*2\r\nEND PROCEDURE\r\nBEGIN\r\n"
            "  I=0\r\n  WHILE I<3\r\n    I=I+1\r\n    DOPPIO(I->D)\r\n    IF D>4\r\n"
            "      THEN\r\n        PRINT(\"GRANDE\";D)\r\n      ELSE\r\n"
            "        PRINT(\"PICCOLO\";D)\r\n    END IF\r\n    CASE I OF\r\n      1->\r\n"
            "        PRINT(\"UNO\")\r\n      END ->\r\n      OTHERWISE\r\n"
            "        PRINT(\"ALTRO\")\r\n    END CASE\r\n  END WHILE\r\nEND PROGRAM\r\n");

  t.keys("Right");
  t.keys("Down");
  t.keys("Enter");  // compil
  if (t.wait_for("non disponibile", 2)) GTEST_SKIP() << "this DAVO21 has no compil";
  ASSERT_TRUE(t.wait_for("Device di uscita")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("Nessun errore")) << t.screen();
  t.keys("x");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
  if (!fs::exists(kVexor) || run_output("command -v pcbasic").empty())
    GTEST_SKIP() << "VEXOR or pcbasic missing: the run is not tried";
  const std::string out = run_output("cd '" + dir_.string() + "' && DAVO_DATA='" +
                                     kData.string() + "' '" + kVexor.string() +
                                     "' --batch conta < /dev/null 2>&1");
  EXPECT_EQ(out, "PICCOLO 2 \nUNO\nPICCOLO 4 \nALTRO\nGRANDE 6 \nALTRO\n");
}

}  // namespace

// Terminals that keep F1 and F10 for themselves: Esc and then a digit, typed one after the
// other or together as Alt+digit, is F1..F10 in the editor (Esc 1 opens the template menu,
// Alt+0 leaves as F10 does); a lone Esc is still the Esc key.
namespace {
TEST_F(LoeTerminalTest, EscThenADigitStandsForAFunctionKey) {
  Tmux t(dir_);
  start_new_program(t);
  if (IsSkipped() || HasFatalFailure()) return;
  phrase(t, "nome", "TASTI");
  ASSERT_TRUE(t.wait_for("PROGRAM TASTI")) << t.screen();
  for (int i = 0; i < 3; ++i) t.keys("Down");  // "  {istruzione}"
  t.keys("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  t.keys("1");
  ASSERT_TRUE(t.wait_for("PerOgni Mentre")) << t.screen();
  t.keys("Escape");  // a lone Esc leaves the template menu
  ASSERT_TRUE(t.wait_gone("PerOgni Mentre")) << t.screen();
  EXPECT_NE(t.screen().find("  {istruzione}"), std::string::npos) << t.screen();  // no "1" typed
  t.keys("M-0");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
}
}  // namespace

// Ctrl-C and Ctrl-\ do nothing: not in the menu, not in the editor's key loop, not in one of
// its dialogs (where no character is typed for them), and the work is saved as usual after.
namespace {
TEST_F(LoeTerminalTest, CtrlCDoesNothingInTheMenuOrTheEditor) {
  Tmux t(dir_);
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
  t.keys("C-c");
  t.keys("C-\\\\");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(t.screen().find("EXIT="), std::string::npos) << t.screen();
  EXPECT_NE(t.screen().find("Lavoro:"), std::string::npos) << t.screen();
  start_new_program(t);
  if (IsSkipped() || HasFatalFailure()) return;
  t.keys("F3");
  ASSERT_TRUE(t.wait_for("Che nome inserisci ?")) << t.screen();
  t.keys("C-c");
  t.text("PROVA");
  t.keys("C-c");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("PROGRAM PROVA")) << t.screen();
  const std::string editing = t.screen();
  t.keys("C-c");
  t.keys("C-\\\\");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(t.screen(), editing);
  t.keys("F10");
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
  EXPECT_EQ(read_file(dir_ / "conta.loe").substr(0, 15), "PROGRAM PROVA\r\n");
}

// The window closed (the terminal hangs up: SIGHUP) or the session ended (SIGTERM) while the
// editor holds a change: the change is in conta.loe.save, conta.loe is as it was, and the next
// start of the editor on it offers the change, which S loads and F10 saves.
TEST_F(LoeTerminalTest, AClosedWindowLeavesTheChangesForTheNextStart) {
  const std::string on_disk =
      "PROGRAM nome\r\n{dichiarazione}\r\nBEGIN\r\n  {istruzione}\r\nEND PROGRAM\r\n";
  const std::string changed =
      "PROGRAM PROVA\r\n{dichiarazione}\r\nBEGIN\r\n  {istruzione}\r\nEND PROGRAM\r\n";
  for (bool close_window : {true, false}) {
    const std::string what = close_window ? "window closed" : "SIGTERM";
    tmux_harness::write_file(dir_ / "conta.loe", on_disk);
    fs::remove(dir_ / "conta.loe.save");
    {
      Tmux t(dir_);
      open_editor(t);
      if (IsSkipped() || HasFatalFailure()) return;
      phrase(t, "nome", "PROVA");
      ASSERT_TRUE(t.wait_for("PROGRAM PROVA")) << t.screen();
      const int pid = t.program_pid();
      ASSERT_GT(pid, 0) << what;
      if (close_window) {
        t.close_window();
      } else {
        ASSERT_EQ(kill(pid, SIGTERM), 0);
        EXPECT_TRUE(t.wait_for("EXIT=143")) << t.screen();
      }
      for (int i = 0; i < 100 && !fs::exists(dir_ / "conta.loe.save"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(read_file(dir_ / "conta.loe"), on_disk) << what;
    EXPECT_EQ(read_file(dir_ / "conta.loe.save"), changed) << what;

    Tmux t(dir_);
    open_editor(t);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(t.wait_for("Ritrovate le modifiche non salvate")) << t.screen();
    t.keys("s");
    ASSERT_TRUE(t.wait_for("PROGRAM PROVA")) << t.screen();
    t.keys("F10");
    ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
    EXPECT_EQ(read_file(dir_ / "conta.loe"), changed) << what;
    EXPECT_FALSE(fs::exists(dir_ / "conta.loe.save")) << what;
  }
}
}  // namespace
