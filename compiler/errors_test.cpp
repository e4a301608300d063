// The layout of a compile error report: " n " and the statement, the caret under the error
// column, message e+7 and the detail; the column and detail return to their defaults.
#include "compiler/errors.h"

#include <gtest/gtest.h>

#include "testsupport/compiler/core_test_fixture.h"

namespace compiler {
namespace {

using testing::CoreFixture;

TEST(ReportError, ThreeLinesWithTheCaretUnderTheColumn) {
  struct Case {
    int statement, error, column;
    const char* detail;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {12, 5, 1, "", {" 12 X=Y Z", "    ^"}},
      {7, 13, 5, "", {" 7 X=Y Z", "       ^"}},
      {2500, 14, 3, " : F(", {" 2500 X=Y Z", "        ^"}},
      {3, 4, 1, " : 2", {" 3 X=Y Z", "   ^"}},
  };
  for (const Case& c : cases) {
    CoreFixture f;
    CompilerState& s = f.put("ignored", c.statement);
    s.reported = "X=Y Z";
    report_error(s, c.error, c.column, c.detail);
    ASSERT_EQ(f.host.lines.size(), 3u);
    EXPECT_EQ(f.host.lines[0], c.lines[0]);
    EXPECT_EQ(f.host.lines[1], c.lines[1]);
    EXPECT_EQ(f.host.lines[2], s.messages[c.error + 7] + c.detail);
    EXPECT_EQ(s.error_count, 1);
    EXPECT_EQ(s.error_column, 1);
    EXPECT_EQ(s.error_detail, "");
  }
}

TEST(ReportError, ColumnAndDetailSetBeforeTheCallAreUsedThenReset) {
  CoreFixture f;
  CompilerState& s = f.put("A", 4);
  s.error_column = 2;
  s.error_detail = " : Z";
  report_error(s, 6);
  report_error(s, 6);
  ASSERT_EQ(f.host.lines.size(), 6u);
  EXPECT_EQ(f.host.lines[1], "    ^");
  EXPECT_EQ(f.host.lines[2], s.messages[13] + " : Z");
  EXPECT_EQ(f.host.lines[4], "   ^");
  EXPECT_EQ(f.host.lines[5], s.messages[13]);
  EXPECT_EQ(s.error_count, 2);
}

TEST(ReportError, ErrorTwoStopsTheWalk) {
  CoreFixture f;
  CompilerState& s = f.put("BEGIN", 1);
  report_error(s, 5);
  EXPECT_FALSE(s.walk_stopped);
  report_error(s, 2);
  EXPECT_TRUE(s.walk_stopped);
}

// Junk input may hold thousands of bad characters in one statement: the reports stop after
// kReportsPerStatement, the count does not.
TEST(ReportError, ReportsOfOneStatementAreLimitedButCounted) {
  CoreFixture f;
  CompilerState& s = f.put("junk", 9);
  for (int k = 0; k < kReportsPerStatement + 5; ++k) report_error(s, 0);
  EXPECT_EQ(f.host.lines.size(), 3u * kReportsPerStatement);
  EXPECT_EQ(s.error_count, kReportsPerStatement + 5);
}

TEST(ReportError, LocatedHookNamesFileLineAndColumn) {
  CoreFixture f;
  CompilerState& s = f.put("B=1 ) C", 2);
  s.origin_files = {"MAIN.r", "LIB.r"};
  s.origins = {{}, {0, 1, 1}, {1, 7, 4}};
  report_error(s, 10, 5);
  ASSERT_EQ(f.host.locations.size(), 1u);
  EXPECT_EQ(f.host.locations[0], "LIB.r:7:8: " + s.messages[17]);
}

TEST(MessageValues, ReplaceCharacterAndNumberText) {
  EXPECT_EQ(platform::replace_char("ABCDE", 5, "xy"), "ABCDxy");
  EXPECT_EQ(platform::replace_char("ABCDE", 9, "xy"), "ABCDExy");
  EXPECT_EQ(platform::replace_char("A#B", 2, " 12"), "A 12B");
  EXPECT_EQ(platform::replace_char("A#B", 1, ""), "#B");
  // One rule with the shell's replace_char: no position before the first.
  EXPECT_THROW(platform::replace_char("A#B", 0, "x"), platform::BasicError);
  EXPECT_EQ(str_number(3), " 3");
  EXPECT_EQ(str_number(0), " 0");
  EXPECT_EQ(str_number(-4), "-4");
}

TEST(Fatal, RuntimeFailureThrowsItsNumber) {
  try {
    fatal_runtime(9);
    FAIL();
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), 9);
  }
}

}  // namespace
}  // namespace compiler
