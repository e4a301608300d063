// Tests of the FOR, value-list FOR, END FOR and EXIT translators: exact BASIC text of
// each form, the errors with their numbers and carets, the nesting limits, and the exit
// list that EXIT shares with WHILE and REPEAT; then whole programs, compiled and run in the
// BASIC interpreter.
#include "compiler/for_loops.h"

#include <gtest/gtest.h>

#include "compiler/errors.h"
#include "testsupport/compiler/control_test_fixture.h"
#include "testsupport/compiler/translation_test_support.h"

namespace compiler::loop_testing {
namespace {

using ForLoopsTest = StructureTest;

TEST_F(ForLoopsTest, CountedLoopWithExitIf) {
  load({"FOR I=1 TO 10", "EXIT IF I>5", "PRINT I", "END FOR"}, 6);
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(6), "I=1");
  EXPECT_EQ(text(7), "IF I>5 GOTO 10");
  EXPECT_EQ(text(8), "PRINT I");
  EXPECT_EQ(text(9), "I=I+1:IF (I<=10 AND 1>=0) OR (I>=10 AND 1<0) GOTO 7");
  EXPECT_EQ(s.for_depth, 0);
  EXPECT_EQ(s.block_depth, 0);
  EXPECT_EQ(s.exit_count, 0);
}

TEST_F(ForLoopsTest, StepAndLimitAreCopiedAsText) {
  struct Case {
    std::string for_statement, start, end_for;
  } cases[] = {
      {"FOR I=10 TO 1 STEP -1", "I=10",
       "I=I+-1:IF (I<=1 AND -1>=0) OR (I>=1 AND -1<0) GOTO 2"},
      {"FOR K%=A+1 TO N*2 STEP D", "K%=A+1",
       "K%=K%+D:IF (K%<=N*2 AND D>=0) OR (K%>=N*2 AND D<0) GOTO 2"},
      {"FOR X#=.5 TO 2.5 STEP .5", "X#=.5",
       "X#=X#+.5:IF (X#<=2.5 AND .5>=0) OR (X#>=2.5 AND .5<0) GOTO 2"},
      // A start above the limit still gives one pass: the test is at the end.
      {"FOR I=1 TO 0", "I=1", "I=I+1:IF (I<=0 AND 1>=0) OR (I>=0 AND 1<0) GOTO 2"},
      {"FOR A(2)=1 TO 3", "A(2)=1",
       "A(2)=A(2)+1:IF (A(2)<=3 AND 1>=0) OR (A(2)>=3 AND 1<0) GOTO 2"},
  };
  for (const Case& c : cases) {
    reset();
    load({c.for_statement, "END FOR"});
    run();
    EXPECT_TRUE(errors().empty()) << c.for_statement;
    EXPECT_EQ(text(1), c.start) << c.for_statement;
    EXPECT_EQ(text(2), c.end_for) << c.for_statement;
  }
}

TEST_F(ForLoopsTest, MalformedCountedLoops) {
  struct Case {
    std::string statement;
    ReportedError error;
  } cases[] = {
      {"FOR A$=1 TO 5", {1, 13, 5}},
      {"FOR 1X=1 TO 5", {1, 13, 5}},
      {"FOR =1 TO 5", {1, 13, 5}},
      {"FOR I=1,10", {1, 5, 1}},
      {"FOR I 1 TO 10", {1, 5, 1}},
      {"FOR I= TO 10", {1, 5, 1}},
  };
  for (const Case& c : cases) {
    reset();
    load({c.statement});
    run();
    EXPECT_EQ(errors(), (Errors{c.error})) << c.statement;
  }
}

// The value list is stored on the FOR line, which also starts the index at 1, so the
// first pass sees the first value and the loop makes exactly one pass per value.
TEST_F(ForLoopsTest, ValueListLoop) {
  load({"FOR X=(1,2,3) DO", "PRINT X", "END FOR"}, 6);
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(6), "ZT.6( 1)=1:ZT.6( 2)=2:ZT.6( 3)=3:ZT.6%=1:X=ZT.6(1)");
  EXPECT_EQ(text(8), "ZT.6%=ZT.6%+1:IF ZT.6%<= 3 THEN X=ZT.6(ZT.6%):GOTO 7");
  EXPECT_EQ(s.fors[1].f[0], " 7");
  EXPECT_EQ(s.fors[1].f[3], " 3");
  EXPECT_EQ(s.list_depth, 0);
  EXPECT_EQ(s.for_depth, 0);
}

