// Whole compiles through the driver: the worked DEMO program line for line, the layout
// rules, the directives, the include expansion, the emit filter, the end fix-ups, the
// summary and the fatal paths with their messages.
#include "compiler/driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <iterator>

#include "compiler/errors.h"
#include "compiler/output.h"
#include "compiler/tables.h"
#include "platform/disk_file_system.h"
#include "platform/memory_file_system.h"
#include "testsupport/compiler/compile_for_test.h"
#include "testsupport/compiler/core_test_fixture.h"
#include "testsupport/test_folder.h"

namespace compiler {
namespace {

std::string lines(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& l : v) out += l + "\n";
  return out;
}

std::string basic(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& l : v) out += l + "\r\n";
  return out;
}

const std::string kHeader =
    "1MACHINE$=\"PCIBM\":DEF FNFRC(X)=-(X>=0)*(X-INT(X))-(X<0)*(X-1-INT(X))"
    ":DEF FNASN(X)=2*ATN(X/(1+SQR(1-X*X))):DEF FNACS(X)=2*ATN(1)-FNASN(X)";

std::string message(int k) {
  platform::Files files(testing::data_folder(), testing::data_folder());
  return read_messages(files)[k];
}

std::string summary_ok() {
  return "\n" + message(23) + "\n\n" + message(25) + "\n";
}

TEST(Golden, DemoProgramLineForLine) {
  TestCompile r = compile_for_test(lines({"PROGRAM DEMO", "PROCEDURE TWICE(X->Y)", "Y=2*X",
                                          "END PROCEDURE", "BEGIN", "FOR I=1 TO 3",
                                          "TWICE(I->Z)", "PRINT(Z)", "END FOR", "END PROGRAM"}));
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Written);
  EXPECT_EQ(r.outcome.bas_name, "PROG.BAS");
  EXPECT_EQ(r.report, summary_ok());
  EXPECT_EQ(r.basic, basic({"0CLEAR ,,2048:ON ERROR GOTO 11", kHeader + ":GOTO 5", "2:",
                            "3Y=2*X", "4RETURN", "5:", "6I=1", "7X=I:GOSUB 3:Z=Y:", "8PRINT Z",
                            "9I=I+1:IF (I<=3 AND 1>=0) OR (I>=3 AND 1<0) GOTO 7", "10SYSTEM",
                            "11PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 10"}));
}

TEST(Golden, UncalledProcedureIsLeftOut) {
  TestCompile r = compile_for_test(lines({"PROGRAM DEMO", "PROCEDURE TWICE(X->Y)", "Y=2*X",
                                          "END PROCEDURE", "BEGIN", "PRINT(1)",
                                          "END PROGRAM"}));
  EXPECT_EQ(r.basic, basic({"0CLEAR ,,2048:ON ERROR GOTO 8", kHeader + ":GOTO 5", "5:",
                            "6PRINT 1", "7SYSTEM",
                            "8PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 7"}));
}

TEST(Golden, SmallestProgramAndStatementsOnOneLine) {
  TestCompile r = compile_for_test("PROGRAM X\nBEGIN ?(1) ? END PROGRAM\n");
  EXPECT_EQ(r.basic, basic({"0CLEAR ,,2048:ON ERROR GOTO 6", kHeader, "2:", "3PRINT 1", "4PRINT",
                            "5SYSTEM",
                            "6PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 5"}));
}

// Editors insert tabs: indentation and separation by tabs give the BASIC of blanks, and a
// tab inside a string literal reaches the program as it is.
TEST(Golden, TabsOutsideStringsAreBlanks) {
  const std::string with_blanks =
      lines({"PROGRAM T", "BEGIN", "  FOR I=1 TO 2",
             "    PRINT(\"A B\";I) IF I=2 THEN ?(\"Z\") END IF", "  END FOR", "END PROGRAM"});
  const std::string with_tabs =
      lines({"PROGRAM\tT", "BEGIN", "\tFOR I=1\tTO 2",
             "\t\tPRINT(\"A\tB\";I)\tIF I=2\tTHEN\t?(\"Z\")\tEND\tIF\t", "\tEND FOR",
             "END\t\tPROGRAM"});
  const TestCompile blanks = compile_for_test(with_blanks);
  const TestCompile tabs = compile_for_test(with_tabs);
  ASSERT_EQ(blanks.outcome.kind, CompileOutcome::Written) << blanks.report;
  ASSERT_EQ(tabs.outcome.kind, CompileOutcome::Written) << tabs.report;
  EXPECT_EQ(tabs.report, summary_ok());
  std::string expected = blanks.basic;
  expected.replace(expected.find("\"A B\""), 5, "\"A\tB\"");
  EXPECT_EQ(tabs.basic, expected);
  EXPECT_NE(tabs.basic.find("PRINT \"A\tB\";I\r\n"), std::string::npos) << tabs.basic;
}

