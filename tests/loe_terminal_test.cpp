// The template editor in a real terminal (tmux), from DAVO21's menu: a new program built
// with templates and phrases (a FOR loop that prints), a search, the help viewer, F5, F10,
// then the compil item on the prepared source and the program run through VEXOR. Skipped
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
  ASSERT_TRUE(t.wait_for("PerLista")) << t.screen();
  t.keys("Right");
  t.keys("Enter");  // FOR var=espressione TO espressione STEP espressione
  ASSERT_TRUE(t.wait_for("FOR var=espressione")) << t.screen();
  phrase(t, "var", "I");
  phrase(t, "espressione", "1");
  phrase(t, "espressione", "3");
  ASSERT_TRUE(t.wait_for("FOR I=1 TO 3 STEP espressione")) << t.screen();
  t.keys("Down");
  t.keys("F1");
  ASSERT_TRUE(t.wait_for("PerLista")) << t.screen();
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

}  // namespace
