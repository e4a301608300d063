// Tests of the WHILE, REPEAT, IF and CASE translators: the exact BASIC lines with their
// jump targets, the nesting limits of each kind, and every error with its number; then
// whole programs, compiled and run in the BASIC interpreter.
#include "compiler/control.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "compiler/errors.h"
#include "testsupport/compiler/control_test_fixture.h"
#include "testsupport/compiler/translation_test_support.h"

namespace compiler::loop_testing {
namespace {

using ControlTest = StructureTest;

// ELSE does two jobs. It sends the failed IF at 20 to the line after itself, 23 + 1 = 24, and then
// becomes the line waiting for a target, which END IF at 25 fills with 26. Either jump one line
// short would land on the ELSE's own GOTO or on the END IF.
TEST_F(ControlTest, IfWithElse) {
  load({"IF A>B", "THEN", "M=A", "ELSE", "M=B", "END IF"}, 20);
  run();
  EXPECT_TRUE(errors().empty());
  const char* expected[] = {"IF NOT (A>B) GOTO 24", ":", "M=A", "GOTO 26", "M=B", ":"};
  // The sum binds tighter than the stream operator, so a failure prints the BASIC line number, 20
  // to 25.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(text(20 + k), expected[k]) << 20 + k;
  EXPECT_EQ(s.if_depth, 0);
  EXPECT_EQ(s.block_depth, 0);
}

// With no ELSE the IF line is still the one waiting when END IF arrives, so it receives 4 + 1 = 5.
// That line lies outside the fragment; in a whole program at least END PROGRAM follows.
TEST_F(ControlTest, IfWithoutElseJumpsPastEndIf) {
  load({"IF X=1", "THEN", "Y=2", "END IF"});
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(1), "IF NOT (X=1) GOTO 5");
  EXPECT_EQ(text(4), ":");
}

// The only jump here goes backwards, so its target is known in time: REPEAT at 30 stores 31 and
// UNTIL writes its line complete, with nothing appended later.
TEST_F(ControlTest, RepeatUntil) {
  load({"REPEAT", "I=I+1", "UNTIL I>10"}, 30);
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(30), ":");
  EXPECT_EQ(text(31), "I=I+1");
  EXPECT_EQ(text(32), "IF NOT (I>10) GOTO 31");
}

// The test at 5 gets its exit only when END WHILE at 8 is translated, hence 8 + 1 = 9. The closing
// GOTO returns to the test itself, not to the body, so the condition is evaluated before each
// pass.
TEST_F(ControlTest, WhileLoops) {
  load({"WHILE I<=N", "S=S+I", "I=I+1", "END WHILE"}, 5);
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(5), "IF NOT (I<=N) GOTO 9");
  EXPECT_EQ(text(8), "GOTO 5");

  reset();
  // An empty body is the tightest case: the exit must still clear the closing GOTO at 2, or the
  // loop could not end.
  load({"WHILE A", "END WHILE"});
  run();
  EXPECT_EQ(text(1), "IF NOT (A) GOTO 3");
  EXPECT_EQ(text(2), "GOTO 1");
}

// Each failed test falls to the next one: 41 goes to the label at 44, and 44 to OTHERWISE at 47.
// The END -> lines at 43 and 46 wait in a list until END CASE at 49. Because OTHERWISE has already
// completed the last test, END CASE must not append to it again, which would leave two numbers
// after one GOTO.
TEST_F(ControlTest, CaseWithOtherwise) {
  load({"CASE X OF", "1,2->", "PRINT 1", "END ->", "3->", "PRINT 3", "END ->", "OTHERWISE",
        "PRINT 0", "END CASE"},
       40);
  run();
  EXPECT_TRUE(errors().empty());
  const char* expected[] = {":",           "IF 1<>X AND 2<>X GOTO 44", "PRINT 1", "GOTO 49",
                            "IF 3<>X GOTO 47", "PRINT 3",              "GOTO 49", ":",
                            "PRINT 0",     ":"};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(text(40 + k), expected[k]) << 40 + k;
  EXPECT_EQ(s.case_depth, 0);
  EXPECT_EQ(s.block_depth, 0);
}