struct DirectiveCase {
  const char* directive;
  const char* basic;  // nullptr: error 5
};

TEST(Directives, EachBecomesItsBasicStatement) {
  const DirectiveCase cases[] = {
      {"!$DOUBLE", "DEFDBL A-Z"},
      {"!$FREE", "ZQ=FRE(0)"},
      {"!$SEGMENT=", "DEF SEG"},
      {"!$SEGMENT=4096", "DEF SEG=4096"},
      {"!$KEY", ":"},
      {"!$VEXOR=\"BEEP\"", "BEEP"},
      {"!$VEXOR=\"COLOR 7,0:CLS\"", "COLOR 7,0:CLS"},
      {"!$BASE 0", "OPTION BASE 0"},
      {"!$BASE 1", "OPTION BASE 1"},
      {"!$DOUBLE  ", nullptr},
      {"!$double", nullptr},
      {"!$BASE 2", nullptr},
      {"!$INCLUDE", nullptr},
  };
  for (const DirectiveCase& c : cases) {
    TestCompile r = compile_for_test(lines({"PROGRAM X", c.directive, "BEGIN", "END PROGRAM"}));
    if (c.basic != nullptr) {
      EXPECT_EQ(r.basic, basic({"0CLEAR ,,2048:ON ERROR GOTO 5", kHeader,
                                std::string("2") + c.basic, "3:", "4SYSTEM",
                                "5PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 4"}))
          << c.directive;
    } else {
      EXPECT_EQ(r.outcome.kind, CompileOutcome::Errors) << c.directive;
      EXPECT_EQ(r.report.substr(0, r.report.find("\n\n")),
                std::string(" 2 ") + c.directive + "\n   ^\n" + message(12))
          << c.directive;
    }
  }
}

TEST(Directives, LastDeclarationReceivesTheJumpOverTheProcedures) {
  TestCompile r = compile_for_test(lines({"PROGRAM X", "!$KEY", "PROCEDURE P", "END PROCEDURE",
                                          "BEGIN", "P", "END PROGRAM"}));
  EXPECT_EQ(r.basic, basic({"0CLEAR ,,2048:ON ERROR GOTO 8", kHeader, "2::GOTO 5", "3:",
                            "4RETURN", "5:", "6GOSUB 4:", "7SYSTEM",
                            "8PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 7"}));
}

TEST(Directives, DirectiveBetweenBlockAndBeginIsTheLayoutError) {
  TestCompile r = compile_for_test(lines({"PROGRAM X", "PROCEDURE P", "END PROCEDURE", "!$KEY",
                                          "BEGIN", "END PROGRAM"}));
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Errors);
  EXPECT_EQ(r.outcome.fatal_number, 2);
  EXPECT_EQ(r.report, " 3 END PROCEDURE\n   ^\n" + message(9) + "\n");  // no summary
  EXPECT_EQ(r.screen, "\n\n" + message(26) + "\n");
}

TEST(Layout, Rules) {
  struct Case {
    std::vector<std::string> source;
    std::string report;
  };
  const Case cases[] = {
      {{"BEGIN", "END PROGRAM"}, " 1 BEGIN\n   ^\n" + message(9) + "\n"},
      {{"", ""}, " 1 \n   ^\n" + message(9) + "\n"},
      {{"PROGRAM X", "BEGIN"}, " 3 BEGIN\n   ^\n" + message(9) + "\n"},
      {{"PROGRAM X", "CONST A=1"}, " 3 CONST A=1\n   ^\n" + message(9) + "\n"},
  };
  for (const Case& c : cases) {
    TestCompile r = compile_for_test(lines(c.source));
    EXPECT_EQ(r.report, c.report) << lines(c.source);
    EXPECT_EQ(r.basic, "");
  }
}