TEST_F(ForLoopsTest, NestedValueListsUseArraysOfTheirOwn) {
  load({"FOR A=(1,2) DO", "FOR I=1 TO 2", "FOR B=(-3) DO", "FOR C=(.5,7) DO", "END FOR",
        "END FOR", "END FOR", "END FOR"});
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(1), "ZT.1( 1)=1:ZT.1( 2)=2:ZT.1%=1:A=ZT.1(1)");
  EXPECT_EQ(text(3), "ZU.3( 1)=-3:ZU.3%=1:B=ZU.3(1)");
  EXPECT_EQ(text(4), "ZV.4( 1)=.5:ZV.4( 2)=7:ZV.4%=1:C=ZV.4(1)");
  EXPECT_EQ(text(5), "ZV.4%=ZV.4%+1:IF ZV.4%<= 2 THEN C=ZV.4(ZV.4%):GOTO 5");
  EXPECT_EQ(text(6), "ZU.3%=ZU.3%+1:IF ZU.3%<= 1 THEN B=ZU.3(ZU.3%):GOTO 4");
  EXPECT_EQ(text(7), "I=I+1:IF (I<=2 AND 1>=0) OR (I>=2 AND 1<0) GOTO 3");
  EXPECT_EQ(text(8), "ZT.1%=ZT.1%+1:IF ZT.1%<= 2 THEN A=ZT.1(ZT.1%):GOTO 2");
}

TEST_F(ForLoopsTest, FourthNestedValueListIsRefused) {
  load({"FOR A=(1) DO", "FOR B=(1) DO", "FOR C=(1) DO", "FOR D=(1) DO"});
  run();
  EXPECT_EQ(errors(), (Errors{{4, 9, 1}}));
  EXPECT_EQ(text(4), "FOR D=(1) DO");
}

// The END FOR of the refused fourth list closes it without a list array; the three loops
// around it and a later list loop get their own arrays as usual, and nothing is fatal.
TEST_F(ForLoopsTest, EndForOfARefusedFourthListClosesIt) {
  load({"FOR A=(1) DO", "FOR B=(2) DO", "FOR C=(3) DO", "FOR D=(4) DO", "END FOR", "END FOR",
        "END FOR", "END FOR", "FOR E=(5,6) DO", "END FOR"});
  EXPECT_NO_THROW(run());
  EXPECT_EQ(errors(), (Errors{{4, 9, 1}}));
  EXPECT_EQ(text(6), "ZV.3%=ZV.3%+1:IF ZV.3%<= 1 THEN C=ZV.3(ZV.3%):GOTO 4");
  EXPECT_EQ(text(7), "ZU.2%=ZU.2%+1:IF ZU.2%<= 1 THEN B=ZU.2(ZU.2%):GOTO 3");
  EXPECT_EQ(text(8), "ZT.1%=ZT.1%+1:IF ZT.1%<= 1 THEN A=ZT.1(ZT.1%):GOTO 2");
  EXPECT_EQ(text(9), "ZT.9( 1)=5:ZT.9( 2)=6:ZT.9%=1:E=ZT.9(1)");
  EXPECT_EQ(s.for_depth, 0);
  EXPECT_EQ(s.list_depth, 0);
}