// Without OTHERWISE the last test at 44 is still waiting, so END CASE at 47 completes it together
// with both END -> jumps.
TEST_F(ControlTest, CaseWithoutOtherwiseFallsToEndCase) {
  load({"CASE X OF", "1,2->", "PRINT 1", "END ->", "3->", "PRINT 3", "END ->", "END CASE"}, 40);
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(41), "IF 1<>X AND 2<>X GOTO 44");
  EXPECT_EQ(text(44), "IF 3<>X GOTO 47");
  EXPECT_EQ(text(46), "GOTO 47");
  EXPECT_EQ(text(43), "GOTO 47");
}

// The first CASE never closes its label, so it ends with a label count of zero and the label still
// marked open. END CASE completes the test at 2 anyway. The second CASE reuses the same level and
// must clear that mark, or its label at 6 would be refused with error 9. The comma inside the
// quotes must not split the value.
TEST_F(ControlTest, CaseLabelForms) {
  // One label; string values compared as written; a label left open runs into END CASE.
  load({"CASE K$ OF", "\"A\",\"B,C\"->", "P=1", "END CASE", "CASE N OF", "1->", "END ->",
        "END CASE"});
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(2), "IF \"A\"<>K$ AND \"B,C\"<>K$ GOTO 4");
  EXPECT_EQ(text(6), "IF 1<>N GOTO 8");
  EXPECT_EQ(text(7), "GOTO 8");
}

// The inner CASE sits inside the outer label 1, so END -> at 9 must close that outer label once
// END CASE at 8 has stepped back a level. Shared label state would send the test at 2 to an inner
// label instead of 10. The selector is pasted in as text, so B+1 appears whole in each comparison.
TEST_F(ControlTest, NestedCasesKeepTheirOwnLevels) {
  load({"CASE A OF", "1->", "CASE B+1 OF", "2->", "END ->", "3->", "END ->", "END CASE",
        "END ->", "4->", "END ->", "END CASE"});
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(2), "IF 1<>A GOTO 10");
  EXPECT_EQ(text(4), "IF 2<>B+1 GOTO 6");
  EXPECT_EQ(text(5), "GOTO 8");
  EXPECT_EQ(text(6), "IF 3<>B+1 GOTO 8");
  EXPECT_EQ(text(9), "GOTO 12");
  EXPECT_EQ(text(10), "IF 4<>A GOTO 12");
  EXPECT_EQ(text(11), "GOTO 12");
}

// Targets skip whole inner structures: the failed IF at 2 passes over the REPEAT loop to 8, and
// the GOTO that replaces ELSE at 7 passes END IF to reach 10.
TEST_F(ControlTest, StructuresNestInEachOther) {
  load({"WHILE I<3", "IF I=1", "THEN", "REPEAT", "J=J+1", "UNTIL J>2", "ELSE", "J=0", "END IF",
        "I=I+1", "END WHILE"});
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(1), "IF NOT (I<3) GOTO 12");
  EXPECT_EQ(text(2), "IF NOT (I=1) GOTO 8");
  EXPECT_EQ(text(6), "IF NOT (J>2) GOTO 5");
  EXPECT_EQ(text(7), "GOTO 10");
  EXPECT_EQ(text(11), "GOTO 1");
}

