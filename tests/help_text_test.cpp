// Checks of the installed help text data/davo.hlp against the help viewer and the other
// data files: nine topics that fit the window, every keyword of key.dat explained in the
// language topic, every compiler error message of davo.msg in the compiler topic, and the
// examples a student copies (the complete program, the BASIC table) as the compiler has them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/environment.h"
#include "help/help_viewer.h"
#include "platform/files.h"
#include "platform/memory_file_system.h"
#include "screenlib/help_window.h"
#include "shell/failure_causes.h"
#include "testsupport/compiler/compile_for_test.h"

namespace help {
namespace {

namespace fs = std::filesystem;

class HelpTextTest : public ::testing::Test {
 protected:
  HelpTextTest() : files_(fs::path(DAVO_SOURCE_DIR) / "data") {}
  std::string topic_text(int t) {
    std::vector<std::string> lines;
    int n = screenlib::read_help_topic(files_, t, lines);
    std::string all;
    for (int i = 1; i <= n; ++i) all += lines[i] + "\n";
    return all;
  }
  platform::Files files_;
};

TEST_F(HelpTextTest, NineTopicsThatFitTheWindow) {
  std::vector<std::string> lines;
  for (int t = 1; t <= kTopicCount; ++t) {
    int n = screenlib::read_help_topic(files_, t, lines);
    EXPECT_GT(n, 30) << "topic " << t << " has hardly any text";
    EXPECT_LE(n, screenlib::kMaxTopicLines) << "topic " << t << " would be cut";
    for (int i = 1; i <= n; ++i) {
      EXPECT_LE(lines[i].size(), 80u) << "topic " << t << " line " << i;
      EXPECT_EQ(lines[i].find('\t'), std::string::npos) << "topic " << t << " line " << i;
    }
  }
  EXPECT_EQ(screenlib::read_help_topic(files_, kTopicCount + 1, lines), 0)
      << "a tenth topic that the list cannot open";
}

TEST_F(HelpTextTest, TopicsFollowTheTitlesOfTheList) {
  // A word of each title in the heading of its topic (the headings are in capitals).
  const char* heading[] = {"", "PROCESSORE DEI COMANDI", "LINGUAGGIO DAVO", "L.O.E.",
                           "EDIT", "EDLIN", "COMPILATORE", "DIAGRAMMI SINTATTICI",
                           "VEXOR", "PAGEDT"};
  for (int t = 1; t <= kTopicCount; ++t)
    EXPECT_NE(topic_text(t).substr(0, 200).find(heading[t]), std::string::npos) << t;
}

TEST_F(HelpTextTest, LanguageTopicNamesEveryKeywordOfKeyDat) {
  const std::string language = topic_text(2);
  std::istringstream keys(files_.read_all("key.dat"));
  std::string word;
  int count = 0;
  while (std::getline(keys, word)) {
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (word.empty()) continue;
    ++count;
    EXPECT_NE(language.find(word), std::string::npos) << word << " is not explained";
  }
  EXPECT_GE(count, 80);
}

TEST_F(HelpTextTest, CompilerTopicGivesEveryErrorWithItsMessage) {
  const std::string compiler = topic_text(6);
  const auto messages = common::read_message_file(files_);
  constexpr int kFirstErrorMessage = 7;
  for (int e = 0; e <= 14; ++e) {
    const std::string entry = (e < 10 ? "   " : "  ") + std::to_string(e) + " " +
                              messages[kFirstErrorMessage + e] + "\n";
    EXPECT_NE(compiler.find(entry), std::string::npos) << "error " << e << ": " << entry;
  }
}

// The messages that end a compile, quoted with a word where the value goes.
TEST_F(HelpTextTest, CompilerTopicQuotesTheFatalMessagesExactly) {
  const std::string compiler = topic_text(6);
  const auto messages = common::read_message_file(files_);
  auto with_value = [&](int m, const std::string& value) {
    std::string text = messages[m];
    size_t at = text.find('#');
    return at == std::string::npos ? text : text.replace(at, 1, value);
  };
  for (const std::string& quoted :
       {with_value(3, " NN"), messages[4], with_value(5, "NOME")})
    EXPECT_NE(compiler.find("\"" + quoted + "\""), std::string::npos) << quoted;
}

// The complete program of the language topic compiles without an error.
TEST_F(HelpTextTest, CompleteProgramOfTheLanguageTopicCompiles) {
  std::istringstream language(topic_text(2));
  std::string line, source;
  bool inside = false;
  while (std::getline(language, line)) {
    if (line.find("UN PROGRAMMA COMPLETO") != std::string::npos) inside = true;
    if (!inside || line.rfind("     ", 0) != 0) continue;
    source += line.substr(5) + "\n";
    if (line.find("END PROGRAM") != std::string::npos) break;
  }
  ASSERT_EQ(source.rfind("PROGRAM ", 0), 0u) << source;
  const compiler::TestCompile c = compiler::compile_for_test(source);
  EXPECT_EQ(c.outcome.kind, compiler::CompileOutcome::Written) << source << c.report;
}

// The examples that the compiler topic gives for its errors end in those errors.
TEST_F(HelpTextTest, ErrorExamplesOfTheCompilerTopicGiveTheirErrors) {
  const auto messages = common::read_message_file(files_);
  const std::string procedure = "PROCEDURE P(A->B)\nB=A\nEND PROCEDURE\n";
  struct Case {
    std::string declarations, body;
    int error;
  } cases[] = {
      {"", "WHILE A<1\nFOR I=1 TO 2\nEND WHILE\nEND FOR", 7},  // a FOR open inside
      {"", "END WHILE", 8},
      {"", "K=1\nCASE K OF\nEND ->\nEND CASE", 8},
      {"", "END ->", 5},                  // outside a CASE
      {procedure, "P(1)", 3},             // an output missing
      {procedure, "P(1,2->C)", 5},        // one input too many
      {"", "A=B MOD C", 5},               // MOD with blanks cuts the statement
      {"", "A=%102", 6},
      {"", "A=B,", 11},
  };
  for (const Case& c : cases) {
    const compiler::TestCompile r = compiler::compile_for_test(
        "PROGRAM T\n" + c.declarations + "BEGIN\n" + c.body + "\nEND PROGRAM\n");
    EXPECT_NE(r.report.find("\n" + messages[7 + c.error]), std::string::npos)
        << c.body << " should give error " << c.error << ":\n" << r.report;
  }
  // Named constants are replaced only as whole names outside strings.
  const compiler::TestCompile r =
      compiler::compile_for_test("PROGRAM T\nBEGIN\nPRINT(\"TRUE\")\nFALSEX=2\nEND PROGRAM\n");
  EXPECT_NE(r.basic.find("PRINT \"TRUE\""), std::string::npos) << r.basic;
  EXPECT_NE(r.basic.find("FALSEX=2"), std::string::npos) << r.basic;
  EXPECT_NE(topic_text(2).find("PRINT(\"TRUE\") scrive TRUE"), std::string::npos);
}

// Rows of the table of generated BASIC in the interpreter topic: the statement of the left
// column, compiled in a small program, gives the text of the right column.
TEST_F(HelpTextTest, BasicTableOfTheInterpreterTopicIsWhatTheCompilerWrites) {
  const std::string vexor = topic_text(8);
  struct Row {
    const char* davo;
    const char* setup;  // statements the row needs before it
  } rows[] = {
      {"A=B+1", ""},
      {"USING(F$;X)", ""},
      {"GET(C$)", ""},
      {"GET(#1,C$)", ""},
      {"OPEN(\"O\",1,\"F.TXT\")", ""},
      {"FIELD(#1,20,N$)", "OPEN(\"R\",1,\"F.DAT\",20)"},
      {"CLOSE(#1)", ""},
      {"PAUSE(2)", ""},
  };
  constexpr size_t kBasicColumn = 29;  // the right column starts at column 30
  for (const Row& r : rows) {
    const std::string left = std::string("  ") + r.davo + " ";
    size_t at = vexor.find("\n" + left);
    ASSERT_NE(at, std::string::npos) << r.davo << " is not in the table";
    std::string basic = vexor.substr(at + 1, vexor.find('\n', at + 1) - at - 1);
    ASSERT_GT(basic.size(), kBasicColumn) << basic;
    basic = basic.substr(kBasicColumn);
    basic = basic.substr(0, basic.find("  "));  // a note may follow after two blanks
    const compiler::TestCompile c = compiler::compile_for_test(
        std::string("PROGRAM T\nBEGIN\n") + r.setup + "\n" + r.davo + "\nEND PROGRAM\n");
    ASSERT_EQ(c.outcome.kind, compiler::CompileOutcome::Written) << r.davo << c.report;
    EXPECT_NE(c.basic.find(basic), std::string::npos)
        << r.davo << ": the help says " << basic << "\n" << c.basic;
  }
}

// The template menus show the names of loe.dat, not the keywords: the topic gives each one.
TEST_F(HelpTextTest, TemplateEditorTopicNamesEveryMenuItemOfLoeDat) {
  const std::string loe = topic_text(3);
  const std::string items = files_.read_all("loe.dat");
  int count = 0;
  for (size_t open = items.find('"'); open != std::string::npos;
       open = items.find('"', items.find('"', open + 1) + 1)) {
    const std::string name = items.substr(open + 1, items.find('"', open + 1) - open - 1);
    ++count;
    EXPECT_NE(loe.find(name + " ("), std::string::npos) << name;
  }
  EXPECT_EQ(count, 35);
}

// The causes that the shell topic gives as examples of the error notice's second line are
// what DAVO21 shows.
TEST_F(HelpTextTest, ShellTopicQuotesTheErrorNoticeCausesAsTheShellGivesThem) {
  const std::string shell_topic = topic_text(1);
  platform::MemoryFileSystem memory;
  const fs::path dir = "/davo-memory/help-causes";
  memory.put(dir / "somma.r", "PROGRAM SOMMA\r\n");
  platform::Files files(memory, dir);
  shell::Words run{}, type{};
  run[0] = "somma";
  type[0] = "type";
  type[1] = "prova.txt";
  for (const std::string& cause : {shell::failure_cause(files, type, 53),
                                   shell::failure_cause(files, run, 53)})
    EXPECT_NE(shell_topic.find("     " + cause + "\n"), std::string::npos) << cause;
}

TEST_F(HelpTextTest, TemplateEditorTopicNamesEveryKey) {
  const std::string loe = topic_text(3);
  for (const char* key : {"Frecce", "PgUp", "PgDn", "Home", "End", "F1", "F2", "F3", "F4",
                          "F5", "F6", "F7", "F8", "F9", "F10", "Shift+F1", "Shift+F2",
                          "Shift+F10"})
    EXPECT_NE(loe.find(std::string(key) + " "), std::string::npos) << key;
}

}  // namespace
}  // namespace help