// A list loop refused for its form still holds its list level until its END FOR.
TEST_F(ForLoopsTest, MalformedListLoopGivesBackItsLevel) {
  load({"FOR X DO", "END FOR", "FOR Y=(1,2) DO", "END FOR"});
  run();
  EXPECT_EQ(errors(), (Errors{{1, 5, 1}}));
  EXPECT_EQ(text(3), "ZT.3( 1)=1:ZT.3( 2)=2:ZT.3%=1:Y=ZT.3(1)");
  EXPECT_EQ(text(4), "ZT.3%=ZT.3%+1:IF ZT.3%<= 2 THEN Y=ZT.3(ZT.3%):GOTO 4");
  EXPECT_EQ(s.list_depth, 0);
}

TEST_F(ForLoopsTest, ValuesMustBeWrittenAsBasicPrintsThem) {
  struct Case {
    std::string value;
    bool accepted;
  } cases[] = {
      {"5", true},     {"-3", true},    {"2.5", true},    {".5", true},   {"0", true},
      {"-.25", true},  {"1234567", true}, {"1E+07", true}, {"05", false}, {"0.5", false},
      {"2.50", false}, {"+1", false},   {"1E3", false},   {"X", false},   {"", false},
      {"-0", false},   {"12345678", false}, {"1.", false}, {"\"A\"", false}, {"1D3", false},
  };
  for (const Case& c : cases) {
    reset();
    load({"FOR X=(1," + c.value + ",3) DO"});
    run();
    if (c.accepted) {
      EXPECT_TRUE(errors().empty()) << c.value;
      EXPECT_EQ(text(1), "ZT.1( 1)=1:ZT.1( 2)=" + c.value + ":ZT.1( 3)=3:ZT.1%=1:X=ZT.1(1)");
    } else {
      EXPECT_EQ(error_numbers(), std::vector<int>{5}) << c.value;
    }
  }
}

TEST_F(ForLoopsTest, MalformedValueLists) {
  const char* cases[] = {"FOR X=1,2 DO", "FOR X(1,2) DO", "FOR X=(1,2 DO", "FOR X=() DO",
                         "FOR X=(1,,2) DO", "FOR X=(1,2)+1 DO", "FOR X=(1,2),3 DO"};
  for (const char* statement : cases) {
    reset();
    load({statement});
    run();
    EXPECT_EQ(error_numbers(), std::vector<int>{5}) << statement;
  }
  reset();
  load({"FOR S$=(1,2) DO"});
  run();
  EXPECT_EQ(errors(), (Errors{{1, 13, 5}}));
}

// The list arrays keep BASIC's default bound of 10.
TEST_F(ForLoopsTest, ValueListHoldsAtMostTenValues) {
  load({"FOR X=(1,2,3,4,5,6,7,8,9,10) DO", "FOR Y=(1,2,3,4,5,6,7,8,9,10,11) DO"});
  run();
  EXPECT_EQ(errors(), (Errors{{2, 9, 1}}));
  std::string stored;
  for (int k = 1; k <= 10; ++k)
    stored += "ZT.1( " + std::to_string(k) + ")=" + std::to_string(k) + ":";
  EXPECT_EQ(text(1), stored + "ZT.1%=1:X=ZT.1(1)");
  EXPECT_EQ(s.fors[1].f[3], " 10");
}

