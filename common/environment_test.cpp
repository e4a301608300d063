// Tests of the environment set-up and its readers (the installation's data files and
// damaged ones), set colour, and the error notices.
#include "common/environment.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "screenlib/boxes.h"
#include "testsupport/headless_fixture.h"

namespace common {
namespace {

class EnvironmentTest : public testsupport::HeadlessFixture {};

// The messages the other tools fill in at a fixed character, and where.
struct Placeholder {
  int message, position;
};
constexpr Placeholder kPlaceholders[] = {{3, 18},  {5, 9},  {22, 27}, {24, 18}, {32, 36},
                                         {33, 43}, {35, 9}, {39, 15}};

TEST_F(EnvironmentTest, InstalledMessagesHoldEveryPlaceholderWhereItsUserPutsIt) {
  platform::Files installed(testsupport::installed_data());
  auto m = read_message_file(installed);
  for (auto [n, pos] : kPlaceholders) {
    ASSERT_GE(m[size_t(n)].size(), size_t(pos)) << "message " << n;
    EXPECT_EQ(m[size_t(n)][size_t(pos - 1)], '#') << "message " << n;
  }
  EXPECT_EQ(m[22].back(), '#');  // the statement number replaces the last character
  // A worked progress line: file name at 27, then the number at the (new) last character.
  std::string progress = platform::replace_char(m[22], 27, "DEMO.r");
  progress = platform::replace_char(progress, int(progress.size()), " 12");
  EXPECT_EQ(progress, "Compilazione del sorgente DEMO.r : istr. 12");
  EXPECT_EQ(platform::replace_char(m[24], 18, " 3"),
            "Numero di errori: 3 - il programma BASIC non \x8a stato scritto");
  // Every message is used somewhere and fits its place: message 1 ends before the work
  // file (column 51), messages 44 to 47 before DAVO2CFG's labels (column 51), 41 is one row.
  for (int n = 0; n <= 47; ++n) EXPECT_FALSE(m[size_t(n)].empty()) << n;
  EXPECT_LE(m[1].size(), 50u);
  for (int n = 44; n <= 47; ++n) EXPECT_LE(m[size_t(n)].size(), 50u) << n;
  EXPECT_LE(m[41].size(), 80u);
  // The error notice and message 37 fit the message box (74 characters with their padding).
  EXPECT_LE(m[0].size() + 12, size_t(74));
  EXPECT_LE(m[37].size(), size_t(74));
  // Accented letters arrive in code page 437 (è is 8Ah).
  EXPECT_NE(m[0].find('\x8a'), std::string::npos);
}

TEST_F(EnvironmentTest, InstalledColoursAndWorkFile) {
  platform::Files installed(testsupport::installed_data());
  auto c = read_colour_file(installed);
  EXPECT_EQ(c, (std::array<int, 5>{31, 112, 48, 30, 79}));
  EXPECT_EQ(read_work_file(installed), "");
  // davo.ini is in the 14-column zone form that DAVO2CFG writes.
  EXPECT_EQ(installed.read_all("davo.ini"),
            " 31           " " 112          " " 48           " " 30           " " 79 \r\n");
  EXPECT_EQ(installed.read_all("davo.prj"), "\r\n");

}

TEST_F(EnvironmentTest, MessageFileRules) {
  std::string rest;  // messages 4..50
  for (int i = 4; i < kMessageCount; ++i) rest += "m" + std::to_string(i) + "\r\n";
  write_file("davo.msg", "; heading\r\nzero\r\n;between\r\n\r\n  two  \r\n\r\n" + rest);
  auto m = read_message_file(*p().files);
  EXPECT_EQ(m[0], "zero");
  EXPECT_EQ(m[1], "");  // an empty line is a message
  EXPECT_EQ(m[2], "  two  ");
  EXPECT_EQ(m[3], "");
  EXPECT_EQ(m[50], "m50");
}

// An empty or cut davo.msg is refused with a clear complaint, not read as blank messages.
TEST_F(EnvironmentTest, AnEmptyOrTruncatedMessageFileIsRefused) {
  std::string all;
  for (int i = 0; i < kMessageCount; ++i) all += "m" + std::to_string(i) + "\r\n";
  const struct {
    std::string text;
    const char* complaint;
  } cases[] = {{"", "file vuoto"},
               {"; only a comment\r\n", "file vuoto"},
               {all.substr(0, all.find("m27")), "solo 27 messaggi invece di 51"},
               {all.substr(0, all.find("m50")), "solo 50 messaggi invece di 51"}};
  for (const auto& c : cases) {
    write_file("davo.msg", c.text);
    try {
      read_message_file(*p().files);
      ADD_FAILURE() << "accepted: " << c.text.size() << " bytes";
    } catch (const DataFileError& e) {
      EXPECT_EQ(e.file(), "davo.msg");
      EXPECT_NE(std::string(e.what()).find(c.complaint), std::string::npos) << e.what();
    }
  }
  write_file("davo.msg", all);
  EXPECT_EQ(read_message_file(*p().files)[50], "m50");
}

TEST_F(EnvironmentTest, ColourFileSeparators) {
  write_file("davo.ini", "1,2,3,4,5\r\n");
  EXPECT_EQ(read_colour_file(*p().files), (std::array<int, 5>{1, 2, 3, 4, 5}));
  write_file("davo.ini", " 7\r\n 8 , 9\n10 11");
  EXPECT_EQ(read_colour_file(*p().files), (std::array<int, 5>{7, 8, 9, 10, 11}));
}

TEST_F(EnvironmentTest, WorkFileRecord) {
  const std::pair<const char*, const char*> cases[] = {
      {"DEMO\r\n", "DEMO"}, {"  prova , x\r\n", "prova"}, {"\r\n", ""}, {"", ""},
      {"\"A B\"\r\n", "A B"}};
  for (auto [content, want] : cases) {
    write_file("davo.prj", content);
    EXPECT_EQ(read_work_file(*p().files), want) << content;
  }
  remove_file("davo.prj");
  platform::Files bare(file_system(), dir());  // no data folder either
  EXPECT_EQ(read_work_file(bare), "");
}

TEST(LineCount, FromTheCommandTail) {
  const std::pair<const char*, int> cases[] = {
      {"", 25}, {"/43", 43}, {"/50", 50}, {"   /50", 50}, {"/43 ", 25},
      {"/43 X", 25}, {"/50/43", 25}, {"/25", 25}, {"43", 25}, {"/4", 25}};
  for (auto [tail, want] : cases) EXPECT_EQ(line_count_from_tail(tail), want) << tail;
}

TEST_F(EnvironmentTest, SetupReadsEverythingAndLeavesTheScreenMode) {
  write_file("davo.prj", "DEMO\r\n");
  p().command_tail = " /50";
  screen().print("untouched");
  Environment env = environment_setup(p());
  EXPECT_EQ(env.lines, 50);
  EXPECT_EQ(screen().lines(), 25);
  EXPECT_EQ(screen().row_text(1).substr(0, 9), "untouched");
  EXPECT_EQ(env.work_file, "DEMO");
  EXPECT_EQ(env.colour(Finestre), 79);
  EXPECT_EQ(env.segment, platform::kColourSegment);
  EXPECT_EQ(env.field(Field80), "\\" + std::string(78, ' ') + "\\");
  EXPECT_EQ(env.field(Field16).size(), 16u);
  EXPECT_EQ(env.field(Field25).size(), 25u);
  EXPECT_EQ(env.field(Field8), "\\      \\");
  EXPECT_EQ(env.blank_line, std::string(80, ' '));
  EXPECT_EQ(env.current_menu, 1);
  EXPECT_EQ(env.current_item, 1);

  console().set_colours(false);
  env = environment_setup(p());
  EXPECT_EQ(env.segment, platform::kMonoSegment);
  EXPECT_EQ(screen().segment(), platform::kMonoSegment);
}

TEST_F(EnvironmentTest, SetColourDecodesTheAttribute) {
  Environment env;
  struct Case {
    int attr, fg, bg;
  } cases[] = {{0x1F, 15, 1}, {0x70, 0, 7}, {0x4E, 14, 4}, {0x07, 7, 0},
               {0x8F, 15, 0}, {0xFF, 15, 7}, {0x109, 9, 0}, {0x38, 8, 3}};
  for (const Case& c : cases) {
    set_colour(p(), env, c.attr);
    EXPECT_EQ(env.fg, c.fg) << c.attr;
    EXPECT_EQ(env.bg, c.bg) << c.attr;
    EXPECT_EQ(screen().fg(), c.fg) << c.attr;
    EXPECT_EQ(screen().bg(), c.bg) << c.attr;
  }
}

TEST_F(EnvironmentTest, ErrorNoticeAndArgumentErrorNotice) {
  Environment env = environment_setup(p());
  console().push_key("x");
  error_notice(p(), env);
  EXPECT_EQ(console().pending(), 0u);
  const std::string shown = "      " + env.message(0) + "      ";
  const int x = 40 - int(shown.size()) / 2;
  EXPECT_EQ(text(12, x + 2, x + 1 + int(shown.size())), shown);
  EXPECT_EQ(attr(12, x + 2), 0x4F);  // Finestre
  EXPECT_EQ(text(25, 77, 79), " T ");
  EXPECT_EQ(attr(25, 78), 0x4F);
  EXPECT_EQ(attr(12, x + int(shown.size()) + 4), 0x08);  // the right shadow

  keys({"a", "b", "c"});
  argument_error_notice(p(), env);
  EXPECT_EQ(console().pending(), 1u);  // two keys: the notice and the marker again
}

// The cause stands on a second row of the same box, centred, in the Finestre colour; a
// cause wider than message 0 keeps two blanks from the frame.
TEST_F(EnvironmentTest, ErrorNoticeWithItsCause) {
  Environment env = environment_setup(p());
  const std::string shown = "      " + env.message(0) + "      ";
  const int x = 40 - int(shown.size()) / 2;
  console().push_key("x");
  error_notice(p(), env, "Disco pieno (errore 61)");
  const std::string cause = "  Disco pieno (errore 61)  ";
  const int left = (int(shown.size()) - int(cause.size())) / 2;
  EXPECT_EQ(text(12, x + 2, x + 1 + int(shown.size())), shown);
  EXPECT_EQ(text(13, x + 2, x + 1 + int(shown.size())),
            std::string(size_t(left), ' ') + cause +
                std::string(shown.size() - cause.size() - size_t(left), ' '));
  EXPECT_TRUE(attrs(13, x + 2, x + 1 + int(shown.size()), 0x4F));
  EXPECT_EQ(text(14, x + 1, x + 1), std::string(1, screenlib::glyph::kBottomLeft));
  EXPECT_EQ(text(25, 77, 79), " T ");
  EXPECT_EQ(console().pending(), 0u);

  const std::string wide = "Esiste gi\x85 un file con questo nome: lunedi.r (errore 58)";
  keys({"a", "b"});
  argument_error_notice(p(), env, wide);
  EXPECT_EQ(console().pending(), 0u);
  const int n = int(wide.size()) + 4;
  EXPECT_EQ(text(13, 40 - n / 2 + 2, 40 - n / 2 + 1 + n), "  " + wide + "  ");
}

// A damaged data file: DAVO21 says which file and what is wrong, and ends with a status
// that is not 0 without waiting for a key (no key is scripted, so a wait would throw).

TEST_F(EnvironmentTest, UnreadableFileIsNamed) {
  make_folder("davo.ini");  // a folder where the file should be
  try {
    read_colour_file(*p().files);
    FAIL() << "a folder read as davo.ini";
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.file(), "davo.ini");
    EXPECT_NE(std::string(e.what()).find("davo.ini: "), std::string::npos) << e.what();
  }
}

TEST_F(EnvironmentTest, TooManyMessages) {
  std::string text;
  for (int i = 0; i < 52; ++i) text += "m" + std::to_string(i) + "\r\n";
  write_file("davo.msg", text);
  try {
    read_message_file(*p().files);
    FAIL() << "52 messages accepted";
  } catch (const DataFileError& e) {
    EXPECT_EQ(e.code(), platform::err::kSubscriptOutOfRange);
    EXPECT_EQ(e.file(), "davo.msg");
  }
  text.resize(text.rfind("m51"));
  write_file("davo.msg", "; 51 are fine\r\n" + text);
  EXPECT_EQ(read_message_file(*p().files)[50], "m50");
}

}  // namespace
}  // namespace common
