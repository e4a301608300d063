// Golden tests of CONST and DIM: the exact BASIC lines, the bounds the array table records
// (seen through whole-array copies, which print them), and the errors with their carets.
#include "compiler/declarations.h"

#include <gtest/gtest.h>

#include "testsupport/compiler/translation_test_support.h"

namespace compiler {
namespace {

using testing::bas;
using testing::error_report;
using testing::errors_of;
using testing::expected_reports;
using testing::Golden;
using testing::kProgramHeader;
using testing::lines;
using testing::Report;

const std::string H = kProgramHeader;

class DeclarationGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(DeclarationGolden, WritesExactBasic) {
  const Golden& g = GetParam();
  const TestCompile r = compile_for_test(lines(g.source));
  EXPECT_EQ(errors_of(r), "");
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_EQ(r.basic, bas(g.n, g.basic));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DeclarationGolden,
    ::testing::Values(
        Golden{"ConstList",
               {"PROGRAM C", "CONST N=10,M=20", "BEGIN", "END PROGRAM"}, 4,
               {"1" + H, "2:N=10::M=20:", "3:", "4SYSTEM"}},
        // A negative value is accepted last in the list: its value token is the sign alone.
        Golden{"ConstNegativeLast",
               {"PROGRAM C", "CONST B=2,A=-5", "BEGIN", "END PROGRAM"}, 4,
               {"1" + H, "2:B=2::A=-5:", "3:", "4SYSTEM"}},
        // String constants need quotes; a word value assigns another variable.
        Golden{"ConstStringsAndWords",
               {"PROGRAM C", "CONST S$=\"CIAO, MONDO\",S=HELLO", "BEGIN", "END PROGRAM"}, 4,
               {"1" + H, "2:S$=\"CIAO, MONDO\"::S=HELLO:", "3:", "4SYSTEM"}},
        // Values pass through the statement checks: based literals and named constants.
        Golden{"ConstConvertedValues",
               {"PROGRAM C", "CONST H=$FF,B=%101,T=TRUE", "BEGIN", "END PROGRAM"}, 4,
               {"1" + H, "2:H=255::B=5::T=-1:", "3:", "4SYSTEM"}},
        Golden{"DimList",
               {"PROGRAM D", "CONST N=4", "DIM A[10],M%[N,3],N$[2]", "BEGIN", "END PROGRAM"}, 5,
               {"1" + H, "2:N=4:", "3DIM A(10),M%(N,3),N$(2)", "4:", "5SYSTEM"}},
        // The last declaration before the procedures receives the jump over them.
        Golden{"DimBeforeProcedures",
               {"PROGRAM D", "DIM V[3]", "PROCEDURE P", "V[0]=1", "END PROCEDURE", "BEGIN", "P",
                "END PROGRAM"},
               8,
               {"1" + H, "2DIM V(3):GOTO 6", "3:", "4V(0)=1", "5RETURN", "6:", "7GOSUB 4:",
                "8SYSTEM"}},
        Golden{"ConstBeforeProcedures",
               {"PROGRAM D", "CONST K=2", "PROCEDURE P", "X=K", "END PROCEDURE", "BEGIN", "P",
                "END PROGRAM"},
               8,
               {"1" + H, "2:K=2::GOTO 6", "3:", "4X=K", "5RETURN", "6:", "7GOSUB 4:",
                "8SYSTEM"}},
        // The table keeps each bound resolved from its constant (the copy loops show them),
        // while the DIM line keeps the name; a later constant of the same name wins.
        Golden{"BoundsResolvedFromConstants",
               {"PROGRAM D", "CONST A=5,N=4", "CONST N=6", "DIM V[A],W[5],M%[N,3],Q%[7,3]",
                "BEGIN", "W[]=V[]", "Q%[]=M%[]", "END PROGRAM"},
               8,
               {"1" + H, "2:A=5::N=4:", "3:N=6:", "4DIM V(A),W(5),M%(N,3),Q%(7,3)", "5:",
                "6FOR ZQ=0 TO 5:W(ZQ)=V(ZQ):NEXT",
                "7FOR ZQ=0 TO 6:FOR ZR=0 TO 3:Q%(ZQ,ZR)=M%(ZQ,ZR):NEXT:NEXT", "8SYSTEM"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
  const char* name;
  std::vector<std::string> declarations;  // between PROGRAM and BEGIN
  std::vector<Report> reports;            // statement numbers count PROGRAM as 1
};

class DeclarationErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DeclarationErrors, ReportsExactly) {
  const ErrorCase& c = GetParam();
  std::vector<std::string> src = {"PROGRAM D"};
  src.insert(src.end(), c.declarations.begin(), c.declarations.end());
  // A last good declaration sets the main body whatever the faulty ones did.
  src.insert(src.end(), {"CONST ZZ=0", "BEGIN", "END PROGRAM"});
  const TestCompile r = compile_for_test(lines(src));
  const std::string expected = expected_reports(c.reports);
  EXPECT_EQ(errors_of(r), expected);
  EXPECT_EQ(r.basic, "");
}

INSTANTIATE_TEST_SUITE_P(
    Statements, DeclarationErrors,
    ::testing::Values(
        // The fourth token of each definition is taken as its name.
        ErrorCase{"ConstNegativeFirst", {"CONST A=-5,B=2"}, {{2, "CONST A=-5,B=2", 5}}},
        ErrorCase{"ConstStringWithoutQuotes", {"CONST S$=HELLO"}, {{2, "CONST S$=HELLO", 5}}},
        ErrorCase{"ConstBadName", {"CONST 1A=2"}, {{2, "CONST 1A=2", 5}}},
        ErrorCase{"ConstSubscripted", {"CONST A(1)=2"}, {{2, "CONST A(1)=2", 5}}},
        // A definition without "=" and a value would be a BASIC syntax error when run.
        ErrorCase{"ConstWithoutValue", {"CONST A"}, {{2, "CONST A", 5}}},
        ErrorCase{"ConstLastWithoutValue", {"CONST A=1,B"}, {{2, "CONST A=1,B", 5}}},
        // DIM reports at the position its scan reached.
        ErrorCase{"DimNegativeBound", {"DIM V[-1]"}, {{2, "DIM V[-1]", 1, 7}}},
        ErrorCase{"DimPointInBound", {"DIM V[1.5]"}, {{2, "DIM V[1.5]", 1, 8}}},
        ErrorCase{"DimLeadingZero", {"DIM V[05]"}, {{2, "DIM V[05]", 1, 9}}},
        ErrorCase{"DimExponent", {"DIM V[1E2]"}, {{2, "DIM V[1E2]", 1, 10}}},
        ErrorCase{"DimTwice", {"DIM A[3],A[4]"}, {{2, "DIM A[3],A[4]", 1, 11}}},
        ErrorCase{"DimTwiceAcrossStatements", {"DIM A[3]", "DIM B[2],A[4]"},
                  {{3, "DIM B[2],A[4]", 1, 11}}},
        ErrorCase{"DimConstantDefinedLater", {"DIM V[A]", "CONST A=5"},
                  {{2, "DIM V[A]", 1, 8}}},
        ErrorCase{"DimMissingBracket", {"DIM A"}, {{2, "DIM A", 1, 6}}},
        ErrorCase{"DimEmptyBounds", {"DIM A[]"}, {{2, "DIM A[]", 1, 7}}},
        ErrorCase{"DimNameNotALetter", {"DIM 1A[3]"}, {{2, "DIM 1A[3]", 1, 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A faulty declaration right before BEGIN or the procedures still ends the declarations:
// its own report is the only one, the main body and the procedures are compiled as usual.
TEST(DeclarationLayout, FaultyLastDeclarationIsOneReport) {
  struct Case {
    std::vector<std::string> source;
    std::string report;
  } cases[] = {
      {{"PROGRAM D", "DIM V[-1]", "BEGIN", "PRINT(1)", "END PROGRAM"},
       error_report(2, "DIM V[-1]", 1, 7)},
      {{"PROGRAM D", "CONST A", "PROCEDURE P", "X=1", "END PROCEDURE", "BEGIN", "P",
        "END PROGRAM"},
       error_report(2, "CONST A", 5)},
      {{"PROGRAM D", "CONST S$=HELLO", "EXCEPTION", "E=ERR", "END EXCEPTION", "BEGIN",
        "END PROGRAM"},
       error_report(2, "CONST S$=HELLO", 5)},
      {{"PROGRAM D", "DIM A[3],A[4]", "PROCEDURE P", "A[1]=1", "END PROCEDURE", "BEGIN", "P",
        "END PROGRAM"},
       error_report(2, "DIM A[3],A[4]", 1, 11)},
  };
  for (const Case& c : cases) {
    const TestCompile r = compile_for_test(lines(c.source));
    EXPECT_EQ(r.outcome.kind, CompileOutcome::Errors) << c.source[1];
    EXPECT_EQ(errors_of(r), c.report) << c.source[1];
    EXPECT_EQ(r.outcome.error_count, 1) << c.source[1];
    EXPECT_EQ(r.basic, "");
  }
}

// The array table holds 50 arrays: the 51st is error 3 and the compile goes on.
TEST(DeclarationLimits, FiftyFirstArrayIsError3) {
  std::vector<std::string> src = {"PROGRAM D"};
  for (int k = 1; k <= 51; ++k) src.push_back("DIM A" + std::to_string(k) + "[2]");
  src.insert(src.end(), {"CONST Z=1", "BEGIN", "END PROGRAM"});
  const TestCompile r = compile_for_test(lines(src));
  EXPECT_EQ(errors_of(r), error_report(52, "DIM A51[2]", 3));
}

// The constant table has no check of its own: the 51st constant ends the compile (9).
TEST(DeclarationLimits, FiftyFirstConstantIsFatal) {
  std::vector<std::string> src = {"PROGRAM D"};
  for (int k = 1; k <= 50; ++k) src.push_back("CONST C" + std::to_string(k) + "=1");
  src.insert(src.end(), {"BEGIN", "END PROGRAM"});
  EXPECT_EQ(compile_for_test(lines(src)).outcome.kind, CompileOutcome::Written);

  src.insert(src.begin() + 1, "CONST C0=1");
  const TestCompile r = compile_for_test(lines(src));
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Fatal);
  EXPECT_EQ(r.outcome.fatal_number, 9);
  EXPECT_EQ(r.basic, "");
}

}  // namespace
}  // namespace compiler