// Eight levels of each kind are accepted, the next is error 9 and opens nothing; each kind
// counts on its own.
TEST_F(ControlTest, NestingLimits) {
  struct Case {
    std::string open, close;
    // The deepest nesting the kind accepts: 8 for WHILE, REPEAT and IF, but 5 for CASE.
    int limit;
  } cases[] = {
      {"WHILE A", "END WHILE", 8},
      {"REPEAT", "UNTIL A", 8},
      {"IF A|THEN", "END IF", 8},
      {"CASE A OF|1->", "END CASE", 5},
  };
  for (const Case& c : cases) {
    reset();
    std::vector<std::string> statements;
    auto add_open = [&] {
      // A bar separates two statements. IF must be followed by THEN and CASE by a label, since
      // both look ahead and report error 5 otherwise. Without a bar, find returns npos and substr
      // takes the whole string.
      const size_t bar = c.open.find('|');
      statements.push_back(c.open.substr(0, bar));
      if (bar != std::string::npos) statements.push_back(c.open.substr(bar + 1));
    };
    for (int k = 0; k < c.limit; ++k) add_open();
    for (int k = 0; k < c.limit; ++k) statements.push_back(c.close);
    load(statements);
    run();
    EXPECT_TRUE(errors().empty()) << c.open;
    EXPECT_EQ(s.block_depth, 0) << c.open;

    reset();
    statements.clear();
    // One opening more than the limit, and no closers, so that the depth left behind can be
    // checked.
    for (int k = 0; k <= c.limit; ++k) add_open();
    load(statements);
    run();
    const int per_open = c.open.find('|') == std::string::npos ? 1 : 2;
    ASSERT_FALSE(errors().empty()) << c.open;
    // The refused opening comes right after the accepted ones: statement 9 for WHILE, 8 * 2 + 1 =
    // 17 for IF, 5 * 2 + 1 = 11 for CASE. Only the first report is compared, because the THEN or
    // label after a refused opening meets the level below, which already has one, and is reported
    // too.
    EXPECT_EQ(errors().front(), (ReportedError{c.limit * per_open + 1, 9, 1})) << c.open;
    // The depth test returns before the block is pushed, so the refused opening leaves no block
    // behind.
    EXPECT_EQ(s.block_depth, c.limit) << c.open;
  }

  reset();
  std::vector<std::string> statements;
  // Sixteen structures are open at once here, so the shared block stack must hold more than any
  // single kind allows.
  for (int k = 0; k < 8; ++k) statements.insert(statements.end(), {"IF A", "THEN"});
  for (int k = 0; k < 8; ++k) statements.push_back("WHILE B");
  for (int k = 0; k < 8; ++k) statements.push_back("END WHILE");
  for (int k = 0; k < 8; ++k) statements.push_back("END IF");
  load(statements);
  run();
  EXPECT_TRUE(errors().empty());
}

// The depth test comes before the block is popped, so a stray closer yields error 8 alone and not
// error 7 as well.
TEST_F(ControlTest, ClosingWithoutAnOpenStructure) {
  const char* cases[] = {"END WHILE", "UNTIL A", "END IF", "END CASE"};
  for (const char* statement : cases) {
    reset();
    load({statement});
    run();
    EXPECT_EQ(errors(), (Errors{{1, 8, 1}})) << statement;
  }
}

// A closer of another kind than the innermost open structure is error 7, and still
// completes its own structure.
TEST_F(ControlTest, ClosingOutOfOrder) {
  load({"WHILE A", "IF B", "THEN", "END WHILE", "END IF"});
  run();
  EXPECT_EQ(errors(), (Errors{{4, 7, 1}, {5, 7, 1}}));
  // Both closers go on after the report: the WHILE exits to 4 + 1 = 5 and the IF to 5 + 1 = 6,
  // just as in correct order.
  EXPECT_EQ(text(1), "IF NOT (A) GOTO 5");
  EXPECT_EQ(text(4), "GOTO 1");
  EXPECT_EQ(text(2), "IF NOT (B) GOTO 6");
  EXPECT_EQ(s.while_depth, 0);
  EXPECT_EQ(s.if_depth, 0);
}

