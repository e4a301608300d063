// Tests of the formatted listing's rules: the indentation table, the IF line, FORWARD, an
// unbalanced source, the page headers and the page counting on a printer and on screens
// of 25 and 50 lines (fed statement by statement, with a console that records its pauses).
#include "listings/format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "listings/listing_test_support.h"

namespace listings {
namespace {

const char kBar[] = "\xCD";
const std::string kDateTime = "02-01-2027 12:00:00";

// A device that is the screen, or not, and records what the listing asked of it.
class RecordingConsole : public ListingConsole {
 public:
  RecordingConsole(bool screen, int lines, StringOutput* out) : screen_(screen), lines_(lines), out_(out) {}
  bool screen_device() const override { return screen_; }
  int screen_lines() const override { return lines_; }
  void wait_key() override { events.push_back("wait@" + std::to_string(position())); }
  void clear_screen() override { events.push_back("cls"); }
  void show_more() override { events.push_back("more"); }
  bool escape_pressed() override { return ++polls == escape_at; }
  std::vector<std::string> events;
  int polls = 0;
  int escape_at = -1;

 private:
  // The number of lines written so far.
  int position() const {
    int n = 0;
    for (char c : out_->out) n += c == '\n';
    return n;
  }
  bool screen_;
  int lines_;
  StringOutput* out_;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      v.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) v.push_back(cur);
  return v;
}

std::string header_line(const std::string& name, int page) {
  std::string n = name;
  n.resize(32, ' ');
  return n + "- DAVO SYSTEM - " + kDateTime + " - pag. " + std::to_string(page) + " ";
}

std::string bar() {
  std::string s;
  for (int k = 0; k < 80; ++k) s += kBar;
  return s;
}

struct Listing {
  StringOutput out;
  std::vector<std::string> lines;
  int level = 0, page_lines = 0;
};

// Lists the statements to a device that is not the screen; gives the lines after the
// first header.
Listing list_statements(const std::vector<std::string>& statements) {
  Listing l;
  ListingConsole printer;
  FormatWriter w(l.out, printer, "DEMO.r", kDateTime, "MESSAGE 40");
  w.begin();
  for (const auto& s : statements) EXPECT_TRUE(w.statement(s));
  l.level = w.level();
  l.page_lines = w.page_lines();
  w.finish();
  auto all = lines_of(l.out.out);
  EXPECT_GE(all.size(), 4u);
  EXPECT_EQ(all[0], header_line("DEMO.r", 1));
  EXPECT_EQ(all[1], bar());
  l.lines.assign(all.begin() + 4, all.end());
  return l;
}

// Lists a source text (lines separated by "\n") through the splitter, to a device that is
// not the screen; gives the lines after the first header.
Listing list_source(const std::string& text) {
  testing_support::MemoryFolder folder;
  folder.write("DEMO.r", text);
  platform::Files files(folder.disk(), folder.path());
  files.open(1, "DEMO.r", platform::OpenMode::Input);
  Listing l;
  ListingConsole printer;
  FormatWriter w(l.out, printer, "DEMO.r", kDateTime, "MESSAGE 40");
  w.begin();
  EXPECT_TRUE(write_formatted(files, 1, w));
  l.level = w.level();
  l.page_lines = w.page_lines();
  w.finish();
  auto all = lines_of(l.out.out);
  EXPECT_GE(all.size(), 4u);
  if (all.size() >= 4) l.lines.assign(all.begin() + 4, all.end());
  return l;
}

TEST(DateTimeText, DayFirstThenTime) {
  EXPECT_EQ(date_time_text("12-30-2026", "04:36:35"), "30-12-2026 04:36:35");
  EXPECT_EQ(date_time_text("01-02-2027", "23:59:59").size(), 19u);
}

TEST(FormatRules, EveryRuleOfTheIndentationTable) {
  // One statement for each rule (and each alternative of a rule), in program order.
  // One statement for each rule (and each alternative of a rule), as a program is
  // written: several statements on a line, the source's own indentation, a blank line.
  Listing l = list_source(
      "PROGRAM DEMO\n"                      // 3: 0, empty line
      "CONST N=10 DIM A[10]\n"              // 3, 3
      "FUNCTION F(X)\n"                     // 5: +3
      "  F=X*2\n"                           // 14
      "END FUNCTION\n"                      // 10: -3 before, empty line
      "PROCEDURE P(X) FORWARD\n"            // 4: +3; 11: empty line, -3 after
      "\n"
      "PROCEDURE Q(X->Y)\n"                 // 4
      "! a comment\n"                       // 1: column 1 (with the splitter's blank)
      "FOR I=1 TO N\n"                      // 5
      "        WHILE X<5 X=X+1 END WHILE\n" // 6, 14, 13: -3 before
      "END FOR\n"                           // 13
      "CASE X OF\n"                         // 7: +3
      "1-> Y=1 END ->\n"                    // 2: -2, 14, 2
      "OTHERWISE Y=0\n"                     // 2, 14
      "END CASE\n"                          // 13
      "REPEAT X=X-1 UNTIL X=0\n"            // 6, 14, 13
      "END PROCEDURE\n"                     // 10
      "EXCEPTION PRINT(\"ERR\") END EXCEPTION\n"  // 4, 14, 12: -3 before, empty line
      "BEGIN\n"                             // 6
      "IF X>0 THEN Q(X->Y) ELSE Y=0 END IF\n"  // 14, 8: +2 and +3, 9: -1, 13
      "a=lower\n"                           // 14: not recognised, current level
      "END PROGRAM\n");                     // 12
  std::vector<std::string> want = {
      "PROGRAM DEMO",
      "",
      "CONST N=10",
      "",
      "DIM A[10]",
      "",
      "FUNCTION F(X)",
      "   F=X*2",
      "END FUNCTION",
      "",
      "PROCEDURE P(X)",
      "   FORWARD",
      "",
      "PROCEDURE Q(X->Y)",
      "! a comment ",
      "   FOR I=1 TO N",
      "      WHILE X<5",
      "         X=X+1",
      "      END WHILE",
      "   END FOR",
      "   CASE X OF",
      "    1->",
      "      Y=1",
      "    END ->",
      "    OTHERWISE",
      "      Y=0",
      "   END CASE",
      "   REPEAT",
      "      X=X-1",
      "   UNTIL X=0",
      "END PROCEDURE",
      "",
      "EXCEPTION",
      "   PRINT(\"ERR\")",
      "END EXCEPTION",
      "",
      "BEGIN",
      "   IF X>0",
      "     THEN",
      "      Q(X->Y)",
      "     ELSE",
      "      Y=0",
      "   END IF",
      "   a=lower",
      "END PROGRAM",
      "",
      "\f",
  };
  EXPECT_EQ(l.lines, want);
  EXPECT_EQ(l.level, 0);
}

TEST(FormatRules, IfLineGivesSixLinesAtZeroTwoThreeTwoThreeZero) {
  Listing l = list_source("   IF A>B THEN B=0 ELSE B=1 END IF\n");
  std::vector<std::string> want = {"IF A>B", "  THEN", "   B=0", "  ELSE", "   B=1", "END IF", "\f"};
  EXPECT_EQ(l.lines, want);
}

// Tabs read as the blanks they show as: a tab-indented source is listed as the same source
// indented by blanks, a tab between words separates statements, a string keeps its tab
// and a comment is shown as written.
TEST(FormatRules, TabsAreReadAsBlanks) {
  Listing l = list_source("\tIF A>B\tTHEN\tB=0 ELSE\tPRINT(\"A\tB\")\tEND\tIF\n\t! a\tcomment\n");
  std::vector<std::string> want = {"IF A>B", "  THEN", "   B=0", "  ELSE", "   PRINT(\"A\tB\")",
                                   "END IF", "! a\tcomment ", "\f"};
  EXPECT_EQ(l.lines, want);
}

TEST(FormatRules, ForwardBringsTheLevelBackWithAnEmptyLine) {
  Listing l = list_source("PROCEDURE P(A) FORWARD\nX=1\n");
  std::vector<std::string> want = {"PROCEDURE P(A)", "   FORWARD", "", "X=1", "\f"};
  EXPECT_EQ(l.lines, want);
  EXPECT_EQ(l.level, 0);
}

TEST(FormatRules, UnbalancedSourceStaysInColumnOneAndEndsWithMessage40) {
  Listing l = list_source("END IF END WHILE X=1\nELSE 1-> THEN Y=2\n");
  std::vector<std::string> want = {"END IF", "END WHILE", "X=1", "ELSE", "1->", "THEN", "Y=2",
                                   "", "MESSAGE 40", "\f"};
  EXPECT_EQ(l.lines, want);
  EXPECT_EQ(l.level, -3);
  // More beginnings than ends: the same closing message.
  Listing open = list_statements({"BEGIN", "X=1"});
  ASSERT_GE(open.lines.size(), 2u);
  EXPECT_EQ(open.lines[open.lines.size() - 2], "MESSAGE 40");
}

TEST(FormatPages, HeaderNamesTheFileCutTo32AndCountsPages) {
  StringOutput out;
  ListingConsole printer;
  const std::string long_name = "A_VERY_LONG_SOURCE_NAME_OF_MORE_THAN_32.r";
  FormatWriter w(out, printer, long_name, kDateTime, "M40");
  w.begin();
  EXPECT_EQ(w.page_lines(), 6);
  for (int k = 0; k < 60; ++k) w.statement("X=1");
  auto l = lines_of(out.out);
  EXPECT_EQ(l[0], long_name.substr(0, 32) + "- DAVO SYSTEM - " + kDateTime + " - pag. 1 ");
  EXPECT_EQ(l[2], "");
  EXPECT_EQ(l[3], "");
  EXPECT_EQ(w.page(), 2);
}

// On a printer the 55th plain statement brings the count to 61: a form feed with no line
// end, and the next header on the same line.
TEST(FormatPages, PrinterFormFeedWhenTheCountPasses60) {
  std::vector<std::string> st(56, "X=1");
  Listing l = list_statements(st);
  ASSERT_GE(l.lines.size(), 60u);
  EXPECT_EQ(l.lines[54], "X=1");
  EXPECT_EQ(l.lines[55], "\f" + header_line("DEMO.r", 2));
  EXPECT_EQ(l.lines[56], bar());
  EXPECT_EQ(l.lines[59], "X=1");
  EXPECT_EQ(l.page_lines, 7);
}

// Extra lines for a wrapped statement and for the empty line after it can pass 60 before
// the count goes up: then the form feed stands on a line of its own.
TEST(FormatPages, WrapAndEmptyLineCountAndFormFeedOnItsOwnLine) {
  std::vector<std::string> st(53, "X=1");  // count 59
  st.push_back(std::string(80, 'Y'));      // rule 14, wraps: 60, then 61 at step 3
  Listing a = list_statements(st);
  EXPECT_EQ(a.lines[53], std::string(80, 'Y'));
  EXPECT_EQ(a.lines[54], "\f" + header_line("DEMO.r", 2));

  std::vector<std::string> st2(54, "X=1");  // count 60
  st2.push_back("CONST C=1");               // rule 3: empty line makes 61 before step 3
  Listing b = list_statements(st2);
  EXPECT_EQ(b.lines[54], "CONST C=1");
  EXPECT_EQ(b.lines[55], "");
  EXPECT_EQ(b.lines[56], "\f");
  EXPECT_EQ(b.lines[57], header_line("DEMO.r", 2));
  EXPECT_EQ(b.page_lines, 7);

  // A long comment, a label or an opener adds nothing for its wrap.
  std::vector<std::string> st3(54, "X=1");
  st3.push_back("! " + std::string(100, 'C'));
  Listing c = list_statements(st3);
  EXPECT_EQ(c.lines[55], "\f" + header_line("DEMO.r", 2));
}

// What each rule adds to the page lines: one for the statement, and for rules 3, 10, 12, 13
// and 14 one more when the statement and the level pass 79 columns and one for the empty
// line they write; FORWARD always two more; the other rules never count a wrap.
TEST(FormatPages, EachRuleCountsItsLines) {
  struct Case {
    int openers;  // WHILE statements before it: the level is three times this
    std::string statement;
    int added;
  };
  const std::string wide(80, 'W');
  const std::vector<Case> cases = {
      {0, "! " + wide, 1},
      {0, wide + "->", 1},
      {0, "PROGRAM P", 2},
      {0, "PROGRAM " + wide, 3},
      {0, "PROCEDURE " + wide, 1},
      {0, "FOR " + wide, 1},
      {0, "WHILE " + wide, 1},
      {0, "CASE " + wide, 1},
      {24, "THEN", 1},
      {24, "ELSE", 1},
      {1, "END PROCEDURE", 2},
      {24, "END FUNCTION", 3},  // 13 + 72 - 3 columns
      {24, "FORWARD", 3},
      {1, "END PROGRAM", 2},
      {24, "END EXCEPTION", 3},
      {2, "END " + std::string(72, 'E'), 1},  // 76 + 6 - 3: the level after the step back
      {2, "END " + std::string(73, 'E'), 2},
      {1, "UNTIL " + wide, 2},
      {0, std::string(79, 'X'), 1},
      {1, std::string(77, 'X'), 2},
      {0, wide, 2},
  };
  for (const Case& c : cases) {
    StringOutput out;
    ListingConsole printer;
    FormatWriter w(out, printer, "DEMO.r", kDateTime, "M40");
    w.begin();
    for (int k = 0; k < c.openers; ++k) w.statement("WHILE X");
    const int before = w.page_lines();
    w.statement(c.statement);
    EXPECT_EQ(w.page_lines() - before, c.added) << c.statement.substr(0, 16) << " at level "
                                                << 3 * c.openers;
  }
}

// The last page is ejected also when it holds exactly 60 counted lines.
TEST(FormatPages, LastPageAlwaysGetsItsFormFeed) {
  std::vector<std::string> st(54, "X=1");  // count 60 at the end
  Listing l = list_statements(st);
  EXPECT_EQ(l.page_lines, 60);
  EXPECT_EQ(l.lines.back(), "\f");
}

struct ScreenCase {
  int lines;
  int first_more;  // the statement after which the first "More" comes
};

class FormatScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FormatScreen, MoreWhenTheCountPassesLinesMinusTwo) {
  const ScreenCase c = GetParam();
  StringOutput out;
  RecordingConsole screen(true, c.lines, &out);
  FormatWriter w(out, screen, "DEMO.r", kDateTime, "M40");
  w.begin();
  int at = 0;
  for (int k = 1; k <= c.first_more + 1; ++k) {
    w.statement("X=1");
    if (!screen.events.empty() && at == 0) at = k;
  }
  EXPECT_EQ(at, c.first_more);
  ASSERT_EQ(screen.events.size(), 3u);
  EXPECT_EQ(screen.events[0], "more");
  // 4 header lines and the statements so far, then the new page's header.
  EXPECT_EQ(screen.events[1], "wait@" + std::to_string(4 + c.first_more));
  EXPECT_EQ(screen.events[2], "cls");
  EXPECT_EQ(w.page(), 2);
  w.finish();
  // The screen gets no form feed at the end.
  EXPECT_EQ(out.out.find('\f'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Lines, FormatScreen,
                         ::testing::Values(ScreenCase{25, 18}, ScreenCase{50, 43}));

TEST(FormatScreenPages, ExtraLinesPassTheLimitBeforeTheCountRises) {
  StringOutput out;
  RecordingConsole screen(true, 25, &out);
  FormatWriter w(out, screen, "DEMO.r", kDateTime, "M40");
  w.begin();
  for (int k = 0; k < 17; ++k) w.statement("X=1");  // count 23: no pause yet
  EXPECT_TRUE(screen.events.empty());
  w.statement("END PROGRAM");  // its empty line makes 24 before the count rises
  std::vector<std::string> want = {"wait@" + std::to_string(4 + 17 + 2), "cls"};
  EXPECT_EQ(screen.events, want);  // no "More" for this pause
  EXPECT_EQ(w.page_lines(), 7);
}

TEST(FormatEscape, EscStopsAtTheNextStatement) {
  StringOutput out;
  RecordingConsole printer(false, 25, &out);
  printer.escape_at = 3;
  FormatWriter w(out, printer, "DEMO.r", kDateTime, "M40");
  w.begin();
  EXPECT_TRUE(w.statement("BEGIN"));
  EXPECT_TRUE(w.statement("X=1"));
  EXPECT_FALSE(w.statement("X=2"));
  w.stop();
  auto l = lines_of(out.out);
  ASSERT_EQ(l.size(), 8u);
  EXPECT_EQ(l[6], "   X=2");
  EXPECT_EQ(l[7], "");  // only the line end: no message 40, no form feed
}

TEST(StreamOutput, WritesUtf8WithCrLf) {
  std::ostringstream os;
  {
    StreamOutput s(os);
    s.line(std::string(1, char(0xCD)) + "x");
    s.text("\f");
  }
  EXPECT_EQ(os.str(), "\xE2\x95\x90x\r\n\f");
}

}  // namespace
}  // namespace listings