TEST(Layout, StatementsOfTheDeclarationPartMustBeDeclarations) {
  TestCompile r = compile_for_test(lines({"PROGRAM X", "A=1", "PRINT(A)", "BEGIN", "END PROGRAM"}));
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Errors);
  EXPECT_EQ(r.outcome.error_count, 2);
  EXPECT_EQ(r.report, " 2 A=1\n   ^\n" + message(12) + "\n" + " 3 PRINT(A)\n   ^\n" +
                          message(12) + "\n\n" + message(23) + "\n\n" +
                          "Numero di errori: 2 - il programma BASIC non \x8A stato scritto\n");
  EXPECT_EQ(r.screen, "\n\n" + message(26) + "\n");
}

TEST(Includes, NestedFilesTakeThePlaceOfTheirDirective) {
  TestCompile r = compile_for_test(
      lines({"PROGRAM X", "!$INCLUDE=\"A.INC\"", "BEGIN", "PRINT(3)", "END PROGRAM"}),
      {{"A.INC", lines({"CONST A=1", "!$INCLUDE=\"B.INC\""})}, {"B.INC", "CONST B=2\n"}});
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_NE(r.basic.find("\r\n2:A=1:\r\n3:B=2:\r\n4:\r\n5PRINT 3\r\n"), std::string::npos) << r.basic;
}

TEST(Includes, LineEndsOfEveryKindAndNoLastLineEnd) {
  TestCompile r = compile_for_test(
      lines({"PROGRAM X", "!$INCLUDE=\"A.INC\"", "BEGIN", "END PROGRAM"}),
      {{"A.INC", "CONST A=1\r\nCONST B=2\rCONST C=3\n\nCONST D=4"}});
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_NE(r.basic.find("\r\n2:A=1:\r\n3:B=2:\r\n4:C=3:\r\n5:D=4:\r\n6:\r\n"), std::string::npos)
      << r.basic;
}

TEST(Includes, SelfIncludingFileStopsAtEightLevels) {
  TestCompile r = compile_for_test(
      lines({"PROGRAM X", "!$INCLUDE=\"SELF.INC\"", "BEGIN", "END PROGRAM"}),
      {{"SELF.INC", lines({"!$FREE", "!$INCLUDE=\"SELF.INC\""})}});
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Errors);
  // Eight copies of !$FREE (statements 2..9), then the ninth directive as statement 10.
  EXPECT_EQ(r.outcome.error_count, 1);
  EXPECT_EQ(r.report.substr(0, r.report.find('\n')), " 10 !$INCLUDE=\"SELF.INC\"");
}

TEST(Includes, MissingIncludeIsMessageFiveWithItsName) {
  TestCompile r = compile_for_test(lines({"PROGRAM X", "!$INCLUDE=\"NONE.INC\"", "BEGIN",
                                          "END PROGRAM"}));
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Fatal);
  EXPECT_EQ(r.outcome.fatal_number, 53);
  EXPECT_EQ(r.screen, "Il file NONE.INC non si pu\x95 aprire\n");
  EXPECT_EQ(r.report, "");
}

TEST(Includes, EmptyIncludeIsMessageThreeWithSixtyTwo) {
  TestCompile r = compile_for_test(lines({"PROGRAM X", "!$INCLUDE=\"E.INC\"", "BEGIN",
                                          "END PROGRAM"}),
                                   {{"E.INC", ""}});
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Fatal);
  EXPECT_EQ(r.outcome.fatal_number, 62);
  EXPECT_EQ(r.screen, "Errore di sistema 62 : elaborazione interrotta");
}

