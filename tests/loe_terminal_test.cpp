// The template editor in a real terminal (tmux), from DAVO21's menu: new programs built
// with templates and phrases (a FOR loop that prints; a procedure, a WHILE loop, an IF with
// ELSE and a CASE), a search, the help viewer, F5, F10, then the compil item on the
// prepared source and the program run through VEXOR. Skipped
// when tmux or DAVO21 is missing, or when this DAVO21 has no loe tool; the compile and the
// run need compil, VEXOR and pcbasic.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;

const fs::path kBuild = DAVO_BINARY_DIR;
const fs::path kData = fs::path(DAVO_SOURCE_DIR) / "data";
const fs::path kDavo21 = kBuild / "shell" / "DAVO21";
const fs::path kVexor = kBuild / "vexor" / "VEXOR";

std::string run_output(const std::string& command) {
  std::string out;
  FILE* f = ::popen(command.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  ::pclose(f);
  return out;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A tmux server of this test's own, with one 80 x 25 window running DAVO21 in `dir`.
class Tmux {
 public:
  explicit Tmux(const fs::path& dir) : socket_("davo_loe_test_" + std::to_string(::getpid())) {
    tmux("kill-server");
    const std::string cmd = "cd '" + dir.string() + "' && DAVO_DATA='" + kData.string() +
                            "' DAVO_VEXOR_WAIT=1 TERM=xterm-256color '" + kDavo21.string() +
                            "'; printf EXIT=%d \\$?; sleep 60";
    tmux("new-session -d -s t -x 80 -y 25 \"" + cmd + "\"");
  }
  ~Tmux() { tmux("kill-server"); }

  std::string screen() { return run_output("tmux -L " + socket_ + " capture-pane -p -t t"); }
  void keys(const std::string& k) {
    tmux("send-keys -t t " + k);
    // The editor redraws after every key; give it the time a person would.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  void text(const std::string& t) {
    tmux("send-keys -t t -l '" + t + "'");
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  bool wait_for(const std::string& what, int seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (screen().find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  void tmux(const std::string& args) {
    run_output("tmux -L " + socket_ + " " + args + " 2>/dev/null");
  }
  std::string socket_;
};

class LoeTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run_output("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    if (!fs::exists(kDavo21)) GTEST_SKIP() << kDavo21 << " is not built";
    dir_ = fs::temp_directory_path() / ("loe_terminal_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const char* f : {"davo.msg", "davo.ini", "davo.mnu"}) fs::copy_file(kData / f, dir_ / f);
    std::ofstream(dir_ / "davo.prj", std::ios::binary) << "conta\r\n";  // the work file
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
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
  // The editor on a new main program from the menu, the device the screen.
  void start_new_program(Tmux& t) {
    ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
    t.keys("Right");
    for (int i = 0; i < 6; ++i) t.keys("Down");  // menu 2, item 7: Editor LOE
    t.keys("Enter");
    if (t.wait_for("non disponibile", 2)) GTEST_SKIP() << "this DAVO21 has no loe tool";
    ASSERT_TRUE(t.wait_for("Device di uscita")) << t.screen();
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for("File inesistente")) << t.screen();
    t.keys("x");
    ASSERT_TRUE(t.wait_for("Nome file : conta.loe")) << t.screen();
  }
  fs::path dir_;
};

TEST_F(LoeTerminalTest, FromTheMenuToAProgramThatRuns) {
  Tmux t(dir_);
  ASSERT_TRUE(t.wait_for("Lavoro:")) << t.screen();
  t.keys("Right");
  for (int i = 0; i < 6; ++i) t.keys("Down");  // menu 2, item 7: Editor LOE
  t.keys("Enter");
  if (t.wait_for("non disponibile", 2)) GTEST_SKIP() << "this DAVO21 has no loe tool";
  ASSERT_TRUE(t.wait_for("Device di uscita")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("File inesistente")) << t.screen();
  t.keys("x");  // a new main program
  ASSERT_TRUE(t.wait_for("Nome file : conta.loe")) << t.screen();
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
  if (fs::exists(kBuild / "help" / "DAVO2HLP")) {
    t.keys("S-F10");
    ASSERT_TRUE(t.wait_for("Processore dei comandi")) << t.screen();
    t.keys("Escape");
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
