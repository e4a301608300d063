// Tests of the help window: reading one topic out of davo.hlp (also a damaged one), the
// scrolling rules on a 100-line topic, the exact frame, and the screen put back on Esc.
#include "screenlib/help_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/basic_error.h"
#include "platform/headless.h"
#include "platform/memory_file_system.h"

namespace screenlib {
namespace {

namespace fs = std::filesystem;
using platform::key::ext;

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory_.make_folder(dir_);
    hp_ = std::make_unique<platform::HeadlessPlatform>(memory_, dir_);
    messages_.assign(51, "");
    messages_[kHelpHintMessage] = " Frecce, PgUp, PgDn: scorrere   Esc: uscire";
    titles_ = {"3", " Primo ", " Secondo ", " Terzo "};
  }
  void write_help(const std::string& bytes) { memory_.put(dir_ / "davo.hlp", bytes); }
  bool exists(const std::string& name) {
    return memory_.stat(dir_ / name).kind != platform::FileKind::None;
  }
  // A davo.hlp whose topic 2 has `n` lines "riga 1" .. "riga n".
  void write_numbered_topic(int n) {
    std::string text = "intro\r\n#2\r\n";
    for (int i = 1; i <= n; ++i) text += "riga " + std::to_string(i) + "\r\n";
    text += "# fine\r\naltro\r\n";
    write_help(text);
  }
  platform::Platform& p() { return hp_->p; }
  std::string row(int r) {
    std::string t = p().screen.row_text(r);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  void show(int topic, int line_count = 25) {
    help_window(p(), lines_, titles_, messages_, topic, line_count, kText, kTitle);
  }

  static constexpr int kText = 0x1E;   // yellow on blue
  static constexpr int kTitle = 0x70;  // black on grey
  platform::MemoryFileSystem memory_;
  const fs::path dir_ = "/davo-memory/help-window";
  std::unique_ptr<platform::HeadlessPlatform> hp_;
  std::vector<std::string> messages_, titles_, lines_;
};

TEST_F(HelpWindowTest, ReadsOnlyTheChosenTopic) {
  write_help("uno a\r\nuno b\r\n# titolo che non si vede\r\ndue a\r\n\r\ndue c\r\n#\r\ntre\r\n");
  struct Case {
    int topic;
    std::vector<std::string> lines;
  } cases[] = {
      {1, {"uno a", "uno b"}},
      {2, {"due a", "", "due c"}},
      {3, {"tre"}},
      {4, {}},   // beyond the last separator
      {40, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    int count = read_help_topic(*p().files, c.topic, lines);
    ASSERT_EQ(count, int(c.lines.size())) << "topic " << c.topic;
    for (int i = 0; i < count; ++i) EXPECT_EQ(lines[i + 1], c.lines[i]) << c.topic;
  }
  EXPECT_FALSE(p().files->is_open(1));
}

TEST_F(HelpWindowTest, FirstLineSeparatorGivesAnEmptyFirstTopic) {
  write_help("#uno\r\ntesto\r\n");
  std::vector<std::string> lines;
  EXPECT_EQ(read_help_topic(*p().files, 1, lines), 0);
  EXPECT_EQ(read_help_topic(*p().files, 2, lines), 1);
  EXPECT_EQ(lines[1], "testo");
}

TEST_F(HelpWindowTest, LongTopicKeepsItsFirstThousandLinesAndSaysSo) {
  write_numbered_topic(5000);
  std::vector<std::string> lines;
  ASSERT_EQ(read_help_topic(*p().files, 2, lines), kMaxTopicLines + 1);
  EXPECT_EQ(lines[1], "riga 1");
  EXPECT_EQ(lines[kMaxTopicLines], "riga 1000");
  EXPECT_EQ(lines[kMaxTopicLines + 1], kTopicCutNotice);
  // Exactly 1000 lines is not cut.
  write_numbered_topic(kMaxTopicLines);
  ASSERT_EQ(read_help_topic(*p().files, 2, lines), kMaxTopicLines);
  EXPECT_EQ(lines[kMaxTopicLines], "riga 1000");
}

TEST_F(HelpWindowTest, MissingHelpFileFailsBeforeTheScreenIsTouched) {
  p().screen.print("schermo del chiamante");
  const std::string before = p().screen.save_image();
  hp_->console.push_key("\x1b");
  try {
    show(1);
    FAIL() << "no error";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), platform::err::kFileNotFound);
  }
  EXPECT_EQ(p().screen.save_image(), before);
  EXPECT_FALSE(exists(kHelpImage));
}

TEST_F(HelpWindowTest, DrawsFrameTitleHintAndText) {
  write_help("#\r\nPrima riga\r\n\r\nterza\r\n#\r\naltro\r\n");
  hp_->console.push_key("\x1b");
  std::string frame_row1, frame_last;
  std::vector<uint8_t> attrs1, attrs_last;
  hp_->console.on_present = [&](const platform::Screen& s) {
    frame_row1 = s.row_text(1);
    frame_last = s.row_text(25);
    attrs1.clear();
    attrs_last.clear();
    for (int c = 1; c <= 80; ++c) attrs1.push_back(s.attr_at(1, c));
    for (int c = 1; c <= 80; ++c) attrs_last.push_back(s.attr_at(25, c));
    ASSERT_EQ(s.row_text(2).substr(0, 11), "Prima riga ");
    ASSERT_EQ(s.row_text(3), std::string(80, ' '));
    ASSERT_EQ(s.row_text(4).substr(0, 6), "terza ");
    for (int r = 2; r <= 24; ++r) ASSERT_EQ(s.attr_at(r, 40), kText) << r;
  };
  show(2);
  const std::string rule(26, '\xC4');
  EXPECT_EQ(frame_row1, rule + "\xB4" + " Secondo " + std::string(16, ' ') + "\xC3" + rule + " ");
  for (int c = 1; c <= 27; ++c) EXPECT_EQ(attrs1[c - 1], kText) << c;
  for (int c = 28; c <= 52; ++c) EXPECT_EQ(attrs1[c - 1], kTitle) << c;
  for (int c = 53; c <= 79; ++c) EXPECT_EQ(attrs1[c - 1], kText) << c;
  EXPECT_EQ(frame_last, messages_[kHelpHintMessage] +
                            std::string(80 - messages_[kHelpHintMessage].size(), ' '));
  // The whole last row, the padding too, is in the title colour.
  EXPECT_EQ(attrs_last, std::vector<uint8_t>(80, kTitle));
}