// A FORWARD procedure defined after a later-numbered one: its body belongs to it, and the
// uncalled procedure between is cut without touching the called one.
TEST(EmitFilter, ForwardProcedureDefinedAfterALaterOne) {
  TestCompile r = compile_for_test(lines({
      "PROGRAM X",          // 1
      "PROCEDURE A",        // 2  procedure 1, FORWARD
      "FORWARD",            // 3
      "PROCEDURE B",        // 4  procedure 2, never called
      "PRINT(2)",           // 5
      "END PROCEDURE",      // 6
      "PROCEDURE A",        // 7  procedure 1 defined: start 7 > start of procedure 2
      "PRINT(1)",           // 8
      "END PROCEDURE",      // 9
      "BEGIN",              // 10
      "A",                  // 11
      "END PROGRAM"}));     // 12
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_EQ(r.basic, basic({"0CLEAR ,,2048:ON ERROR GOTO 13", kHeader + ":GOTO 10", "2:", "3:",
                            "7:", "8PRINT 1", "9RETURN", "10:", "11GOSUB 8:", "12SYSTEM",
                            "13PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 12"}));
}

// An EXCEPTION block after an uncalled procedure stays: the main BEGIN jumps into it.
TEST(EmitFilter, ExceptionBlockAfterAnUncalledProcedure) {
  TestCompile r = compile_for_test(lines({
      "PROGRAM X", "PROCEDURE P", "PRINT(1)", "END PROCEDURE", "EXCEPTION", "PRINT(9)",
      "END EXCEPTION", "BEGIN", "PRINT(2)", "END PROGRAM"}));
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_EQ(r.basic, basic({"0CLEAR ,,2048:ON ERROR GOTO 11", kHeader + ":GOTO 8", "5:",
                            "6PRINT 9", "7RESUME NEXT", "8ON ERROR GOTO 6", "9PRINT 2",
                            "10SYSTEM",
                            "11PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 10"}));
}

TEST(FixUps, ForwardCallCompletedWithTheLineAfterTheDefinition) {
  TestCompile r = compile_for_test(lines({"PROGRAM X", "PROCEDURE P", "FORWARD", "PROCEDURE Q",
                                          "P", "END PROCEDURE", "PROCEDURE P", "END PROCEDURE",
                                          "BEGIN", "Q", "END PROGRAM"}));
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_NE(r.basic.find("\r\n5GOSUB 8:\r\n"), std::string::npos) << r.basic;
}

// A procedure declared FORWARD and never defined: each call is error 14 with its name.
TEST(FixUps, CallOfAProcedureNeverDefinedIsErrorFourteen) {
  TestCompile r = compile_for_test(lines({"PROGRAM X", "PROCEDURE P(A)", "FORWARD", "PROCEDURE Q",
                                          "END PROCEDURE", "BEGIN", "P(1)", "P(2)",
                                          "END PROGRAM"}));
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Errors);
  EXPECT_EQ(r.outcome.error_count, 2);
  EXPECT_EQ(r.report.substr(0, r.report.find("\n\n")),
            " 7 P(1)\n   ^\n" + message(21) + " : P\n 8 P(2)\n   ^\n" + message(21) + " : P");
  EXPECT_EQ(r.basic, "");
}

// Comparisons whose right side begins with a call of a built-in or user function or an
// array element: they compile (no error 14 with a glued name) into the plain comparison.
TEST(Golden, ComparisonWithAFunctionOrArrayOnTheRight) {
  TestCompile r = compile_for_test(lines({"PROGRAM X", "DIM V[3]", "FUNCTION F(X)", "F=X+1",
                                          "END FUNCTION", "BEGIN", "Y=X>INT(X)",
                                          "OK=X<=LEN(\"AB\")", "Y=A>F(1)", "Y=A<V[1]",
                                          "PRIMO=N>1", "END PROGRAM"}));
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  for (const char* line : {"\r\n7Y=X>INT(X)\r\n", "\r\n8OK=X<=LEN(\"AB\")\r\n",
                           "\r\n9Y=A>FNF(1)\r\n", "\r\n10Y=A<V(1)\r\n",
                           "\r\n11PRIMO=N>1\r\n"})
    EXPECT_NE(r.basic.find(line), std::string::npos) << line << "\n" << r.basic;
}