TEST_F(ForLoopsTest, SingleNumberTextMatchesTheInterpreter) {
  // As measured on the interpreter with PRINT STR$(VAL(x)).
  struct Case {
    const char* literal;
    const char* printed;
  } cases[] = {
      {".0001", " .0001"},        {"1234567", " 1234567"},   {"12345678", " 1.234568E+07"},
      {"0.1234567", " .1234567"}, {"1E3", " 1000"},          {"2.50", " 2.5"},
      {"-3", "-3"},               {".00000012", " 1.2E-07"}, {".0000001", " .0000001"},
      {"10000000", " 1E+07"},     {".00012345", " 1.2345E-04"}, {"1234.5678", " 1234.568"},
      {"-0", " 0"},               {"0.0", " 0"},             {"1e3", ""},
      {"1E39", ""},               {"X", ""},                 {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(single_number_text(c.literal), c.printed) << c.literal;
}

TEST_F(ForLoopsTest, NinthNestedForIsRefusedAndItsEndForIsFatal) {
  std::vector<std::string> statements;
  for (int k = 1; k <= 9; ++k) statements.push_back("FOR I" + std::to_string(k) + "=1 TO 2");
  statements.push_back("END FOR");
  load(statements);
  for (int i = 1; i <= 9; ++i) translate(i);
  EXPECT_EQ(errors(), (Errors{{9, 9, 1}}));
  EXPECT_EQ(s.for_depth, 9);
  EXPECT_EQ(text(9), "FOR I9=1 TO 2");
  try {
    translate(10);
    ADD_FAILURE() << "END FOR of the refused loop read past the FOR table";
  } catch (const FatalCompileError& e) {
    EXPECT_EQ(e.code(), 9);
  }
}

TEST_F(ForLoopsTest, EndForErrors) {
  load({"END FOR", "IF A", "THEN", "FOR I=1 TO 2", "END IF", "END FOR"});
  run();
  // END FOR with no loop; END IF closing the FOR (7); END FOR closing the IF (7).
  EXPECT_EQ(error_numbers(), (std::vector<int>{8, 7, 7}));
  EXPECT_EQ(text(6), "I=I+1:IF (I<=2 AND 1>=0) OR (I>=2 AND 1<0) GOTO 5");
}

// A FOR refused half-way must not hand its END FOR what an earlier loop at the same depth
// left in the table (here a value list, whose END FOR would need a list level).
TEST_F(ForLoopsTest, RefusedForDoesNotReuseAnEarlierEntry) {
  load({"FOR X=(1,2) DO", "END FOR", "FOR I=1,10", "END FOR", "FOR J=1 TO 2", "END FOR"});
  EXPECT_NO_THROW(run());
  EXPECT_EQ(errors(), (Errors{{3, 5, 1}}));
  EXPECT_EQ(s.list_depth, 0);
  EXPECT_EQ(text(6), "J=J+1:IF (J<=2 AND 1>=0) OR (J>=2 AND 1<0) GOTO 6");
}

TEST_F(ForLoopsTest, ExitLeavesTheInnermostLoop) {
  load({"FOR I=1 TO 3", "WHILE A<5", "IF A>2", "THEN", "EXIT", "END IF", "A=A+1", "END WHILE",
        "EXIT", "END FOR"});
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(5), " GOTO 9");   // after END WHILE
  EXPECT_EQ(text(9), " GOTO 11");  // after END FOR
}

TEST_F(ForLoopsTest, ExitFromRepeatAndNestedLoopsOfOneKind) {
  load({"REPEAT", "REPEAT", "EXIT IF B", "UNTIL C", "EXIT", "UNTIL D"});
  run();
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(text(3), "IF B GOTO 5");
  EXPECT_EQ(text(5), " GOTO 7");
}

TEST_F(ForLoopsTest, MalformedExits) {
  struct Case {
    std::vector<std::string> statements;
    int statement;
  } cases[] = {
      {{"EXIT"}, 1},
      {{"IF A", "THEN", "EXIT IF B"}, 3},
      {{"WHILE A", "EXIT IF"}, 2},
      {{"WHILE A", "EXIT TO B"}, 2},
  };
  for (const Case& c : cases) {
    reset();
    load(c.statements);
    run();
    EXPECT_EQ(errors(), (Errors{{c.statement, 5, 1}}))
        << c.statements.back();
  }
}

TEST_F(ForLoopsTest, ThirtyPendingExitsAreAcceptedNotMore) {
  std::vector<std::string> statements{"WHILE A"};
  for (int k = 0; k < 32; ++k) statements.push_back("EXIT IF B");
  statements.push_back("END WHILE");
  load(statements);
  EXPECT_NO_THROW(run());
  // The 31st takes the last slot and is reported; the 32nd finds no slot.
  EXPECT_EQ(errors(), (Errors{{32, 9, 1}, {33, 9, 1}}));
  EXPECT_EQ(text(31), "IF B GOTO 35");
  EXPECT_EQ(s.exit_count, 0);
}

}  // namespace
}  // namespace compiler::loop_testing

