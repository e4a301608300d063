// Golden tests of the program structure: PROGRAM, FUNCTION, PROCEDURE with FORWARD, the
// EXCEPTION block, BEGIN and END PROGRAM, compiled as whole programs and compared with the
// exact BASIC file; then their compile errors with the exact reports.
#include "compiler/structure.h"

#include <gtest/gtest.h>

#include "testsupport/compiler/control_test_fixture.h"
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

class StructureGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(StructureGolden, WritesExactBasic) {
  const Golden& g = GetParam();
  const TestCompile r = compile_for_test(lines(g.source));
  EXPECT_EQ(errors_of(r), "");
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_EQ(r.basic, bas(g.n, g.basic));
}

const std::string H = kProgramHeader;

INSTANTIATE_TEST_SUITE_P(
    Programs, StructureGolden,
    ::testing::Values(
        // The smallest program: no procedure, so no jump over them.
        Golden{"Minimal", {"PROGRAM X", "BEGIN", "END PROGRAM"}, 3,
               {"1" + H, "2:", "3SYSTEM"}},
        // One-line functions become DEF FN; the body may use the preset and earlier functions.
        Golden{"Functions",
               {"PROGRAM F", "FUNCTION CUBO(X)", "CUBO=X*X*X", "END FUNCTION",
                "FUNCTION DOPPIO$(A$)", "DOPPIO$=A$+A$", "END FUNCTION", "FUNCTION SOMMA(A,B)",
                "SOMMA=CUBO(A)+FRC(B)", "END FUNCTION", "BEGIN", "Y=SOMMA(2,0.5)+CUBO(Y)",
                "END PROGRAM"},
               13,
               {"1" + H, "2:", "3DEF FNCUBO(X)=X*X*X", "4:", "5:", "6DEF FNDOPPIO$(A$)=A$+A$",
                "7:", "8:", "9DEF FNSOMMA(A,B)=FNCUBO(A)+FNFRC(B)", "10:", "11:",
                "12Y=FNSOMMA(2,0.5)+FNCUBO(Y)", "13SYSTEM"}},
        // A function as the last declaration before the procedures takes the jump over them.
        Golden{"FunctionBeforeProcedure",
               {"PROGRAM F", "FUNCTION F(X)", "F=X+1", "END FUNCTION", "PROCEDURE P",
                "Y=F(Y)", "END PROCEDURE", "BEGIN", "P", "END PROGRAM"},
               10,
               {"1" + H, "2:", "3DEF FNF(X)=X+1", "4::GOTO 8", "5:", "6Y=FNF(Y)", "7RETURN",
                "8:", "9GOSUB 6:", "10SYSTEM"}},
        // A procedure without a parameter list is called by its bare name.
        Golden{"ProcedureWithoutParameters",
               {"PROGRAM P", "PROCEDURE SALUTA", "X=1", "END PROCEDURE", "BEGIN", "SALUTA",
                "END PROGRAM"},
               7, {"1" + H + ":GOTO 5", "2:", "3X=1", "4RETURN", "5:", "6GOSUB 3:", "7SYSTEM"}},
        // A procedure that is never called is left out of the file.
        Golden{"UncalledProcedureLeftOut",
               {"PROGRAM P", "PROCEDURE MAI(A->B)", "B=A", "END PROCEDURE", "BEGIN", "X=1",
                "END PROGRAM"},
               7, {"1" + H + ":GOTO 5", "5:", "6X=1", "7SYSTEM"}},
        // Only outputs; then a declaration (CONST) takes the jump over the procedures.
        Golden{"OutputsOnly",
               {"PROGRAM P", "CONST K=7", "PROCEDURE LEGGI(->R)", "R=K", "END PROCEDURE",
                "BEGIN", "LEGGI(->Z)", "END PROGRAM"},
               8,
               {"1" + H, "2:K=7::GOTO 6", "3:", "4R=K", "5RETURN", "6:", "7GOSUB 4:Z=R:",
                "8SYSTEM"}},
        // FORWARD: the header and FORWARD become ":"; the call before the body is completed
        // at the end with the line after the definition's header.
        Golden{"Forward",
               {"PROGRAM F", "PROCEDURE B(X->Y)", "FORWARD", "PROCEDURE A(X->Y)", "B(X->Y)",
                "END PROCEDURE", "PROCEDURE B", "Y=X*2", "END PROCEDURE", "BEGIN", "A(3->Z)",
                "END PROGRAM"},
               12,
               {"1" + H + ":GOTO 10", "2:", "3:", "4:", "5X=X:GOSUB 8:Y=Y:", "6RETURN", "7:",
                "8Y=X*2", "9RETURN", "10:", "11X=3:GOSUB 5:Z=Y:", "12SYSTEM"}},
        // The definition may repeat the parameter list of its FORWARD declaration; the
        // declaration's list stays in force.
        Golden{"ForwardDefinitionRepeatsList",
               {"PROGRAM F", "PROCEDURE DOPPIO(X->Y)", "FORWARD", "PROCEDURE DOPPIO(X->Y)",
                "Y=2*X", "END PROCEDURE", "BEGIN", "DOPPIO(4->Z)", "END PROGRAM"},
               9,
               {"1" + H + ":GOTO 7", "2:", "3:", "4:", "5Y=2*X", "6RETURN", "7:",
                "8X=4:GOSUB 5:Z=Y:", "9SYSTEM"}},
        Golden{"ForwardDefinitionRepeatsFunctionParameter",
               {"PROGRAM F", "PROCEDURE T(F(X)->B)", "FORWARD", "PROCEDURE T(F(X)->B)",
                "B=F(2)", "END PROCEDURE", "BEGIN", "T(X*3->R)", "END PROGRAM"},
               9,
               {"1" + H + ":GOTO 7", "2:", "3:", "4:", "5B=FNF(2)", "6RETURN", "7:",
                "8DEF FNF(X)=X*3:GOSUB 5:R=B:", "9SYSTEM"}},
        // A declaration without a list and a definition with an empty one: the same lists.
        Golden{"ForwardWithoutListDefinedWithEmptyList",
               {"PROGRAM F", "PROCEDURE P", "FORWARD", "PROCEDURE P()", "X=1", "END PROCEDURE",
                "BEGIN", "P", "END PROGRAM"},
               9,
               {"1" + H + ":GOTO 7", "2:", "3:", "4:", "5X=1", "6RETURN", "7:", "8GOSUB 5:",
                "9SYSTEM"}},
        // Declared FORWARD, never defined and never called: nothing refers to it.
        Golden{"ForwardNeverDefinedNorCalled",
               {"PROGRAM F", "PROCEDURE P(X)", "FORWARD", "BEGIN", "END PROGRAM"}, 5,
               {"1" + H + ":GOTO 4", "2:", "3:", "4:", "5SYSTEM"}},
        // EXCEPTION before the procedures: the main BEGIN routes errors to its first line.
        Golden{"Exception",
               {"PROGRAM E", "EXCEPTION", "E=ERR", "END EXCEPTION", "BEGIN", "X=1/0",
                "END PROGRAM"},
               7,
               {"1" + H + ":GOTO 5", "2:", "3E=ERR", "4RESUME NEXT", "5ON ERROR GOTO 3",
                "6X=1/0", "7SYSTEM"}},
        // EXCEPTION between two procedures and after the last one.
        Golden{"ExceptionBetweenProcedures",
               {"PROGRAM E", "PROCEDURE A", "X=1", "END PROCEDURE", "EXCEPTION", "E=ERR",
                "END EXCEPTION", "PROCEDURE B", "X=2", "END PROCEDURE", "BEGIN", "A", "B",
                "END PROGRAM"},
               14,
               {"1" + H + ":GOTO 11", "2:", "3X=1", "4RETURN", "5:", "6E=ERR", "7RESUME NEXT",
                "8:", "9X=2", "10RETURN", "11ON ERROR GOTO 6", "12GOSUB 3:", "13GOSUB 9:",
                "14SYSTEM"}},
        // Function parameters: the header's F( becomes a function of the body, and each call
        // binds it with DEF before the GOSUB.
        Golden{"FunctionParameter",
               {"PROGRAM T", "FUNCTION G(X)", "G=X*X", "END FUNCTION", "CONST K=1", "DIM V[3]",
                "PROCEDURE TABULA(F(X),A->B)", "B=F(A)+K", "END PROCEDURE", "BEGIN",
                "TABULA(G(X),0->R)", "END PROGRAM"},
               12,
               {"1" + H, "2:", "3DEF FNG(X)=X*X", "4:", "5:K=1:", "6DIM V(3):GOTO 10", "7:",
                "8B=FNF(A)+K", "9RETURN", "10:", "11DEF FNF(X)=FNG(X):A=0:GOSUB 8:R=B:",
                "12SYSTEM"}},
        // The worked example of a procedure with a WHILE loop.
        Golden{"WorkedExample",
               {"PROGRAM DEMO", "PROCEDURE TOTALE(N->S)", "S=0", "I=1", "WHILE I<=N", "S=S+I",
                "I=I+1", "END WHILE", "END PROCEDURE", "BEGIN", "TOTALE(10->T)", "PRINT(T)",
                "END PROGRAM"},
               13,
               {"1" + H + ":GOTO 10", "2:", "3S=0", "4I=1", "5IF NOT (I<=N) GOTO 9", "6S=S+I",
                "7I=I+1", "8GOTO 5", "9RETURN", "10:", "11N=10:GOSUB 3:T=S:", "12PRINT T",
                "13SYSTEM"}},
        // The DEMO.r program of the output assembly: a call inside a FOR loop.
        Golden{"Demo",
               {"PROGRAM DEMO", "PROCEDURE TWICE(X->Y)", "Y=2*X", "END PROCEDURE", "BEGIN",
                "FOR I=1 TO 3", "TWICE(I->Z)", "PRINT(Z)", "END FOR", "END PROGRAM"},
               10,
               {"1" + H + ":GOTO 5", "2:", "3Y=2*X", "4RETURN", "5:", "6I=1",
                "7X=I:GOSUB 3:Z=Y:", "8PRINT Z",
                "9I=I+1:IF (I<=3 AND 1>=0) OR (I>=3 AND 1<0) GOTO 7", "10SYSTEM"}}),
    [](const auto& info) { return std::string(info.param.name); });