// The interpreter loads lines of at most 255 characters (line number included) and drops
// the rest of the program after a longer one: such a line is error 9 on its statement,
// and no program is written.
// Only "EXIT" and "EXIT ..." are EXIT statements: a statement that merely begins with the
// letters goes on down the dispatch, to the constant check, a procedure call or an
// assignment, as any other statement that no row takes.
TEST(Dispatch, StatementsThatOnlyBeginWithExitGoOnToTheLastRows) {
  const std::string program =
      lines({"PROGRAM P", "DIM EXITA[3]", "PROCEDURE EXITP", "PRINT(1)", "END PROCEDURE", "BEGIN",
             "EXITP", "EXITX=1", "EXITS$=\"E\"", "EXITA[1]=0", "END PROGRAM"});
  const TestCompile r = compile_for_test(program);
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_EQ(r.basic, basic({"0CLEAR ,,2048:ON ERROR GOTO 12", kHeader, "2DIM EXITA(3):GOTO 6",
                            "3:", "4PRINT 1", "5RETURN", "6:", "7GOSUB 4:", "8EXITX=1",
                            "9EXITS$=\"E\"", "10EXITA(1)=0", "11SYSTEM",
                            "12PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 11"}));
  // A constant's name first is error 5; so is an EXIT outside every loop, still taken
  // by the EXIT row.
  const TestCompile bad = compile_for_test(
      lines({"PROGRAM P", "CONST EXITC=1", "BEGIN", "EXITC=2", "EXIT", "END PROGRAM"}));
  EXPECT_EQ(bad.report.substr(0, bad.report.find("\n\n")),
            " 4 EXITC=2\n   ^\n" + message(12) + "\n 5 EXIT\n   ^\n" + message(12));
}

TEST(Capacity, BasicLinesOfAtMost255Characters) {
  auto program = [](int text_length) {  // statement 3 gives the line "3PRINT \"XX...\""
    std::string text = "PRINT(\"" + std::string(text_length - 9, 'X') + "\")";
    return lines({"PROGRAM X", "BEGIN", text, "END PROGRAM"});
  };
  TestCompile fits = compile_for_test(program(255));
  ASSERT_EQ(fits.outcome.kind, CompileOutcome::Written) << fits.report;
  EXPECT_NE(fits.basic.find("\r\n3PRINT \"" + std::string(246, 'X') + "\"\r\n"),
            std::string::npos);
  TestCompile too_long = compile_for_test(program(256));
  EXPECT_EQ(too_long.outcome.kind, CompileOutcome::Errors);
  EXPECT_EQ(too_long.outcome.error_count, 1);
  const std::string statement = "PRINT(\"" + std::string(247, 'X') + "\")";
  EXPECT_EQ(too_long.report.substr(0, too_long.report.find("\n\n")),
            " 3 " + statement + "\n   ^\n" + message(16) +
                " : riga BASIC di 256 caratteri (massimo 255)");
  EXPECT_EQ(too_long.basic, "");
  // A long statement refused for its own fault is not measured as BASIC as well.
  TestCompile refused = compile_for_test(
      lines({"PROGRAM X", "BEGIN", "Y=G(\"" + std::string(260, 'X') + "\")", "END PROGRAM"}));
  EXPECT_EQ(refused.outcome.error_count, 1);
  EXPECT_EQ(refused.report.find("riga BASIC"), std::string::npos) << refused.report;
  // A long line in a procedure that is never called is never written: no error.
  TestCompile unused = compile_for_test(lines({"PROGRAM X", "PROCEDURE P", statement,
                                               "END PROCEDURE", "BEGIN", "END PROGRAM"}));
  EXPECT_EQ(unused.outcome.kind, CompileOutcome::Written) << unused.report;
  // A short statement can give a long line: a call that copies many arrays in and out.
  TestCompile call = compile_for_test(lines(
      {"PROGRAM X", "DIM A[5],B[5],C[5],D[5]", "PROCEDURE P(A[],B[],C[],D[]->A[],B[],C[],D[])",
       "END PROCEDURE", "BEGIN", "P(A[],B[],C[],D[]->A[],B[],C[],D[])", "END PROGRAM"}));
  EXPECT_EQ(call.outcome.kind, CompileOutcome::Errors) << call.report;
  EXPECT_EQ(call.report.rfind(" 6 P(A[],B[],C[],D[]->A[],B[],C[],D[])\n   ^\n" + message(16) +
                                  " : riga BASIC di",
                              0),
            0u)
      << call.report;
}