// --- whole programs through the compiler -------------------------------------------------

namespace compiler::testing {
namespace {

using loop_testing::compile_and_run;
using loop_testing::interpreter_available;
using loop_testing::run_in_interpreter;

TEST(ForLoopsGolden, CountedLoopAndValueListInAProgram) {
  const TestCompile r = compile_for_test(lines(
      {"PROGRAM P", "BEGIN", "A=1", "B=2", "C=3", "FOR I=1 TO 10", "EXIT IF I>5", "PRINT(I)",
       "END FOR", "FOR X=(1,2,3) DO", "PRINT(X)", "END FOR", "END PROGRAM"}));
  EXPECT_EQ(errors_of(r), "");
  EXPECT_EQ(r.basic, bas(13, {"1" + kProgramHeader, "2:", "3A=1", "4B=2", "5C=3", "6I=1",
                              "7IF I>5 GOTO 10", "8PRINT I",
                              "9I=I+1:IF (I<=10 AND 1>=0) OR (I>=10 AND 1<0) GOTO 7",
                              "10ZT.10( 1)=1:ZT.10( 2)=2:ZT.10( 3)=3:ZT.10%=1:X=ZT.10(1)",
                              "11PRINT X",
                              "12ZT.10%=ZT.10%+1:IF ZT.10%<= 3 THEN X=ZT.10(ZT.10%):GOTO 11",
                              "13SYSTEM"}));
}

// The case: a value list in a procedure called from a value list of the caller.
const std::vector<std::string> kListCallingAList = {
    "PROGRAM LISTE", "PROCEDURE P", "FOR Y=(10,20) DO", "PRINT(Y;)", "END FOR", "END PROCEDURE",
    "BEGIN", "FOR X=(1,2,3) DO", "PRINT(\"X\";X;\":\";)", "P", "PRINT", "END FOR", "END PROGRAM"};

// Every value-list FOR has an array and an index of its own, named after its line: the
// procedure's list (line 3) and the caller's (line 8) share nothing.
TEST(ForLoopsGolden, EachValueListHasArraysOfItsOwn) {
  const TestCompile r = compile_for_test(lines(kListCallingAList));
  EXPECT_EQ(errors_of(r), "");
  EXPECT_EQ(r.basic, bas(13, {"1" + kProgramHeader + ":GOTO 7", "2:",
                              "3ZT.3( 1)=10:ZT.3( 2)=20:ZT.3%=1:Y=ZT.3(1)", "4PRINT Y;",
                              "5ZT.3%=ZT.3%+1:IF ZT.3%<= 2 THEN Y=ZT.3(ZT.3%):GOTO 4", "6RETURN",
                              "7:", "8ZT.8( 1)=1:ZT.8( 2)=2:ZT.8( 3)=3:ZT.8%=1:X=ZT.8(1)",
                              "9PRINT \"X\";X;\":\";", "10GOSUB 3:", "11PRINT",
                              "12ZT.8%=ZT.8%+1:IF ZT.8%<= 3 THEN X=ZT.8(ZT.8%):GOTO 9",
                              "13SYSTEM"}));
}

// The names of the list arrays hold a ".", which BASIC takes in a name and DAVO does not:
// a program may not assign them, read them into anything, or declare or index such an array.
TEST(ForLoopsErrors, ListArrayNamesCannotBeWrittenByAProgram) {
  const TestCompile r = compile_for_test(lines({"PROGRAM N", "DIM ZT.3[3]", "BEGIN", "ZT.3%=1",
                                                "ZT.3=1", "INPUT(ZT.3%)", "A=ZT.3(1)",
                                                "FOR ZT.3%=1 TO 2", "END FOR", "END PROGRAM"}));
  EXPECT_EQ(errors_of(r), error_report(2, "DIM ZT.3[3]", 1, 7) + error_report(4, "ZT.3%=1", 5) +
                              error_report(5, "ZT.3=1", 5) + error_report(6, "INPUT(ZT.3%)", 5) +
                              error_report(7, "A=ZT.3(1)", 14, 1, " : ZT.3(") +
                              error_report(8, "FOR ZT.3%=1 TO 2", 13, 5));
  EXPECT_EQ(r.basic, "");
}

// EXITS=1 only begins with the letters of EXIT: it is an assignment.
TEST(ForLoopsGolden, NameBeginningWithExitIsAnAssignment) {
  const TestCompile r = compile_for_test(
      lines({"PROGRAM P", "BEGIN", "EXITS=1", "EXITO=EXITS+1", "END PROGRAM"}));
  EXPECT_EQ(errors_of(r), "");
  EXPECT_EQ(r.basic, bas(5, {"1" + kProgramHeader, "2:", "3EXITS=1", "4EXITO=EXITS+1", "5SYSTEM"}));
}

TEST(ForLoopsErrors, ReportsExactly) {
  struct Case {
    std::vector<std::string> body;  // statements 3.. of PROGRAM P / BEGIN / ... / END PROGRAM
    std::string report;
  } cases[] = {
      {{"FOR A$=1 TO 5", "END FOR"}, error_report(3, "FOR A$=1 TO 5", 13, 5)},
      {{"FOR I=1,10", "END FOR"}, error_report(3, "FOR I=1,10", 5)},
      {{"FOR X=(1,0.5) DO", "END FOR"}, error_report(3, "FOR X=(1,0.5) DO", 5)},
      {{"FOR X=(1,2,3,4,5,6,7,8,9,10,11) DO", "END FOR"},
       error_report(3, "FOR X=(1,2,3,4,5,6,7,8,9,10,11) DO", 9)},
      {{"END FOR"}, error_report(3, "END FOR", 8)},
      {{"EXIT"}, error_report(3, "EXIT", 5)},
      {{"FOR I=1 TO 2", "REPEAT", "END FOR", "UNTIL A"},
       error_report(5, "END FOR", 7) + error_report(6, "UNTIL A", 7)},
  };
  for (const Case& c : cases) {
    const TestCompile r = compile_for_test(main_program(c.body));
    EXPECT_EQ(errors_of(r), c.report) << c.body.front();
    EXPECT_EQ(r.basic, "") << c.body.front();
  }
}

// A refused fourth nested list is one report; the compile goes on to its end and reports
// what follows (here an END FOR too many).
TEST(ForLoopsErrors, FourthNestedListIsOneReport) {
  const TestCompile r = compile_for_test(lines(
      {"PROGRAM P", "BEGIN", "FOR A=(1,2) DO", "FOR B=(1) DO", "FOR C=(1) DO", "FOR D=(1) DO",
       "PRINT(D)", "END FOR", "END FOR", "END FOR", "END FOR", "FOR E=(5,6) DO", "END FOR",
       "END FOR", "END PROGRAM"}));
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Errors);
  EXPECT_EQ(errors_of(r),
            error_report(6, "FOR D=(1) DO", 9) + error_report(14, "END FOR", 8));
  EXPECT_EQ(r.basic, "");
}

// The END FOR of a refused ninth FOR has no table entry to read: the compile ends through
// the fatal path with error number 9, after reporting the refused FOR.
TEST(ForLoopsErrors, EndForOfTheNinthNestedForIsFatal) {
  std::vector<std::string> source{"PROGRAM P", "BEGIN"};
  for (int k = 1; k <= 9; ++k) source.push_back("FOR I" + std::to_string(k) + "=1 TO 2");
  for (int k = 1; k <= 9; ++k) source.push_back("END FOR");
  source.push_back("END PROGRAM");
  const TestCompile r = compile_for_test(lines(source));
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Fatal);
  EXPECT_EQ(r.outcome.fatal_number, 9);
  EXPECT_EQ(errors_of(r), error_report(11, "FOR I9=1 TO 2", 9));
  EXPECT_EQ(r.basic, "");
}

