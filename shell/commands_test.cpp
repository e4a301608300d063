// Tests of the split into words, the command table, the program-run rule, the hand-over to
// the tools and the command loop with its general error handler.
#include "shell/commands.h"

#include <gtest/gtest.h>

#include "testsupport/headless_fixture.h"

namespace shell {
namespace {

struct SplitCase {
  std::string line;
  std::vector<std::string> words;  // the first words; the rest must be empty
};

TEST(SplitWords, Table) {
  const SplitCase cases[] = {
      {"", {}},
      {"dir ", {"dir"}},
      {"ren a.r b.r", {"ren", "a.r", "b.r"}},
      {"del  a.r", {"del", " a.r"}},  // a second blank starts the next word
      {" dir", {" dir"}},             // a leading blank belongs to word 0
      {"a   b", {"a", " ", "b"}},
      {"edit prova", {"edit", "prova"}},
      {"a b c d e f g h i j k", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}},
      {"a b c d e f g h i j k ", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}},
  };
  for (const SplitCase& c : cases) {
    Words w = split_words(c.line);
    for (size_t i = 0; i < w.size(); ++i)
      EXPECT_EQ(w[i], i < c.words.size() ? c.words[i] : "") << "'" << c.line << "' word " << i;
  }
  try {
    split_words("a b c d e f g h i j k l");
    FAIL() << "a 12th word was accepted";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), platform::err::kSubscriptOutOfRange);
  }
  EXPECT_THROW(split_words("a b c d e f g h i j k  "), platform::BasicError);
}

class CommandsTest : public testsupport::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    state.env = common::environment_setup(p());
  }
  Outcome run(const std::string& line) {
    state.words = split_words(line);
    return dispatch(p(), state, tools);
  }
  std::vector<std::string>& ran() { return commands().lines; }
  ShellState state;
  common::ToolHandlers tools;
};

struct OutsideCase {
  std::string line;
  std::string command_line;  // what the command processor is given
};

TEST_F(CommandsTest, OutsidePrograms) {
  write_file("DEMO.BAS", "10 PRINT 1\r\n");
  write_file("prova.bas", "10 PRINT 2\r\n");
  const OutsideCase cases[] = {
      {"help", "DAVO2HLP 25"},
      {"colors", "DAVO2CFG"},
      {"dos", ""},
      {"edit prova", "edit prova.r"},
      {"edit a.b", "edit a.b"},
      {"edlin x", "edlin x.r"},
      {"pagedt x.loe", "pagedt x.loe"},
      {"DEMO.BAS", "VEXOR DEMO.BAS /F:10 /S:1024 /D"},
      {"prova", "VEXOR prova.bas /F:10 /S:1024 /D"},
      {"prova.Bas", "VEXOR prova.bas /F:10 /S:1024 /D"},  // the name as it is on disk
      {"demo x y", "VEXOR DEMO.BAS /F:10 /S:1024 /D"},    // words 1 and up are not passed
  };
  for (const OutsideCase& c : cases) {
    ran().clear();
    EXPECT_EQ(run(c.line), Outcome::Continue) << c.line;
    ASSERT_EQ(ran().size(), 1u) << c.line;
    EXPECT_EQ(ran()[0], c.command_line);
  }
  state.env.lines = 50;
  ran().clear();
  run("help");
  EXPECT_EQ(ran().at(0), "DAVO2HLP 50");
}

TEST_F(CommandsTest, ProgramRunScreen) {
  write_file("DEMO.BAS", "10 PRINT 1\r\n");
  state.env.lines = 43;
  screen().set_width(80, 43);
  screen().color(14, 1);
  run("DEMO.BAS");
  EXPECT_EQ(screen().lines(), 25);
  EXPECT_EQ(text(1, 1, 33), "Carico l'interprete di Vexor ....");
  EXPECT_EQ(attr(1, 1), 0x07);
  EXPECT_EQ(screen().cursor_row(), 2);
}