TEST(Capacity, StatementLimits) {
  auto program = [](int statements) {
    std::string src = "PROGRAM X\nBEGIN\n";
    for (int k = 0; k < statements - 3; ++k) src += "A=1\n";
    return src + "END PROGRAM\n";
  };
  TestCompile ok = compile_for_test(program(2499));
  EXPECT_EQ(ok.outcome.kind, CompileOutcome::Written);
  EXPECT_NE(ok.basic.find("\r\n2500PRINT:PRINT"), std::string::npos);
  // 2500 statements leave no room for the run-time error line.
  TestCompile full = compile_for_test(program(2500));
  EXPECT_EQ(full.outcome.kind, CompileOutcome::Fatal);
  EXPECT_EQ(full.outcome.fatal_number, 9);
  EXPECT_EQ(full.basic, "");
  // No summary announces a program that is not written.
  EXPECT_EQ(full.report.find(message(25)), std::string::npos) << full.report;
  EXPECT_EQ(full.report.find(message(23)), std::string::npos) << full.report;
  EXPECT_EQ(full.screen, "\nErrore di sistema 9 : elaborazione interrotta");
  TestCompile over = compile_for_test(program(2501));
  EXPECT_EQ(over.outcome.kind, CompileOutcome::Fatal);
  EXPECT_EQ(over.outcome.fatal_number, 9);
  EXPECT_EQ(over.screen, "Errore di sistema 9 : elaborazione interrotta");
  EXPECT_EQ(over.report, "");
}

// The same fault a second time in a later compile: nothing crosses from one to the next.
TEST(Lifetime, SecondCompileStartsEmpty) {
  TestCompile first = compile_for_test(lines({"PROGRAM X", "CONST A=1", "BEGIN", "END PROGRAM"}));
  ASSERT_EQ(first.outcome.kind, CompileOutcome::Written);
  TestCompile second = compile_for_test(lines({"PROGRAM X", "BEGIN", "A=2", "END PROGRAM"}));
  EXPECT_EQ(second.outcome.kind, CompileOutcome::Written) << second.report;
}

// Hosts that poll Esc, count the progress lines, and the table failures. The folder and
// its data folder are in memory.
class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    memory_ = std::make_unique<platform::MemoryFileSystem>();
    memory_->make_folder(dir_ / "data");
    for (const char* f : {"davo.msg", "key.dat", "tavcomp.dat"})
      memory_->put(dir_ / "data" / f, platform::disk_file_system().read(
                                          testing::data_folder() / f, platform::kMaxDataFile));
  }
  void write(const std::string& name, const std::string& text) { memory_->put(dir_ / name, text); }
  bool exists(const std::string& name) const {
    return memory_->stat(dir_ / name).kind != platform::FileKind::None;
  }
  void remove_file(const std::string& name) { memory_->remove(dir_ / name); }
  CompileOutcome compile(CompileHost& host) {
    platform::Files files(*memory_, dir_, dir_ / "data");
    CompileRequest request;
    request.files = &files;
    request.source_name = "P.r";
    request.messages = read_messages(files);
    request.host = &host;
    return run_compile(request);
  }
  const std::filesystem::path dir_ = "/davo-memory/driver";
  std::unique_ptr<platform::MemoryFileSystem> memory_;
};

class EscHost : public testing::RecordingHost {
 public:
  void progress(const std::string& text) override { progress_lines.push_back(text); }
  bool escape_pressed() override { return ++polls == 2; }
  int polls = 0;
  std::vector<std::string> progress_lines;
};

TEST_F(Folder, EscAbandonsWithoutOutputAndProgressNamesTheStatement) {
  write("P.r", lines({"PROGRAM X", "BEGIN", "END PROGRAM"}));
  EscHost host;
  CompileOutcome out = compile(host);
  EXPECT_EQ(out.kind, CompileOutcome::Abandoned);
  EXPECT_EQ(host.progress_lines, (std::vector<std::string>{"Compilazione del sorgente P.r : istr. 1"}));
  EXPECT_FALSE(exists("P.BAS"));
  EXPECT_FALSE(exists("temp.tmp"));
}

