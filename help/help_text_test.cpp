// Checks of the installed help text data/davo.hlp against the help viewer and the other
// data files: nine topics that fit the window, every keyword of key.dat explained in the
// language topic, every compiler error message of davo.msg in the compiler topic.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "help/help_viewer.h"
#include "help/settings_files.h"
#include "platform/files.h"
#include "screenlib/help_window.h"

namespace help {
namespace {

namespace fs = std::filesystem;

// Reads the help files from the source tree and compares them with what the viewer and the other
// data files expect. The fixture opens the data folder, and topic_text joins a topic into one
// string for the tests that search it. The checks are EXPECT macros, so one run reports several
// mismatches instead of stopping at the first.
class HelpTextTest : public ::testing::Test {
 protected:
  HelpTextTest() : files_(fs::path(DAVO_SOURCE_DIR) / "data") {}
  std::string topic_text(int t) {
    std::vector<std::string> lines;
    int n = screenlib::read_help_topic(files_, t, lines);
    std::string all;
    // Lines are numbered from 1, so lines[0] is skipped. The newline after each line lets a search
    // demand the end of a line.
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

// The search covers only the first 200 characters, so a title mentioned further down does not
// count. The empty first entry lines up the index with the topic number.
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
  // Without this floor an empty key.dat would pass, as the loop would have nothing to check.
  EXPECT_GE(count, 80);
}

TEST_F(HelpTextTest, CompilerTopicGivesEveryErrorWithItsMessage) {
  const std::string compiler = topic_text(6);
  const std::vector<std::string> messages = read_messages(files_);
  constexpr int kFirstErrorMessage = 7;
  for (int e = 0; e <= 14; ++e) {
    // The number is right-aligned in four columns, and the newline requires the message to fill
    // the rest of its line. Error 14 is looked up as two blanks, "14", a blank and messages[21].
    const std::string entry = (e < 10 ? "   " : "  ") + std::to_string(e) + " " +
                              messages[kFirstErrorMessage + e] + "\n";
    EXPECT_NE(compiler.find(entry), std::string::npos) << "error " << e << ": " << entry;
  }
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