// The name box answered with Enter alone: no editor on ".r", a file that this system
// hides and that the chooser would never list; no bell, no notice, no key awaited.
TEST_F(CommandsTest, EditorsWithAnEmptyNameStartNothing) {
  for (const char* line : {"edit ", "edlin ", "pagedt ", "edit"}) {
    ran().clear();
    const unsigned beeps = screen().beep_count();
    EXPECT_EQ(run(line), Outcome::Continue) << line;
    EXPECT_TRUE(ran().empty()) << line << " started " << ran().at(0);
    EXPECT_EQ(screen().beep_count(), beeps) << line;
  }
  ran().clear();
  run("edit prova");
  EXPECT_EQ(ran(), (std::vector<std::string>{"edit prova.r"}));
}

// A program older than its source: the question in the message box, then S (or Esc) goes
// back without a run and N runs it; a program newer than its source runs at once.
TEST_F(CommandsTest, ProgramOlderThanItsSourceAsksFirst) {
  namespace fs = std::filesystem;
  use_real_disk();  // file times are the disk's
  write_file("DEMO.BAS", "10 PRINT 1\r\n");
  write_file("demo.r", "PROGRAM DEMO\r\n");
  const auto compiled = fs::last_write_time(dir() / "DEMO.BAS");
  fs::last_write_time(dir() / "demo.r", compiled + std::chrono::seconds(2));
  struct Case {
    std::string key;
    bool runs;
  } cases[] = {{"s", false}, {"\x1b", false}, {"N", true}};
  bool asked = false;
  console().on_present = [&](const platform::Screen& s) {
    asked = asked || s.row_text(12).find("il programma BASIC \x8A pi\x97 vecchio del sorgente: "
                                         "ricompilare?") != std::string::npos;
  };
  const std::vector<std::string> vexor = {"VEXOR DEMO.BAS /F:10 /S:1024 /D"};
  for (const auto& c : cases) {
    ran().clear();
    asked = false;
    keys({"x", c.key});  // a key that is no answer is not taken for one
    run("DEMO");
    EXPECT_TRUE(asked) << c.key;
    EXPECT_EQ(ran(), c.runs ? vexor : std::vector<std::string>{}) << c.key;
    EXPECT_EQ(console().pending(), 0u) << c.key;
  }
  fs::last_write_time(dir() / "demo.r", compiled - std::chrono::seconds(2));
  ran().clear();
  asked = false;
  run("DEMO");
  EXPECT_FALSE(asked);
  EXPECT_EQ(ran(), vexor);
}

// A name with accented letters is passed as code page 437, once: the command processor
// makes it the disk's UTF-8 name.
TEST_F(CommandsTest, AccentedProgramNameIsPassedOnce) {
  write_file("perch\xC3\xA9.BAS", "10 PRINT 1\r\n");
  run("perch\x82");
  EXPECT_EQ(ran(), std::vector<std::string>{"VEXOR perch\x82.BAS /F:10 /S:1024 /D"});
}

TEST_F(CommandsTest, ProgramRunRefusals) {
  // A name with another extension: the bell and the notice saying why; nothing runs.
  struct Refusal {
    const char* word;
    std::string cause;
  } refusals[] = {
      {"prova.r", "prova.r \x8A un sorgente DAVO: compilarlo, poi eseguire prova"},
      {"Prova.R", "Prova.R \x8A un sorgente DAVO: compilarlo, poi eseguire Prova"},
      {"prova.txt", "Si eseguono solo i programmi BASIC (.bas), non prova.txt"},
  };
  for (const Refusal& r : refusals) {
    screen().cls();
    const unsigned beeps = screen().beep_count();
    console().push_key("k");
    EXPECT_EQ(run(r.word), Outcome::Continue);
    EXPECT_EQ(screen().beep_count(), beeps + 1);
    EXPECT_EQ(console().pending(), 0u) << "the notice waits for a key";
    EXPECT_NE(text(12).find(state.env.message(0)), std::string::npos) << r.word;
    EXPECT_NE(text(13).find(r.cause), std::string::npos) << text(13);
  }
  EXPECT_TRUE(ran().empty());
  // Missing programs are run-time error 53 and nothing starts: also DIR (no command, since
  // the table is case-sensitive) and the empty line (".bas").
  for (const char* line : {"missing", "DIR", "", "x.bas"}) {
    try {
      run(line);
      ADD_FAILURE() << line;
    } catch (const platform::BasicError& e) {
      EXPECT_EQ(e.code(), platform::err::kFileNotFound) << line;
    }
  }
  EXPECT_TRUE(ran().empty());
}