TEST_F(Folder, MissingTableIsMessageFourBeforeAnySourceIsRead) {
  for (const char* table : {"key.dat", "tavcomp.dat"}) {
    SetUp();
    remove_file(std::string("data/") + table);
    testing::RecordingHost host;
    CompileOutcome out = compile(host);  // P.r does not even exist
    EXPECT_EQ(out.kind, CompileOutcome::Fatal) << table;
    EXPECT_EQ(host.screen, message(4) + "\n") << table;
    EXPECT_FALSE(exists("temp.tmp")) << table;
  }
}

// The caller's tables (compil loads them before the source is chosen) are not read again:
// the compile runs in a folder that has none.
TEST_F(Folder, TablesGivenByTheCallerAreNotReadAgain) {
  Language language;
  {
    platform::Files files(*memory_, dir_, dir_ / "data");
    load_tables(language, files);
  }
  remove_file("data/key.dat");
  remove_file("data/tavcomp.dat");
  write("P.r", lines({"PROGRAM X", "BEGIN", "PRINT(1)", "END PROGRAM"}));
  platform::Files files(*memory_, dir_, dir_ / "data");
  testing::RecordingHost host;
  CompileRequest request;
  request.files = &files;
  request.source_name = "P.r";
  request.messages = read_messages(files);
  request.host = &host;
  request.language = &language;
  EXPECT_EQ(run_compile(request).kind, CompileOutcome::Written) << host.screen;
  EXPECT_TRUE(exists("P.BAS"));
  request.language = nullptr;
  testing::RecordingHost again;
  request.host = &again;
  EXPECT_EQ(run_compile(request).kind, CompileOutcome::Fatal);
  EXPECT_EQ(again.screen, message(4) + "\n");
}

TEST_F(Folder, ShortTablesAreMessageFour) {
  write("key.dat", "END\nBEGIN\n");
  write("P.r", lines({"PROGRAM X", "BEGIN", "END PROGRAM"}));
  testing::RecordingHost host;
  EXPECT_EQ(compile(host).kind, CompileOutcome::Fatal);
  EXPECT_EQ(host.screen, message(4) + "\n");
  remove_file("key.dat");
  write("tavcomp.dat", "0,0,0\n");
  testing::RecordingHost again;
  EXPECT_EQ(compile(again).kind, CompileOutcome::Fatal);
  EXPECT_EQ(again.screen, message(4) + "\n");
}

TEST_F(Folder, MissingSourceIsMessageFiveAndTempStays) {
  testing::RecordingHost host;
  CompileOutcome out = compile(host);
  EXPECT_EQ(out.kind, CompileOutcome::Fatal);
  EXPECT_EQ(host.screen, "Il file P.r non si pu\x95 aprire\n");
  EXPECT_TRUE(exists("temp.tmp"));
}

TEST_F(Folder, TempIsDeletedAfterACompileThatLoaded) {
  write("P.r", lines({"PROGRAM X", "BEGIN", "A=b", "END PROGRAM"}));
  testing::RecordingHost host;
  EXPECT_EQ(compile(host).kind, CompileOutcome::Errors);
  EXPECT_FALSE(exists("temp.tmp"));
  EXPECT_FALSE(exists("P.BAS"));
}

TEST(OutputName, DropsTheLastTwoCharacters) {
  EXPECT_EQ(output_name("DEMO.r"), "DEMO.BAS");
  EXPECT_EQ(output_name("a.r"), "a.BAS");
  EXPECT_EQ(output_name(""), ".BAS");
}


// Bad input: the compiler ends with an error or a fatal message, never a crash or a hang,
// and writes no program.
TEST(BadInput, TenMegabyteSourceOverflowsTheSourceArray) {
  std::string src = "PROGRAM X\nBEGIN\n";
  while (src.size() < 10'000'000) src += "A=1 B=2 C=3 D=4 E=5 F=6 G=7 H=8\n";
  TestCompile r = compile_for_test(src + "END PROGRAM\n");
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Fatal);
  EXPECT_EQ(r.outcome.fatal_number, 9);
  EXPECT_EQ(r.basic, "");
}