// The rows shown after each key of a walk through a 100-line topic on 25 lines: the first
// and the last text row name the topic lines on them.
TEST_F(HelpWindowTest, ScrollsAHundredLineTopic) {
  write_numbered_topic(100);
  struct Step {
    std::string key;
    int first, last;
  } steps[] = {
      {ext(72), 1, 23},   // Up at the top: nothing
      {ext(81), 21, 43},  {ext(81), 41, 63}, {ext(81), 61, 83},
      {ext(81), 78, 100},  // the last page ends on the last line
      {ext(80), 78, 100},  // Down at the bottom: nothing
      {ext(81), 78, 100}, {ext(72), 77, 99}, {ext(80), 78, 100},
      {ext(73), 58, 80},  {ext(73), 38, 60}, {ext(73), 18, 40},
      {ext(73), 1, 23},   // the first page starts on the first line
      {ext(80), 2, 24},   {"x", 2, 24},      {ext(59), 2, 24},
  };
  std::vector<std::pair<std::string, std::string>> shown;
  hp_->console.on_present = [&](const platform::Screen& s) {
    shown.emplace_back(s.row_text(2), s.row_text(24));
  };
  for (const Step& st : steps) hp_->console.push_key(st.key);
  hp_->console.push_key("\x1b");
  show(2);
  ASSERT_EQ(shown.size(), std::size(steps) + 1);
  auto padded = [](int n) {
    std::string t = "riga " + std::to_string(n);
    return t + std::string(80 - t.size(), ' ');
  };
  EXPECT_EQ(shown[0].first, padded(1));
  EXPECT_EQ(shown[0].second, padded(23));
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(shown[i + 1].first, padded(steps[i].first)) << "after step " << i;
    EXPECT_EQ(shown[i + 1].second, padded(steps[i].last)) << "after step " << i;
  }
}

TEST_F(HelpWindowTest, ScrollRulesOnShortAndEmptyTopics) {
  for (int count : {0, 5, 23}) {
    for (int k : {72, 80, 73, 81}) {
      HelpView v = start_view(count, 25);
      scroll_view(v, ext(k));
      EXPECT_EQ(v.first, 1) << count << " key " << k;
      EXPECT_EQ(v.last, count) << count << " key " << k;
    }
  }
  // One line more than the window: a page down shows lines 2 to 24.
  HelpView v = start_view(24, 25);
  scroll_view(v, ext(81));
  EXPECT_EQ(v.first, 2);
  EXPECT_EQ(v.last, 24);
  // On 43 lines the window holds 41 text rows and pages by 38.
  v = start_view(200, 43);
  EXPECT_EQ(v.last, 41);
  scroll_view(v, ext(81));
  EXPECT_EQ(v.first, 39);
  EXPECT_EQ(v.last, 79);
}

TEST_F(HelpWindowTest, EscPutsTheScreenBackExactly) {
  write_numbered_topic(30);
  platform::Screen& s = p().screen;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) s.put_cell(r, c, {uint8_t(r * 7 + c), uint8_t(r + c * 3)});
  s.color(14, 1);
  const std::string before = s.save_image();
  hp_->console.push_keys({ext(81), "\x1b"});
  show(2);
  EXPECT_EQ(s.save_image(), before);
  EXPECT_TRUE(exists(kHelpImage));  // the viewer removes it at its end
}

TEST_F(HelpWindowTest, DamagedHelpFileShowsWithoutHarm) {
  // Binary junk with control bytes, a 100,000-character line and 5000 lines in a topic.
  std::string junk = "#\r\n";
  for (int i = 0; i < 4096; ++i) junk += char((i * 37 + 11) % 256);
  junk += "\r\n#\r\n" + std::string(100000, 'x') + "\r\n#\r\n";
  for (int i = 0; i < 5000; ++i) junk += "r\r\n";
  write_help(junk);
  for (int topic : {2, 3, 4}) {
    hp_->console.push_keys({ext(81), ext(81), ext(80), "\x1b"});
    show(topic);
    EXPECT_EQ(p().screen.lines(), 25);
    EXPECT_EQ(p().screen.beep_count(), 0u);
  }
  // The long line is cut to the width of the screen.
  std::string row2;
  hp_->console.on_present = [&](const platform::Screen& s) { row2 = s.row_text(2); };
  hp_->console.push_key("\x1b");
  show(3);
  EXPECT_EQ(row2, std::string(80, 'x'));
}

TEST_F(HelpWindowTest, UsesAllRowsOfA43LineScreen) {
  write_numbered_topic(100);
  p().screen.set_width(80, 43);
  std::string row42, row43;
  hp_->console.on_present = [&](const platform::Screen& s) {
    row42 = s.row_text(42);
    row43 = s.row_text(43);
  };
  hp_->console.push_key("\x1b");
  show(2, 43);
  EXPECT_EQ(row42.substr(0, 8), "riga 41 ");
  EXPECT_EQ(row43.substr(0, messages_[kHelpHintMessage].size()), messages_[kHelpHintMessage]);
}

}  // namespace
}  // namespace screenlib