// Each expected error is statement, number, column. The column is 1 except for a bad CASE header,
// which reports its length: 6 for "CASE X", 7 for "CASE OF". Structures left open at the end of
// these fragments add no report.
TEST_F(ControlTest, MalformedStructures) {
  struct Case {
    std::vector<std::string> statements;
    Errors expected;
  } cases[] = {
      {{"IF A", "X=1"}, {{1, 5, 1}}},
      {{"THEN"}, {{1, 5, 1}}},
      {{"ELSE"}, {{1, 5, 1}}},
      {{"IF A", "THEN", "THEN"}, {{3, 5, 1}}},
      {{"IF A", "THEN", "ELSE", "ELSE"}, {{4, 5, 1}}},
      {{"CASE X", "1->"}, {{1, 5, 6}}},
      {{"CASE OF", "1->"}, {{1, 5, 7}}},
      {{"CASE X OF", "Y=1"}, {{1, 5, 1}}},
      {{"1->"}, {{1, 5, 1}}},
      {{"END ->"}, {{1, 5, 1}}},
      {{"OTHERWISE"}, {{1, 5, 1}}},
      {{"CASE X OF", "1->", "OTHERWISE"}, {{3, 5, 1}}},
      {{"CASE X OF", "1->", "END ->", "OTHERWISE", "OTHERWISE"}, {{5, 5, 1}}},
      {{"CASE X OF", "1->", "2->"}, {{3, 9, 1}}},
      {{"CASE X OF", "1->", "END ->", "END ->"}, {{4, 8, 1}}},
      // A label after OTHERWISE could never be reached, and would break its jump.
      {{"CASE X OF", "1->", "END ->", "OTHERWISE", "2->"}, {{5, 5, 1}}},
      // An empty value leaves BASIC a bare comparison.
      {{"CASE X OF", "1,,2->"}, {{2, 5, 1}}},
      {{"CASE X OF", "->"}, {{2, 5, 1}}},
  };
  for (const Case& c : cases) {
    reset();
    load(c.statements);
    run();
    EXPECT_EQ(errors(), c.expected) << c.statements.back();
  }
}

// Label k stands at 2k and its END -> at 2k + 1. The limit is tested at END ->, not at the label,
// so the sixteenth label at 32 passes and 33 is refused. The fifteenth jump, at 31, still gets END
// CASE at 34.
TEST_F(ControlTest, SixteenthLabelOfACase) {
  std::vector<std::string> statements{"CASE X OF"};
  for (int k = 1; k <= 16; ++k) statements.insert(statements.end(), {std::to_string(k) + "->", "END ->"});
  statements.push_back("END CASE");
  load(statements);
  run();
  EXPECT_EQ(errors(), (Errors{{33, 9, 1}}));
  EXPECT_EQ(text(31), "GOTO 34");
}

// An exit waits under a key of ten times the block kind plus the depth, so loops of different
// kinds at the same depth stay apart. It lands after the closing line: 3 + 1 = 4 and 6 + 1 = 7.
TEST_F(ControlTest, ExitsOfWhileAndRepeatResolveAtTheirEnd) {
  load({"WHILE A", "EXIT", "END WHILE", "REPEAT", "EXIT IF B", "UNTIL C"});
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(2), " GOTO 4");
  EXPECT_EQ(text(5), "IF B GOTO 7");
}

// Statements in any order and any nesting, well formed or not: the translators report
// errors or end the compile through the fatal path, and never step outside their tables.
TEST_F(ControlTest, AnyOrderOfStructureStatementsStaysInBounds) {
  // Broken headers are in the pool on purpose. "CASE OF" and "CASE K" raise the CASE depth before
  // they are rejected, so they count towards the limit without pushing a block.
  const char* pool[] = {"FOR I=1 TO 3", "FOR X=(1,2) DO", "FOR X=(1", "FOR =", "FOR DO",
                        "END FOR",      "WHILE A",        "END WHILE", "REPEAT", "UNTIL B",
                        "IF C",         "THEN",           "ELSE",      "END IF", "CASE K OF",
                        "CASE OF",      "CASE K",         "1,2->",     "->",     "END ->",
                        "OTHERWISE",    "END CASE",       "EXIT",      "EXIT IF D", "EXIT IF"};
  // The fixed seed makes a failure repeatable with the same standard library; the distribution may
  // pick differently in another one.
  std::mt19937 random(20261230);
  std::uniform_int_distribution<size_t> pick(0, std::size(pool) - 1);
  int fatal = 0;
  for (int program = 0; program < 500; ++program) {
    reset();
    std::vector<std::string> statements;
    for (int k = 0; k < 80; ++k) statements.push_back(pool[pick(random)]);
    load(statements);
    try {
      run();
    } catch (const FatalCompileError& e) {
      EXPECT_EQ(e.code(), 9);
      ++fatal;
    }
    // Checked after a fatal end as well, since the exception leaves the state as it stood. The
    // first program to break a limit stops the test.
    ASSERT_LE(s.while_depth, kMaxWhile);
    ASSERT_LE(s.repeat_depth, kMaxRepeat);
    ASSERT_LE(s.if_depth, kMaxIf);
    ASSERT_LE(s.case_depth, kMaxCase);
    ASSERT_LE(s.exit_count, kMaxExits);
    ASSERT_LE(s.block_depth, kMaxBlocks);
  }
  EXPECT_GT(fatal, 0);  // the sequences do reach the refused ninth FOR
}

}  // namespace
}  // namespace compiler::loop_testing