// What the interpreter prints shows the loops right: one pass per value, the first value
// first, a value list restarting at every pass of an outer loop, the test at the end.
TEST(ForLoopsRun, LoopsRunInTheInterpreter) {
  if (!interpreter_available()) GTEST_SKIP() << "pcbasic is not installed";
  const TestCompile r = compile_for_test(lines({
      "PROGRAM CICLI", "BEGIN",
      "FOR I=1 TO 3", "PRINT(I)", "END FOR",
      "FOR I=3 TO 1 STEP -1", "PRINT(I)", "END FOR",
      "FOR I=5 TO 1", "PRINT(I)", "END FOR",
      "FOR X=(2,4,8) DO", "PRINT(X)", "END FOR",
      "FOR X=(-1,.5) DO", "PRINT(X)", "END FOR",
      "FOR I=1 TO 2", "FOR X=(10,20) DO", "FOR Y=(1,2) DO", "PRINT(I*100+X+Y)", "END FOR",
      "END FOR", "END FOR",
      "S=0", "FOR V=(1,2,3,4,5,6,7,8,9,10) DO", "S=S+V", "END FOR", "PRINT(S)",
      "FOR I=1 TO 10", "EXIT IF I>3", "PRINT(I)", "END FOR", "PRINT(I)",
      "END PROGRAM"}));
  ASSERT_EQ(errors_of(r), "");
  const std::optional<std::string> out = run_in_interpreter(r.basic);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out,
            " 1 \n 2 \n 3 \n"
            " 3 \n 2 \n 1 \n"
            " 5 \n"
            " 2 \n 4 \n 8 \n"
            "-1 \n .5 \n"
            " 111 \n 112 \n 121 \n 122 \n 211 \n 212 \n 221 \n 222 \n"
            " 55 \n"
            " 1 \n 2 \n 3 \n 4 \n");
}