TEST_F(CommandsTest, ExitAndColours) {
  write_file("davo.ini", "1 2 3 4 5\r\n");
  state.env.lines = 43;
  run("colors");
  EXPECT_EQ(state.env.colours, (std::array<int, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(screen().lines(), 43);
  const int suspends = console().suspends();
  EXPECT_EQ(run("exit"), Outcome::Exit);
  // The cleared screen is handed to the terminal; "Bye ... " is written on it.
  EXPECT_EQ(console().suspends(), suspends + 1);
  EXPECT_EQ(text(1, 1, 9), "Bye ...  ");
  EXPECT_EQ(screen().cursor_row(), 2);
}

TEST_F(CommandsTest, ToolsAndTheirHandOver) {
  std::vector<std::string> calls;
  tools.compil = [&](platform::Platform&) { calls.push_back("compil"); };
  tools.xref = [&](platform::Platform&, common::XrefMode m) {
    calls.push_back(m == common::XrefMode::Identifiers ? "xref ids" : "xref keys");
  };
  tools.format = [&](platform::Platform&) { calls.push_back("format"); };
  EXPECT_EQ(run("compil"), Outcome::Restart);
  state.env.current_item = 5;
  EXPECT_EQ(run("xref"), Outcome::Restart);
  state.env.current_item = 4;
  EXPECT_EQ(run("xref"), Outcome::Restart);
  EXPECT_EQ(run("format extra words"), Outcome::Restart);
  EXPECT_EQ(calls, (std::vector<std::string>{"compil", "xref ids", "xref keys", "format"}));
  // A tool this build lacks: a notice naming it, one key, and the loop goes on.
  console().push_key("x");
  EXPECT_EQ(run("loe"), Outcome::Continue);
  EXPECT_EQ(console().pending(), 0u);
  EXPECT_NE(text(12).find("non disponibile in questa installazione: loe"), std::string::npos);
  // A run-time error that escapes a tool still ends in the error notice, then the restart.
  tools.compil = [](platform::Platform&) { throw platform::BasicError(61); };
  console().push_key("x");
  EXPECT_EQ(run("compil"), Outcome::Restart);
  EXPECT_NE(text(12).find(state.env.message(0)), std::string::npos);
}

// The whole program on a script of keys.
class Davo21Test : public testsupport::HeadlessFixture {
 protected:
  // Menu 3 item 5 is exit.
  void exit_keys() { keys({right(), right(), up(), "\r"}); }
};

TEST_F(Davo21Test, ATwelfthWordEndsInTheErrorNoticeAndTheLoopGoesOn) {
  write_file("davo.mnu",
             "1\r\n\"M\"\r\n2\r\n\"dodici\",\"a b c d e f g h i j k l\"\r\n\"fine\",\"exit\"\r\n");
  bool notice = false;
  std::string msg0;
  console().on_present = [&](const platform::Screen& s) {
    if (!msg0.empty() && s.row_text(12).find(msg0) != std::string::npos &&
        s.row_text(25).substr(76, 3) == " T ")
      notice = true;
  };
  {
    platform::Files f(file_system(), dir(), testsupport::installed_data());
    msg0 = common::read_message_file(f)[0];
  }
  keys({"\r", "\r", "k", down(), "\r", "\r"});
  ShellExit out = run_davo21(p(), {});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.farewell, "Bye ... \n");
  EXPECT_TRUE(notice);
  EXPECT_GE(screen().beep_count(), 1u);
  EXPECT_EQ(console().pending(), 0u);
}

// Every failure of a command shows, under message 0, what went wrong and on which file.
TEST_F(Davo21Test, TheErrorNoticeNamesTheCauseOnItsSecondLine) {
  write_file("ciao.r", "PROGRAM CIAO\r\nBEGIN\r\nEND PROGRAM\r\n");
  write_file("esiste.txt", "x");
  write_file("altro.txt", "y");
  struct Item {
    std::string command;
    std::string cause;  // the second line of the notice, without the box's blanks
    int keys;           // the notice's keys: two for the argument-error notice
  };
  const Item items[] = {
      {"type assente.txt", "File non trovato: assente.txt (errore 53)", 1},
      {"ciao", "ciao.bas non c'\x8A ancora: prima compilare ciao.r", 1},
      {"ciao.r", "ciao.r \x8A un sorgente DAVO: compilarlo, poi eseguire ciao", 1},
      {"ren esiste.txt altro.txt", "Esiste gi\x85 un file con questo nome: altro.txt (errore 58)", 1},
      {"ren esiste.txt", "Servono due nomi: il file e il suo nuovo nome", 2},
      {"print esiste.txt", "Stampante assente o non pronta (errore 25)", 1},
      {"a b c d e f g h i j k l", "Comando troppo lungo: al massimo 11 parole", 1},
  };
  std::string mnu = "1\r\n\"M\"\r\n" + std::to_string(std::size(items) + 1) + "\r\n";
  for (const Item& it : items) mnu += "\"x\",\"" + it.command + "\"\r\n";
  mnu += "\"fine\",\"exit\"\r\n";
  write_file("davo.mnu", mnu);
  std::vector<std::string> shown;  // the notices' second lines, in order
  console().on_present = [&](const platform::Screen& s) {
    if (s.row_text(25).substr(76, 3) != " T " || s.row_text(12).find("Errore:") == std::string::npos)
      return;
    // The frame's columns are those around message 0 on the row above.
    const std::string first = s.row_text(12);
    const size_t at = first.find("Errore:");
    const size_t a = first.rfind(char(0xB3), at), b = first.find(char(0xB3), at);
    if (a == std::string::npos || b == std::string::npos) return;
    std::string line = s.row_text(13).substr(a + 1, b - a - 1);
    line = line.substr(line.find_first_not_of(' '));
    line.erase(line.find_last_not_of(' ') + 1);
    if (shown.empty() || shown.back() != line) shown.push_back(line);
  };
  for (const Item& it : items) {
    keys({"\r", "\r"});  // the item, and an empty name in the name box
    for (int k = 0; k < it.keys; ++k) keys({"k"});
    keys({down()});
  }
  keys({"\r", "\r"});  // exit
  ShellExit out = run_davo21(p(), {});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(console().pending(), 0u);
  std::vector<std::string> expected;
  for (const Item& it : items) expected.push_back(it.cause);
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(exists("esiste.txt"));
}

TEST_F(Davo21Test, AfterAToolTheMenuStartsAgainOnItsFirstItem) {
  int compiles = 0;
  common::ToolHandlers tools;
  tools.compil = [&](platform::Platform&) { ++compiles; };
  keys({right(), down(), "\r"});            // menu 2 item 2: compil
  keys({"\r"});                             // after the restart: menu 1 item 1 (work)
  console().push_text("Z\r");               // its name
  exit_keys();
  ShellExit out = run_davo21(p(), tools);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(compiles, 1);
  EXPECT_EQ(read_file("davo.prj"), "Z\r\n");
}

TEST_F(Davo21Test, ColoursDamagedByTheConfigurationEndTheProgramWithoutALoop) {
  commands().action = [this](const std::string& line) {
    if (line == "DAVO2CFG") write_file("davo.ini", "31 112\r\n");
    return 0;
  };
  keys({right(), right(), down(), "\r"});  // menu 3 item 2: colors
  ShellExit out = run_davo21(p(), {});
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.message, "davo.ini: solo 2 colori invece di 5");
  EXPECT_EQ(console().pending(), 0u);
}

TEST_F(Davo21Test, WorkFileShowsOnTheBottomBarAndFeedsTheProgramMenu) {
  write_file("DEMO.bas", "10 PRINT 1\r\n");
  keys({"\r"});
  console().push_text("DEMO\r");            // work DEMO
  keys({right(), down(), down(), "\r"});    // menu 2 item 3: run the work program
  keys({right(), up(), "\r"});              // from menu 2: exit
  ShellExit out = run_davo21(p(), {});
  EXPECT_EQ(out.status, 0);
  ASSERT_EQ(commands().lines.size(), 1u);
  EXPECT_EQ(commands().lines[0], "VEXOR DEMO.bas /F:10 /S:1024 /D");
  EXPECT_EQ(read_file("davo.prj"), "DEMO\r\n");
}

}  // namespace
}  // namespace shell