TEST(BadInput, LineOfAHundredThousandCharacters) {
  for (char c : {'A', 'a', '(', '"'}) {
    // "AAA..." has no "=", the others are bad characters, an open bracket or string.
    TestCompile r = compile_for_test("PROGRAM X\nBEGIN\n" + std::string(c == 'A' ? "" : "X=") +
                                     std::string(100'000, c) + "\nEND PROGRAM\n");
    EXPECT_NE(r.outcome.kind, CompileOutcome::Written) << c;
    EXPECT_EQ(r.basic, "") << c;
    // At most kReportsPerStatement reports of the long statement are printed.
    EXPECT_LT(r.report.size(), (kReportsPerStatement + 2) * 100'100u) << c;
  }
}

TEST(BadInput, BinaryJunk) {
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 20; ++round) {
    std::string junk;
    for (int k = 0; k < 20'000; ++k) junk += static_cast<char>(next() >> 24);
    TestCompile bare = compile_for_test(junk);
    EXPECT_EQ(bare.basic, "");
    TestCompile framed = compile_for_test("PROGRAM X\nBEGIN\n" + junk + "\nEND PROGRAM\n");
    EXPECT_EQ(framed.basic, "");
  }
}

}  // namespace
}  // namespace compiler

namespace compiler {
namespace {

// A file that includes itself several times multiplies at every level (5^8 copies): the
// loader splits each line as it comes, so the statement limit stops it at once.
TEST(BadInput, IncludeBombStopsAtTheStatementLimit) {
  std::string bomb;
  for (int k = 0; k < 5; ++k) bomb += "A=1\n!$INCLUDE=\"B.INC\"\n";
  TestCompile r = compile_for_test(lines({"PROGRAM X", "!$INCLUDE=\"B.INC\"", "BEGIN",
                                          "END PROGRAM"}),
                                   {{"B.INC", bomb}});
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Fatal);
  EXPECT_EQ(r.outcome.fatal_number, 9);
  EXPECT_EQ(r.basic, "");
}

}  // namespace
}  // namespace compiler

namespace compiler {
namespace {

// A compile with errors leaves the program of the last good compile as it was, dated before
// its source, so that a run asks first; a good compile writes it newer than the source.
TEST(FolderOnDisk, ACompileWithErrorsDatesTheOldProgramBeforeItsSource) {
  namespace fs = std::filesystem;
  // File times are the disk's: the test runs in a folder of the real disk.
  const auto folder = testsupport::TestFolder::on_disk("davo-driver-");
  const fs::path dir_ = folder->path();
  auto write = [&](const std::string& name, const std::string& text) { folder->write(name, text); };
  auto compile = [&](CompileHost& host) {
    platform::Files files(folder->file_system(), dir_, testing::data_folder());
    CompileRequest request;
    request.files = &files;
    request.source_name = "P.r";
    request.messages = read_messages(files);
    request.host = &host;
    return run_compile(request);
  };
  write("P.r", lines({"PROGRAM X", "BEGIN", "END PROGRAM"}));
  testing::RecordingHost good;
  ASSERT_EQ(compile(good).kind, CompileOutcome::Written);
  const std::string program = [&] {
    std::ifstream in(dir_ / "P.BAS", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_GT(fs::last_write_time(dir_ / "P.BAS"), fs::last_write_time(dir_ / "P.r"));
  // The compiled program made to look newer than anything, then a broken source.
  fs::last_write_time(dir_ / "P.BAS", fs::file_time_type::clock::now() + std::chrono::hours(1));
  write("P.r", lines({"PROGRAM X", "BEGIN", "X=", "END PROGRAM"}));
  testing::RecordingHost bad;
  ASSERT_EQ(compile(bad).kind, CompileOutcome::Errors);
  EXPECT_LT(fs::last_write_time(dir_ / "P.BAS"), fs::last_write_time(dir_ / "P.r"));
  std::ifstream in(dir_ / "P.BAS", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), program);
  // Without an old program nothing appears.
  fs::remove(dir_ / "P.BAS");
  ASSERT_EQ(compile(bad).kind, CompileOutcome::Errors);
  EXPECT_FALSE(fs::exists(dir_ / "P.BAS"));
}

}  // namespace
}  // namespace compiler