// --- whole programs through the compiler -------------------------------------------------

namespace compiler::testing {
namespace {

using loop_testing::interpreter_available;
using loop_testing::run_in_interpreter;

TEST(ControlGolden, ExamplesInAProgram) {
  const TestCompile r = compile_for_test(lines(
      {"PROGRAM P", "BEGIN", "IF A>B", "THEN", "M=A", "ELSE", "M=B", "END IF", "REPEAT", "I=I+1",
       "UNTIL I>10", "CASE X OF", "1,2->", "PRINT(1)", "END ->", "3->", "PRINT(3)", "END ->",
       "OTHERWISE", "PRINT(0)", "END CASE", "END PROGRAM"}));
  EXPECT_EQ(errors_of(r), "");
  EXPECT_EQ(r.basic,
            bas(22, {"1" + kProgramHeader, "2:", "3IF NOT (A>B) GOTO 7", "4:", "5M=A", "6GOTO 9",
                     "7M=B", "8:", "9:", "10I=I+1", "11IF NOT (I>10) GOTO 10", "12:",
                     "13IF 1<>X AND 2<>X GOTO 16", "14PRINT 1", "15GOTO 21", "16IF 3<>X GOTO 19",
                     "17PRINT 3", "18GOTO 21", "19:", "20PRINT 0", "21:", "22SYSTEM"}));
}

// The loader puts an IF and its branches written on one line into statements of their own.
TEST(ControlGolden, OneLineIfAndWhileInAProcedure) {
  const TestCompile r = compile_for_test(
      "PROGRAM P\n"
      "PROCEDURE TOTALE(N->S)\n"
      "  S=0 I=1\n"
      "  WHILE I<=N S=S+I I=I+1 END WHILE\n"
      "END PROCEDURE\n"
      "BEGIN\n"
      "  TOTALE(4->T)\n"
      "  IF T>5 THEN PRINT(T) END IF\n"
      "END PROGRAM\n");
  EXPECT_EQ(errors_of(r), "");
  EXPECT_EQ(r.basic, bas(16, {"1" + kProgramHeader + ":GOTO 10", "2:", "3S=0", "4I=1",
                              "5IF NOT (I<=N) GOTO 9", "6S=S+I", "7I=I+1", "8GOTO 5", "9RETURN",
                              "10:", "11N=4:GOSUB 3:T=S:", "12IF NOT (T>5) GOTO 16", "13:",
                              "14PRINT T", "15:", "16SYSTEM"}));
}

// Several rows show that one fault does not cascade. An IF without THEN has already pushed its
// block, so its END IF is quiet. A label refused after OTHERWISE is still marked open, so its END
// -> is quiet too.
TEST(ControlErrors, ReportsExactly) {
  struct Case {
    std::vector<std::string> body;  // statements 3.. of PROGRAM P / BEGIN / ... / END PROGRAM
    std::string report;
  } cases[] = {
      {{"IF A", "X=1", "END IF"}, error_report(3, "IF A", 5)},
      {{"THEN"}, error_report(3, "THEN", 5)},
      // The rejected CASE counts as open but pushed no block: its END CASE closes out of order.
      {{"CASE X", "1->", "END ->", "END CASE"},
       error_report(3, "CASE X", 5, 6) + error_report(6, "END CASE", 7)},
      {{"WHILE A", "IF B", "THEN", "END WHILE", "END IF"},
       error_report(6, "END WHILE", 7) + error_report(7, "END IF", 7)},
      {{"END WHILE"}, error_report(3, "END WHILE", 8)},
      {{"UNTIL A"}, error_report(3, "UNTIL A", 8)},
      {{"CASE X OF", "1->", "2->", "END ->", "END CASE"}, error_report(5, "2->", 9)},
      {{"CASE X OF", "1->", "END ->", "OTHERWISE", "2->", "END ->", "END CASE"},
       error_report(7, "2->", 5)},
      {{"OTHERWISE"}, error_report(3, "OTHERWISE", 5)},
  };
  for (const Case& c : cases) {
    const TestCompile r = compile_for_test(main_program(c.body));
    EXPECT_EQ(errors_of(r), c.report) << c.body.front();
    // A single reported error is enough to leave the BASIC output empty.
    EXPECT_EQ(r.basic, "") << c.body.front();
  }
}

// What the interpreter prints shows every jump right: loops that run zero, one and several
// times, EXIT from WHILE and REPEAT, both IF forms, CASE with and without OTHERWISE.
TEST(ControlRun, StructuresRunInTheInterpreter) {
  if (!interpreter_available()) GTEST_SKIP() << "pcbasic is not installed";
  // Values are chosen so that a wrong jump changes the output. The REPEAT loop would count on to
  // -1 if EXIT IF failed, but prints 1. EXIT inside an IF must leave the surrounding WHILE at N=5,
  // the loop on N<0 must print nothing, and UNTIL TRUE must run once, giving 6.
  const TestCompile r = compile_for_test(
      "PROGRAM CONTROLLO\n"
      "PROCEDURE TOTALE(N->S)\n"
      "  S=0\n  I=1\n"
      "  WHILE I<=N\n    S=S+I\n    I=I+1\n  END WHILE\n"
      "END PROCEDURE\n"
      "BEGIN\n"
      "  I=0\n"
      "  WHILE I<3\n    I=I+1\n    PRINT(I)\n  END WHILE\n"
      "  REPEAT\n    I=I-1\n    EXIT IF I=1\n  UNTIL I<0\n"
      "  PRINT(I)\n"
      "  FOR K=1 TO 4\n"
      "    IF K>2 THEN PRINT(K) ELSE PRINT(-K) END IF\n"
      "    CASE K OF\n"
      "      1,3->\n        PRINT(\"DISPARI\")\n      END ->\n"
      "      2->\n        PRINT(\"DUE\")\n      END ->\n"
      "      OTHERWISE\n        PRINT(\"ALTRO\")\n"
      "    END CASE\n"
      "  END FOR\n"
      "  FOR K=1 TO 3\n"
      "    CASE K OF\n      2->\n        PRINT(\"SOLO DUE\")\n      END ->\n    END CASE\n"
      "  END FOR\n"
      "  N=0\n"
      "  WHILE TRUE\n    N=N+1\n    IF N=5 THEN EXIT END IF\n  END WHILE\n"
      "  PRINT(N)\n"
      "  WHILE N<0\n    PRINT(\"MAI\")\n  END WHILE\n"
      "  REPEAT\n    N=N+1\n  UNTIL TRUE\n"
      "  PRINT(N)\n"
      "  TOTALE(10->T)\n"
      "  PRINT(T)\n"
      "END PROGRAM\n");
  ASSERT_EQ(errors_of(r), "");
  const std::optional<std::string> out = run_in_interpreter(r.basic);
  ASSERT_TRUE(out.has_value());
  // BASIC prints a number with a trailing space and, when it is not negative, a leading one in
  // place of the sign; strings get neither.
  EXPECT_EQ(*out,
            " 1 \n 2 \n 3 \n"
            " 1 \n"
            "-1 \nDISPARI\n-2 \nDUE\n 3 \nDISPARI\n 4 \nALTRO\n"
            "SOLO DUE\n"
            " 5 \n"
            " 6 \n"
            " 55 \n");
}

}  // namespace
}  // namespace compiler::testing