// The preset ASN and ACS of the header line, run in the interpreter over their whole range:
// at -1 and 1 as well, where ATN(X/SQR(1-X*X)) stopped the program with error 11.
TEST(ProgramHeaderRun, ArcSineAndArcCosineFromMinusOneToOne) {
  if (!loop_testing::interpreter_available()) GTEST_SKIP() << "pcbasic is not installed";
  EXPECT_EQ(loop_testing::compile_and_run(lines(
                {"PROGRAM ARCHI", "BEGIN", "FOR X=(-1,-.5,0,.5,1) DO",
                 "USING(\"##.# ####.### ####.###\";X;ASN(X)*180/\xE3;ACS(X)*180/\xE3)",
                 "END FOR", "PRINT(ASN(1)*2;ACS(-1);ACS(1))", "END PROGRAM"})),
            "-1.0  -90.000  180.000\n"
            "-0.5  -30.000  120.000\n"
            " 0.0    0.000   90.000\n"
            " 0.5   30.000   60.000\n"
            " 1.0   90.000    0.000\n"
            " 3.141593  3.141593  0 \n");
}

// A FORWARD definition that repeats the declared list, and one that leaves it out, run
// with the values of the call: the body sees the parameters the call sets.
TEST(ForwardRun, DefinitionsWithTheDeclaredListOrNoneRunWithTheCallsValues) {
  if (!loop_testing::interpreter_available()) GTEST_SKIP() << "pcbasic is not installed";
  EXPECT_EQ(loop_testing::compile_and_run(lines(
                {"PROGRAM F", "PROCEDURE P(A->B)", "FORWARD", "PROCEDURE Q(A->B)", "FORWARD",
                 "PROCEDURE P(A->B)", "B=A*2", "END PROCEDURE", "PROCEDURE Q", "B=A+1",
                 "END PROCEDURE", "BEGIN", "P(3->Z)", "Q(Z->W)", "PRINT(Z;W)", "END PROGRAM"})),
            " 6  7 \n");
}