// A procedure's value list runs to its end at every call without moving the caller's list,
// which goes on with its next value: three lines, not one.
TEST(ForLoopsRun, ListInAProcedureLeavesTheCallersListAlone) {
  if (!interpreter_available()) GTEST_SKIP() << "pcbasic is not installed";
  EXPECT_EQ(compile_and_run(lines(kListCallingAList)),
            "X 1 : 10  20 \nX 2 : 10  20 \nX 3 : 10  20 \n");
}

// A program's own ZT%, ZU% and array ZT are other variables than the lists' arrays: setting
// them inside a value-list loop leaves the loop its values and its count.
TEST(ForLoopsRun, ProgramVariablesNamedZtDoNotTouchTheLists) {
  if (!interpreter_available()) GTEST_SKIP() << "pcbasic is not installed";
  EXPECT_EQ(compile_and_run(lines({"PROGRAM N", "DIM ZT[10]", "BEGIN", "ZT%=7",
                                   "FOR X=(1,2,3) DO", "ZT[1]=99", "ZT%=9", "ZU%=4",
                                   "PRINT(X;)", "END FOR", "PRINT", "PRINT(ZT%;ZT[1])",
                                   "END PROGRAM"})),
            " 1  2  3 \n 9  99 \n");
}

// A value list left by EXIT starts again at its first value when its FOR line runs again;
// the list arrays also work with the array base 1 and double precision.
TEST(ForLoopsRun, ValueListLeftByExitStartsAgain) {
  if (!interpreter_available()) GTEST_SKIP() << "pcbasic is not installed";
  const TestCompile r = compile_for_test(lines({
      "PROGRAM B", "!$BASE 1", "!$DOUBLE", "BEGIN",
      "FOR X=(1,2.5,-3) DO", "PRINT(X)", "END FOR",
      "FOR I%=1 TO 2", "FOR X=(4,5) DO", "EXIT IF X=5", "PRINT(I%*X)", "END FOR", "END FOR",
      "END PROGRAM"}));
  ASSERT_EQ(errors_of(r), "");
  const std::optional<std::string> out = run_in_interpreter(r.basic);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, " 1 \n 2.5 \n-3 \n 4 \n 8 \n");
}

}  // namespace
}  // namespace compiler::testing
