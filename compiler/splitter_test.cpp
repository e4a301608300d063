// The statement splitter in both modes: the worked lines, the joining words, blanks and
// tabs, the comment and directive marks, the two words the plain scan would lose, and the
// column that every stored character stands for.
#include "compiler/splitter.h"

#include <gtest/gtest.h>

namespace compiler {
namespace {

using Statements = std::vector<std::string>;

Statements split(const Statements& lines, SplitMode mode = SplitMode::Compile) {
  Statements out(1);
  for (const std::string& l : lines) split_line(out, l, mode);
  return Statements(out.begin() + 1, out.end());
}

TEST(Splitter, CompileModeTable) {
  const std::pair<Statements, Statements> cases[] = {
      {{"PROGRAM DEMO"}, {"PROGRAM DEMO"}},
      {{"FOR I=1 TO 10 STEP 2"}, {"FOR I=1 TO 10 STEP 2"}},
      {{"FOR X=(1,2,3) DO"}, {"FOR X=(1,2,3) DO"}},
      {{"CASE K OF"}, {"CASE K OF"}},
      {{"IF A>B THEN B=0 ELSE B=1 END IF"}, {"IF A>B", "THEN", "B=0", "ELSE", "B=1", "END IF"}},
      {{"WHILE A<B AND NOT C"}, {"WHILE A<B AND NOT C"}},
      {{"EXIT IF A>B"}, {"EXIT IF A>B"}},
      {{"PRINT(A) A=A+1"}, {"PRINT(A)", "A=A+1"}},
      {{"A=1 ! set A"}, {"A=1"}},
      {{"A = 1"}, {"A", "=", "1"}},
      {{"  END    FOR  "}, {"END FOR"}},
      {{"END ->"}, {"END ->"}},
      {{"EXIT IF NOT A"}, {"EXIT IF NOT", "A"}},
      {{"EXIT IF NOT(A)"}, {"EXIT IF NOT(A)"}},
      {{"EXIT"}, {"EXIT"}},
      {{"FOR I=1", "TO 10"}, {"FOR I=1 TO 10"}},
      {{"WHILE A", "AND B", "OR C"}, {"WHILE A AND B OR C"}},
      {{"PRINT(\"A B\") X=1"}, {"PRINT(\"A B\")", "X=1"}},
      {{"PRINT(\"!\") ! comment"}, {"PRINT(\"!\")"}},
      {{"!$DOUBLE   "}, {"!$DOUBLE   "}},
      {{"A=1 !$KEY"}, {"A=1", "!$KEY"}},
      {{"A\tB"}, {"A", "B"}},
      {{"a=1"}, {"a=1"}},
      {{""}, {}},
      {{"! only a comment"}, {}},
      {{"?"}, {"?"}},
  };
  for (const auto& [lines, expected] : cases) EXPECT_EQ(split(lines), expected) << lines[0];
}

// The plain scan drops the last word of a line with an unterminated string, and a word
// written against "!": both are kept, so the checks can report them.
TEST(Splitter, KeepsWordsThePlainScanWouldLose) {
  EXPECT_EQ(split({"X=1 PRINT(\"AB"}), (Statements{"X=1", "PRINT(\"AB"}));
  EXPECT_EQ(split({"PRINT(\"A B"}), (Statements{"PRINT(\"A B"}));
  EXPECT_EQ(split({"A=1!comment"}), (Statements{"A=1"}));
  EXPECT_EQ(split({"A=1!$KEY"}), (Statements{"A=1", "!$KEY"}));
  EXPECT_EQ(split({"EXIT IF"}), (Statements{"EXIT IF"}));
  EXPECT_EQ(split({"END!x"}), (Statements{"END"}));
}

TEST(Splitter, ListingModeKeepsCommentsWithTheAppendedBlank) {
  EXPECT_EQ(split({"A=1 ! set A"}, SplitMode::Listing), (Statements{"A=1", "! set A "}));
  EXPECT_EQ(split({"!$DOUBLE"}, SplitMode::Listing), (Statements{"!$DOUBLE "}));
  EXPECT_EQ(split({"B=2!x"}, SplitMode::Listing), (Statements{"B=2", "!x "}));
}

// A tab outside a string literal separates and joins words as a blank does; inside a
// string it stays. The listings keep a comment as written.
TEST(Splitter, TabsOutsideStringsAreBlanks) {
  const std::pair<Statements, Statements> cases[] = {
      {{"\tFOR\tI=1\tTO 10"}, {"FOR I=1 TO 10"}},
      {{"\t\tIF A>B\tTHEN\tX=1\t! comment"}, {"IF A>B", "THEN", "X=1"}},
      {{"EXIT\tIF\tA>B"}, {"EXIT IF A>B"}},
      {{"WHILE A", "\tAND\tB"}, {"WHILE A AND B"}},
      {{"PRINT(\"A\tB\")\tX=1"}, {"PRINT(\"A\tB\")", "X=1"}},
      {{"!$DOUBLE\t"}, {"!$DOUBLE "}},
      {{"!$VEXOR=\"PRINT\tX\""}, {"!$VEXOR=\"PRINT\tX\""}},
  };
  for (const auto& [lines, expected] : cases) EXPECT_EQ(split(lines), expected) << lines[0];
  EXPECT_EQ(split({"\tA=1\t!\tset A"}, SplitMode::Listing), (Statements{"A=1", "!\tset A "}));
}

// Every stored character names its column: joined words their own, the blank put between
// them the column before the word, a word at the start of a line its first column. Runs
// of consecutive columns come as one, across statements too.
TEST(Splitter, ReportsTheColumnsOfTheStoredCharacters) {
  using Runs = std::vector<std::pair<int, int>>;  // column, count
  auto runs = [](const std::vector<ColumnRun>& c) {
    Runs r;
    for (const ColumnRun& x : c) r.emplace_back(x.column, x.count);
    return r;
  };
  Statements out(1);
  std::vector<ColumnRun> columns;
  split_line(out, "  IF A>B THEN   X=1 ! c", SplitMode::Compile, &columns);
  EXPECT_EQ(out, (Statements{"", "IF A>B", "THEN", "X=1"}));
  EXPECT_EQ(runs(columns), (Runs{{3, 6}, {10, 4}, {17, 3}}));
  columns.clear();
  split_line(out, "AND   C", SplitMode::Compile, &columns);  // joins: no new statement
  EXPECT_EQ(out.back(), "X=1 AND C");
  EXPECT_EQ(runs(columns), (Runs{{1, 1}, {1, 3}, {6, 2}}));
  columns.clear();
  split_line(out, "\tEXIT IF A   B=1!$KEY", SplitMode::Compile, &columns);
  EXPECT_EQ(out.back(), "!$KEY");
  EXPECT_EQ(runs(columns), (Runs{{2, 9}, {14, 8}}));
  columns.clear();
  split_line(out, "B=2 ! c", SplitMode::Listing, &columns);
  EXPECT_EQ(runs(columns), (Runs{{1, 3}, {5, 4}}));
}

TEST(Splitter, StopsAtTheLimit) {
  Statements out(1);
  EXPECT_TRUE(split_line(out, "A B C", SplitMode::Compile, nullptr, 3));
  EXPECT_FALSE(split_line(out, "D E", SplitMode::Compile, nullptr, 3));
  EXPECT_EQ(out.size(), 4u);
}

TEST(Splitter, JoiningWordOnTheFirstLineGoesIntoEntryZero) {
  Statements out(1);
  split_line(out, "TO 10", SplitMode::Compile);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], " TO 10");
}

}  // namespace
}  // namespace compiler