// --- compile errors ---------------------------------------------------------------------

struct ErrorCase {
  const char* name;
  std::vector<std::string> source;
  std::vector<Report> reports;
};

class StructureErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(StructureErrors, ReportsExactly) {
  const ErrorCase& c = GetParam();
  const TestCompile r = compile_for_test(lines(c.source));
  const std::string expected = expected_reports(c.reports);
  EXPECT_EQ(errors_of(r), expected);
  EXPECT_NE(r.outcome.kind, CompileOutcome::Written);
  EXPECT_EQ(r.basic, "");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StructureErrors,
    ::testing::Values(
        // Fatal layout errors stop the walk: nothing after them is reported.
        ErrorCase{"SecondProgram",
                  {"PROGRAM A", "PROGRAM B", "X=1", "BEGIN", "END PROGRAM"},
                  {{2, "PROGRAM B", 2}}},
        ErrorCase{"EndProgramNotLast",
                  {"PROGRAM A", "BEGIN", "END PROGRAM", "X=1"}, {{3, "END PROGRAM", 2}}},
        ErrorCase{"EndProcedureFollowedByStatement",
                  {"PROGRAM A", "PROCEDURE P", "END PROCEDURE", "X=1", "BEGIN", "END PROGRAM"},
                  {{3, "END PROCEDURE", 2}}},
        ErrorCase{"EndExceptionFollowedByStatement",
                  {"PROGRAM A", "EXCEPTION", "END EXCEPTION", "X=1", "BEGIN", "END PROGRAM"},
                  {{3, "END EXCEPTION", 2}}},
        // A faulty FUNCTION header leaves its body and END FUNCTION in the declarations,
        // where they are no declarations.
        ErrorCase{"FunctionWithoutParenthesis",
                  {"PROGRAM A", "FUNCTION F", "F=1", "END FUNCTION", "CONST Z=1", "BEGIN",
                   "END PROGRAM"},
                  {{2, "FUNCTION F", 3}, {3, "F=1", 5}, {4, "END FUNCTION", 5}}},
        ErrorCase{"FunctionBadName",
                  {"PROGRAM A", "FUNCTION F#X(A)", "F=1", "END FUNCTION", "CONST Z=1", "BEGIN",
                   "END PROGRAM"},
                  {{2, "FUNCTION F#X(A)", 1, 10}, {3, "F=1", 5}, {4, "END FUNCTION", 5}}},
        ErrorCase{"FunctionBadParameter",
                  {"PROGRAM A", "FUNCTION F(X,Y+1)", "F=X", "END FUNCTION", "CONST Z=1",
                   "BEGIN", "END PROGRAM"},
                  {{2, "FUNCTION F(X,Y+1)", 1, 10}, {3, "F=X", 5}, {4, "END FUNCTION", 5}}},
        ErrorCase{"FunctionBodyOfAnotherName",
                  {"PROGRAM A", "FUNCTION F(X)", "G=X", "END FUNCTION", "CONST Z=1", "BEGIN",
                   "END PROGRAM"},
                  {{3, "G=X", 1}, {4, "END FUNCTION", 5}}},
        ErrorCase{"FunctionBodyUndeclared",
                  {"PROGRAM A", "FUNCTION F(X)", "F=H(X)", "END FUNCTION", "CONST Z=1", "BEGIN",
                   "END PROGRAM"},
                  {{3, "F=H(X)", 14, 1, " : H("}, {4, "END FUNCTION", 5}}},
        ErrorCase{"FunctionWithoutEnd",
                  {"PROGRAM A", "FUNCTION F(X)", "F=X", "CONST Z=1", "CONST Y=2", "BEGIN",
                   "END PROGRAM"},
                  {{4, "CONST Z=1", 5}}},
        // The statement found instead of END FUNCTION is still compiled: a BEGIN there
        // opens the main body, a PROCEDURE the procedure part, and nothing else is reported.
        ErrorCase{"FunctionWithoutEndBeforeBegin",
                  {"PROGRAM A", "FUNCTION F(X)", "F=X", "BEGIN", "PRINT(F(1))", "END PROGRAM"},
                  {{4, "BEGIN", 5}}},
        ErrorCase{"FunctionWithoutEndBeforeProcedure",
                  {"PROGRAM A", "FUNCTION F(X)", "F=X", "PROCEDURE P", "Y=F(2)",
                   "END PROCEDURE", "BEGIN", "P", "END PROGRAM"},
                  {{4, "PROCEDURE P", 5}}},
        ErrorCase{"FunctionWithoutEndBeforeFunction",
                  {"PROGRAM A", "FUNCTION F(X)", "F=X", "FUNCTION G(X)", "G=F(X)",
                   "END FUNCTION", "BEGIN", "END PROGRAM"},
                  {{4, "FUNCTION G(X)", 5}}},
        ErrorCase{"ProcedureNameWithSuffix",
                  {"PROGRAM A", "PROCEDURE P$", "X=1", "PROCEDURE Q", "END PROCEDURE", "BEGIN",
                   "END PROGRAM"},
                  {{2, "PROCEDURE P$", 1, 10}}},
        ErrorCase{"ProcedureInsideProcedure",
                  {"PROGRAM A", "PROCEDURE P", "PROCEDURE Q", "END PROCEDURE", "BEGIN",
                   "END PROGRAM"},
                  {{3, "PROCEDURE Q", 9}}},
        ErrorCase{"FunctionAsOutput",
                  {"PROGRAM A", "PROCEDURE P(A->F(X))", "END PROCEDURE", "BEGIN", "END PROGRAM"},
                  {{2, "PROCEDURE P(A->F(X))", 5}}},
        ErrorCase{"ConstantAsParameter",
                  {"PROGRAM A", "CONST N=1", "PROCEDURE P(A,N->B)", "END PROCEDURE", "BEGIN",
                   "END PROGRAM"},
                  {{3, "PROCEDURE P(A,N->B)", 5}}},
        ErrorCase{"EndProcedureWithoutBlock",
                  {"PROGRAM A", "PROCEDURE P", "FORWARD", "END PROCEDURE", "PROCEDURE P",
                   "END PROCEDURE", "BEGIN", "END PROGRAM"},
                  {{4, "END PROCEDURE", 8}}},
        ErrorCase{"EndExceptionWithoutBlock",
                  {"PROGRAM A", "PROCEDURE P", "FORWARD", "END EXCEPTION", "PROCEDURE P",
                   "END PROCEDURE", "BEGIN", "END PROGRAM"},
                  {{4, "END EXCEPTION", 8}}},
        // A refused header opens no block, so its END is error 8; the BEGIN after it still
        // opens the main body (no layout error at END PROGRAM).
        ErrorCase{"EndOfARefusedProcedureBeforeBegin",
                  {"PROGRAM A", "PROCEDURE P$", "X=1", "END PROCEDURE", "BEGIN", "PRINT(1)",
                   "END PROGRAM"},
                  {{2, "PROCEDURE P$", 1, 10}, {4, "END PROCEDURE", 8}}},
        ErrorCase{"EndExceptionWithoutBlockBeforeBegin",
                  {"PROGRAM A", "PROCEDURE P", "FORWARD", "END EXCEPTION", "BEGIN",
                   "END PROGRAM"},
                  {{4, "END EXCEPTION", 8}}},
        ErrorCase{"SecondException",
                  {"PROGRAM A", "EXCEPTION", "END EXCEPTION", "EXCEPTION", "X=1", "PROCEDURE P",
                   "END PROCEDURE", "BEGIN", "END PROGRAM"},
                  {{4, "EXCEPTION", 9}}},
        ErrorCase{"ExceptionInsideProcedure",
                  {"PROGRAM A", "PROCEDURE P", "EXCEPTION", "END PROCEDURE", "BEGIN",
                   "END PROGRAM"},
                  {{3, "EXCEPTION", 9}}},
        ErrorCase{"ExceptionInMainBody",
                  {"PROGRAM A", "BEGIN", "EXCEPTION", "END PROGRAM"}, {{3, "EXCEPTION", 9}}},
        ErrorCase{"SecondBegin",
                  {"PROGRAM A", "BEGIN", "BEGIN", "END PROGRAM"}, {{3, "BEGIN", 5}}},
        // A definition that gives other parameters than its FORWARD declaration: its body
        // would use names the calls never set. Error 3 on the definition, the detail naming
        // the differences place by place (inputs, then outputs); the procedure counts as
        // defined, so its calls are not reported too.
        ErrorCase{"ForwardDefinitionWithOtherNames",
                  {"PROGRAM F", "PROCEDURE P(A->B)", "FORWARD", "PROCEDURE P(C->D)", "D=C*2",
                   "END PROCEDURE", "BEGIN", "P(3->Z)", "PRINT(Z)", "END PROGRAM"},
                  {{4, "PROCEDURE P(C->D)", 3, 1, " : C invece di A, D invece di B"}}},
        ErrorCase{"ForwardDefinitionMovesAParameter",
                  {"PROGRAM F", "PROCEDURE P(A,B->C)", "FORWARD", "PROCEDURE P(A->B,C)",
                   "END PROCEDURE", "BEGIN", "P(1,2->X)", "END PROGRAM"},
                  {{4, "PROCEDURE P(A->B,C)", 3, 1, " : manca B, B invece di C, C di troppo"}}},
        // A function parameter is named as the header writes it.
        ErrorCase{"ForwardDefinitionWithAnotherFunction",
                  {"PROGRAM F", "PROCEDURE T(F(X)->B)", "FORWARD", "PROCEDURE T(G(X)->B)",
                   "B=G(2)", "END PROCEDURE", "BEGIN", "END PROGRAM"},
                  {{4, "PROCEDURE T(G(X)->B)", 3, 1, " : G(X) invece di F(X)"}}},
        ErrorCase{"ForwardWithoutListDefinedWithOne",
                  {"PROGRAM F", "PROCEDURE P", "FORWARD", "PROCEDURE P(X)", "END PROCEDURE",
                   "BEGIN", "P", "END PROGRAM"},
                  {{4, "PROCEDURE P(X)", 3, 1, " : X di troppo"}}},
        ErrorCase{"ForwardDefinitionWithAnEmptyList",
                  {"PROGRAM F", "PROCEDURE P(X->Y)", "FORWARD", "PROCEDURE P()", "END PROCEDURE",
                   "BEGIN", "END PROGRAM"},
                  {{4, "PROCEDURE P()", 3, 1, " : manca X, manca Y"}}},
        // A FORWARD procedure that is called but never defined has no line to jump to.
        ErrorCase{"ForwardNeverDefined",
                  {"PROGRAM A", "PROCEDURE P(X)", "FORWARD", "BEGIN", "Y=1", "P(Y)",
                   "END PROGRAM"},
                  {{6, "P(Y)", 14, 1, " : P"}}},
        // Blocks left open are reported at every later end of a procedure or the program.
        ErrorCase{"OpenBlocks",
                  {"PROGRAM A", "PROCEDURE P", "WHILE X<1", "END PROCEDURE", "PROCEDURE Q",
                   "END PROCEDURE", "BEGIN", "END PROGRAM"},
                  {{4, "END PROCEDURE", 4, 1, " : 1"},
                   {6, "END PROCEDURE", 4, 1, " : 1"},
                   {8, "END PROGRAM", 4, 1, " : 1"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The function table holds 25 entries and three are preset: the 23rd user function is full.
TEST(StructureLimits, TwentySecondFunctionFitsTwentyThirdIsError3) {
  std::vector<std::string> src = {"PROGRAM A"};
  for (int k = 1; k <= 23; ++k) {
    src.push_back("FUNCTION F" + std::to_string(k) + "(X)");
    src.push_back("F" + std::to_string(k) + "=X");
    src.push_back("END FUNCTION");
  }
  src.insert(src.end(), {"CONST Z=1", "BEGIN", "END PROGRAM"});
  const TestCompile r = compile_for_test(lines(src));
  // Statement 2+3*22 = 68 is the 23rd header; its body and END FUNCTION follow as strays.
  EXPECT_EQ(errors_of(r), error_report(68, "FUNCTION F23(X)", 3) + error_report(69, "F23=X", 5) +
                              error_report(70, "END FUNCTION", 5));
}

// The 51st procedure is error 3; its body is still open, so its END PROCEDURE closes it.
TEST(StructureLimits, FiftyFirstProcedureIsError3) {
  std::vector<std::string> src = {"PROGRAM A"};
  for (int k = 1; k <= 51; ++k) {
    src.push_back("PROCEDURE P" + std::to_string(k));
    src.push_back("END PROCEDURE");
  }
  src.insert(src.end(), {"BEGIN", "END PROGRAM"});
  const TestCompile r = compile_for_test(lines(src));
  EXPECT_EQ(errors_of(r), error_report(102, "PROCEDURE P51", 3));
}

// Ten parameters on each side are allowed; an eleventh overflows the list (fatal, 9).
TEST(StructureLimits, TenParametersPerListElevenIsFatal) {
  const std::string ten = "A0,A1,A2,A3,A4,A5,A6,A7,A8,A9";
  const std::string ten_out = "B0,B1,B2,B3,B4,B5,B6,B7,B8,B9";
  const TestCompile ok = compile_for_test(lines(
      {"PROGRAM A", "PROCEDURE P(" + ten + "->" + ten_out + ")", "END PROCEDURE", "BEGIN",
       "P(0,1,2,3,4,5,6,7,8,9->C0,C1,C2,C3,C4,C5,C6,C7,C8,C9)", "END PROGRAM"}));
  EXPECT_EQ(errors_of(ok), "");
  EXPECT_NE(ok.basic.find("5A0=0:A1=1:A2=2:A3=3:A4=4:A5=5:A6=6:A7=7:A8=8:A9=9:GOSUB 3:"
                          "C0=B0:C1=B1:C2=B2:C3=B3:C4=B4:C5=B5:C6=B6:C7=B7:C8=B8:C9=B9:\r\n"),
            std::string::npos)
      << ok.basic;

  for (const std::string& header : {"PROCEDURE P(" + ten + ",A10)", "PROCEDURE P(->" + ten + ",Z)"}) {
    const TestCompile r =
        compile_for_test(lines({"PROGRAM A", header, "END PROCEDURE", "BEGIN", "END PROGRAM"}));
    EXPECT_EQ(r.outcome.kind, CompileOutcome::Fatal) << header;
    EXPECT_EQ(r.outcome.fatal_number, 9) << header;
    EXPECT_EQ(r.basic, "");
  }
}

// Headers cut short at the end of the source, or declarations with nothing in them: the
// translators read past no statement and no list, and no program is written.
TEST(StructureBadInput, TruncatedSourcesEndWithoutProgram) {
  const std::vector<std::vector<std::string>> sources = {
      {"PROGRAM A", "FUNCTION F(X)"},
      {"PROGRAM A", "FUNCTION F(X)", "F=X"},
      {"PROGRAM A", "FUNCTION F("},
      {"PROGRAM A", "PROCEDURE P"},
      {"PROGRAM A", "PROCEDURE P(X)", "FORWARD"},
      {"PROGRAM A", "PROCEDURE", "END PROCEDURE", "BEGIN", "END PROGRAM"},
      {"PROGRAM A", "CONST", "BEGIN", "END PROGRAM"},
      {"PROGRAM A", "CONST ,,,,", "BEGIN", "END PROGRAM"},
      {"PROGRAM A", "DIM", "BEGIN", "END PROGRAM"},
      {"PROGRAM A", "DIM A[", "BEGIN", "END PROGRAM"},
      {"PROGRAM A", "BEGIN", "P(->)", "X=", "=", "()=()", "END PROGRAM"},
      {"PROGRAM A", "EXCEPTION", "END EXCEPTION"},
  };
  for (const auto& src : sources) {
    const TestCompile r = compile_for_test(lines(src));
    EXPECT_NE(r.outcome.kind, CompileOutcome::Written) << lines(src);
    EXPECT_EQ(r.basic, "") << lines(src);
    EXPECT_NE(r.report, "") << lines(src);
  }
}

}  // namespace
}  // namespace compiler
