// Tests of assignments, whole-array copies and procedure calls: the copy loops from a table
// of arrays, golden programs compared with the exact BASIC file, the call errors with their
// reports, and whole programs run in the real BASIC interpreter when it is installed.
#include "compiler/assignments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// --- array copy ----------------------------------------------------------------------------

class ArrayCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    add("A[", {"10"});
    add("B[", {"10"});
    add("C[", {"12"});
    add("I%[", {"10"});
    add("J%[", {"10"});
    add("M[", {"3", "4"});
    add("N[", {"3", "4"});
    add("P[", {"4", "3"});
    add("T$[", {"1", "2", "3"});
    add("U$[", {"1", "2", "3"});
    add("Q[", {"1", "1", "1", "1"});
    add("R[", {"1", "1", "1", "1"});
    add("K[", {"-"});  // a bound taken from CONST K=-5: BASIC's VAL reads it as 0
  }
  void add(const std::string& name, std::vector<std::string> bounds) {
    ArrayEntry& a = s.arrays[++s.array_count];
    a.name = name;
    a.dims = static_cast<int>(bounds.size());
    a.bounds = std::move(bounds);
  }
  CompilerState s;
};

TEST_F(ArrayCopyTest, CopiesWhatFitsAndRefusesTheRest) {
  struct Case {
    const char *d, *src;
    const char* text;  // nullptr: the copy is refused
  };
  const Case cases[] = {
      {"A()", "B()", "FOR ZQ=0 TO 10:A(ZQ)=B(ZQ):NEXT"},
      {"C()", "A()", "FOR ZQ=0 TO 10:C(ZQ)=A(ZQ):NEXT"},  // the source's bounds are copied
      {"I%()", "J%()", "FOR ZQ=0 TO 10:I%(ZQ)=J%(ZQ):NEXT"},
      {"M()", "N()", "FOR ZQ=0 TO 3:FOR ZR=0 TO 4:M(ZQ,ZR)=N(ZQ,ZR):NEXT:NEXT"},
      {"T$()", "U$()",
       "FOR ZQ=0 TO 1:FOR ZR=0 TO 2:FOR ZS=0 TO 3:T$(ZQ,ZR,ZS)=U$(ZQ,ZR,ZS):NEXT:NEXT:NEXT"},
      {"A()", "K()", "FOR ZQ=0 TO 0:A(ZQ)=K(ZQ):NEXT"},
      {"A()", "C()", nullptr},    // the source does not fit
      {"M()", "P()", nullptr},    // nor in one dimension of two
      {"A()", "I%()", nullptr},   // different types
      {"A()", "M()", nullptr},    // different dimension counts
      {"Q()", "R()", nullptr},    // more than three dimensions
      {"A()", "Z()", nullptr},    // not declared
      {"A()", "B", nullptr},      // the source is no whole array
      {"A()", "B()+1", nullptr},  // nor an expression
      {"A(1)()", "B()", nullptr},
  };
  for (const Case& c : cases) {
    const ArrayCopy copy = array_copy(s, c.d, c.src);
    EXPECT_EQ(copy.ok, c.text != nullptr) << c.d << "=" << c.src;
    if (c.text) {
      EXPECT_EQ(copy.text, c.text) << c.d << "=" << c.src;
    }
  }
}

// OPTION BASE 1 arrays have no element 0: the copy starts at the base so that it does not
// stop the program with "Subscript out of range".
TEST_F(ArrayCopyTest, StartsAtTheArrayBase) {
  s.option_base = 1;
  EXPECT_EQ(array_copy(s, "M()", "N()").text,
            "FOR ZQ=1 TO 3:FOR ZR=1 TO 4:M(ZQ,ZR)=N(ZQ,ZR):NEXT:NEXT");
}

// --- golden programs -------------------------------------------------------------------------

class AssignmentGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(AssignmentGolden, WritesExactBasic) {
  const Golden& g = GetParam();
  const TestCompile r = compile_for_test(lines(g.source));
  EXPECT_EQ(errors_of(r), "");
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_EQ(r.basic, bas(g.n, g.basic));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, AssignmentGolden,
    ::testing::Values(
        // Expressions reach BASIC as the statement checks leave them.
        Golden{"Expressions",
               {"PROGRAM A", "DIM A[5]", "BEGIN", "A[I]=FRC(X)+TRUE", "V=A[2]*MAXINT",
                "S$=\"A[1]=TRUE\"", "END PROGRAM"},
               7,
               {"1" + H, "2DIM A(5)", "3:", "4A(I)=FNFRC(X)+-1", "5V=A(2)*32767",
                "6S$=\"A[1]=TRUE\"", "7SYSTEM"}},
        // The call table of TOTALE(N->S) whose header is statement 2.
        Golden{"CallExample",
               {"PROGRAM A", "PROCEDURE TOTALE(N->S)", "S=N", "END PROCEDURE", "BEGIN",
                "TOTALE(10->T)", "END PROGRAM"},
               7, {"1" + H + ":GOTO 5", "2:", "3S=N", "4RETURN", "5:", "6N=10:GOSUB 3:T=S:",
                   "7SYSTEM"}},
        // An array element as output needs its array declared, which moves the header to 3.
        Golden{"CallExampleArrayElement",
               {"PROGRAM A", "DIM V[3]", "PROCEDURE TOTALE(N->S)", "S=N", "END PROCEDURE",
                "BEGIN", "TOTALE(A+1->V[2])", "END PROGRAM"},
               8,
               {"1" + H, "2DIM V(3):GOTO 6", "3:", "4S=N", "5RETURN", "6:",
                "7N=A+1:GOSUB 4:V(2)=S:", "8SYSTEM"}},
        Golden{"WholeArrays",
               {"PROGRAM A", "DIM A[10],B[10],M$[2,3],N$[2,3]", "BEGIN", "A[]=B[]", "M$[]=N$[]",
                "END PROGRAM"},
               6,
               {"1" + H, "2DIM A(10),B(10),M$(2,3),N$(2,3)", "3:",
                "4FOR ZQ=0 TO 10:A(ZQ)=B(ZQ):NEXT",
                "5FOR ZQ=0 TO 2:FOR ZR=0 TO 3:M$(ZQ,ZR)=N$(ZQ,ZR):NEXT:NEXT", "6SYSTEM"}},
        Golden{"WholeArraysUnderBase1",
               {"PROGRAM A", "!$BASE 1", "DIM A[10],B[10]", "BEGIN", "A[]=B[]", "END PROGRAM"},
               6,
               {"1" + H, "2OPTION BASE 1", "3DIM A(10),B(10)", "4:",
                "5FOR ZQ=1 TO 10:A(ZQ)=B(ZQ):NEXT", "6SYSTEM"}},
        // Arrays passed in and out are copied element by element around the GOSUB.
        Golden{"ArrayParameters",
               {"PROGRAM A", "DIM V[5],W[5]", "PROCEDURE RADDOPPIA(V[]->V[])", "V[0]=2*V[0]",
                "END PROCEDURE", "BEGIN", "RADDOPPIA(W[]->W[])", "END PROGRAM"},
               8,
               {"1" + H, "2DIM V(5),W(5):GOTO 6", "3:", "4V(0)=2*V(0)", "5RETURN", "6:",
                "7FOR ZQ=0 TO 5:V(ZQ)=W(ZQ):NEXT:GOSUB 4:FOR ZQ=0 TO 5:W(ZQ)=V(ZQ):NEXT:",
                "8SYSTEM"}},
        // A parameterless procedure is called by its name; P(->R) has no inputs; two
        // procedures of the same name: the one entered last is called.
        Golden{"CallForms",
               {"PROGRAM A", "PROCEDURE P", "X=1", "END PROCEDURE", "PROCEDURE Q(->R)", "R=2",
                "END PROCEDURE", "PROCEDURE Q(->R)", "R=3", "END PROCEDURE", "BEGIN", "P",
                "Q(->Z)", "END PROGRAM"},
               14,
               {"1" + H + ":GOTO 11", "2:", "3X=1", "4RETURN", "8:", "9R=3", "10RETURN", "11:",
                "12GOSUB 3:", "13GOSUB 9:Z=R:", "14SYSTEM"}},
        // A header with an empty list: the procedure is called with one too.
        Golden{"EmptyList",
               {"PROGRAM A", "PROCEDURE P()", "X=1", "END PROCEDURE", "BEGIN", "P()",
                "END PROGRAM"},
               7, {"1" + H + ":GOTO 5", "2:", "3X=1", "4RETURN", "5:", "6GOSUB 3:", "7SYSTEM"}},
        // Actual inputs are any expressions; outputs may be array elements.
        Golden{"InputExpressions",
               {"PROGRAM A", "DIM V[3]", "FUNCTION F(X)", "F=X+1", "END FUNCTION",
                "PROCEDURE P(A,B$->C)", "C=A", "END PROCEDURE", "BEGIN",
                "P(F(2)*(1+V[1]),\"X,Y\"->V[I+1])", "END PROGRAM"},
               11,
               {"1" + H, "2DIM V(3)", "3:", "4DEF FNF(X)=X+1", "5::GOTO 9", "6:", "7C=A",
                "8RETURN", "9:", "10A=FNF(2)*(1+V(1)):B$=\"X,Y\":GOSUB 7:V(I+1)=C:",
                "11SYSTEM"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- errors ----------------------------------------------------------------------------------

struct ErrorCase {
  const char* name;
  std::vector<std::string> body;  // statements of the main body (statement 12 onwards)
  std::vector<Report> reports;
};

// Statements 1..10 declare arrays and the procedures P(A->B), Q(V[]->I%[]) and R; the main
// body follows its BEGIN.
const std::vector<std::string> kPrelude = {
    "PROGRAM A", "CONST K=1", "DIM V[5],W[3],I%[5]", "PROCEDURE P(A->B)", "B=A",
    "END PROCEDURE", "PROCEDURE Q(V[]->I%[])", "END PROCEDURE", "PROCEDURE R",
    "END PROCEDURE"};

class AssignmentErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(AssignmentErrors, ReportsExactly) {
  const ErrorCase& c = GetParam();
  std::vector<std::string> src = kPrelude;
  src.push_back("BEGIN");
  src.insert(src.end(), c.body.begin(), c.body.end());
  src.push_back("END PROGRAM");
  const TestCompile r = compile_for_test(lines(src));
  const std::string expected = expected_reports(c.reports);
  EXPECT_EQ(errors_of(r), expected);
  EXPECT_EQ(r.basic, "");
}

INSTANTIATE_TEST_SUITE_P(
    Statements, AssignmentErrors,
    ::testing::Values(
        ErrorCase{"NoEquals", {"X+1"}, {{12, "X+1", 5}}},
        ErrorCase{"LeftSideNotAName", {"X+1=2"}, {{12, "X+1=2", 5}}},
        ErrorCase{"LeftSideFunctionName", {"FNX=2"}, {{12, "FNX=2", 5}}},
        ErrorCase{"LeftSideErr", {"ERR=2"}, {{12, "ERR=2", 5}}},
        ErrorCase{"AssignmentToConstant", {"K=2"}, {{12, "K=2", 5}}},
        ErrorCase{"UndeclaredArray", {"X=Z[1]"}, {{12, "X=Z[1]", 14, 1, " : Z["}}},
        ErrorCase{"ArrayCopyDifferentTypes", {"V[]=I%[]"}, {{12, "V[]=I%[]", 5}}},
        ErrorCase{"ArrayCopyTooLarge", {"W[]=V[]"}, {{12, "W[]=V[]", 5}}},
        // BASIC has no whole-array expressions: only a copy may stand after A[]=.
        ErrorCase{"ArrayExpression", {"V[]=V[]+1"}, {{12, "V[]=V[]+1", 5}}},
        ErrorCase{"ArrayFromNumber", {"V[]=0"}, {{12, "V[]=0", 5}}},
        // A procedure declared with a list is not called by its bare name.
        ErrorCase{"BareNameOfProcedureWithList", {"P"}, {{12, "P", 5}}},
        // Text after the name or after the closing bracket would be lost from the call.
        ErrorCase{"AssignmentToParameterlessProcedureName", {"R=5"}, {{12, "R=5", 5}}},
        ErrorCase{"TextAfterTheCall", {"P(1->X)+1"}, {{12, "P(1->X)+1", 5}}},
        ErrorCase{"MissingInput", {"P(->X)"}, {{12, "P(->X)", 5}}},
        ErrorCase{"ExtraInput", {"P(1,2->X)"}, {{12, "P(1,2->X)", 5}}},
        ErrorCase{"MissingOutput", {"P(1)"}, {{12, "P(1)", 3}}},
        ErrorCase{"ExtraOutput", {"P(1->X,Y)"}, {{12, "P(1->X,Y)", 3}}},
        ErrorCase{"OutputNotAName", {"P(1->X+1)"}, {{12, "P(1->X+1)", 5}}},
        ErrorCase{"OutputIsAConstant", {"P(1->K)"}, {{12, "P(1->K)", 5}}},
        ErrorCase{"ArrayInputCannotBeCopied", {"Q(I%[]->I%[])"}, {{12, "Q(I%[]->I%[])", 5}}},
        ErrorCase{"ArrayInputIsNoArray", {"Q(X->I%[])"}, {{12, "Q(X->I%[])", 5}}},
        ErrorCase{"ArrayOutputOfAnotherType", {"Q(V[]->V[])"}, {{12, "Q(V[]->V[])", 5}}},
        // Each faulty statement is reported and the next one is translated.
        ErrorCase{"SeveralFaults", {"P(1)", "X=1", "P(->Y)"},
                  {{12, "P(1)", 3}, {14, "P(->Y)", 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The call-site list holds 100 calls of procedures still declared only FORWARD.
TEST(CallLimits, HundredForwardCallsFitTheNextIsFatal) {
  for (int calls : {100, 101}) {
    std::vector<std::string> src = {"PROGRAM A", "PROCEDURE P", "FORWARD", "PROCEDURE Q"};
    for (int k = 0; k < calls; ++k) src.push_back("P");
    src.insert(src.end(), {"END PROCEDURE", "PROCEDURE P", "END PROCEDURE", "BEGIN", "Q",
                           "END PROGRAM"});
    const TestCompile r = compile_for_test(lines(src));
    if (calls == 100) {
      EXPECT_EQ(errors_of(r), "");
      EXPECT_EQ(r.outcome.kind, CompileOutcome::Written);
      // Every placeholder was completed with the line after the definition's header.
      EXPECT_EQ(r.basic.find("32767"), std::string::npos);
      EXPECT_NE(r.basic.find("\r\n5GOSUB " + std::to_string(4 + calls + 3) + ":\r\n"),
                std::string::npos);
    } else {
      EXPECT_EQ(r.outcome.kind, CompileOutcome::Fatal);
      EXPECT_EQ(r.outcome.fatal_number, 9);
      EXPECT_EQ(r.basic, "");
    }
  }
}

// --- whole programs in the BASIC interpreter ----------------------------------------------

// Runs a .BAS in pcbasic in a private folder and gives back what it printed (UTF-8, CR LF).
class CallsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v pcbasic >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "pcbasic is not installed";
    dir_ = std::filesystem::temp_directory_path() /
           ("assignments_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string run(const std::string& basic, const std::string& input = "") {
    std::ofstream(dir_ / "PROG.BAS", std::ios::binary) << basic;
    std::ofstream(dir_ / "INPUT.TXT", std::ios::binary) << input;
    const std::string d = dir_.string();
    const std::string cmd = "cd '" + d + "' && XDG_CONFIG_HOME='" + d + "' XDG_DATA_HOME='" + d +
                            "' timeout 20 pcbasic PROG.BAS -n -q --state=/dev/null"
                            " -i=INPUT.TXT -o=STDOUT </dev/null >OUT.TXT 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir_ / "OUT.TXT", std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::filesystem::path dir_;
};

// Procedures with input, output, array and function parameters, a FORWARD procedure called
// before its body, whole-array copies and an EXCEPTION block that resumes after an error.
TEST_F(CallsRun, ProceduresRunAsWritten) {
  const TestCompile r = compile_for_test(lines({
      "PROGRAM PROVA",
      "CONST N=5",
      "DIM V[5],W[5],C[5]",
      "FUNCTION QUAD(X)",
      "QUAD=X*X",
      "END FUNCTION",
      "PROCEDURE STAMPA(A)",
      "FORWARD",
      "PROCEDURE RIEMPI(F(X)->V[])",
      "FOR I=0 TO N",
      "V[I]=F(I)",
      "END FOR",
      "END PROCEDURE",
      "PROCEDURE SOMMA(W[]->S,M)",
      "S=0",
      "M=0",
      "FOR I=0 TO N",
      "S=S+W[I]",
      "IF W[I]>M",
      "THEN",
      "M=W[I]",
      "END IF",
      "END FOR",
      "STAMPA(S)",
      "END PROCEDURE",
      "PROCEDURE STAMPA(A)",
      "PRINT(\"VALORE\";A)",
      "END PROCEDURE",
      "EXCEPTION",
      "PRINT(\"ERRORE\";ERR)",
      "END EXCEPTION",
      "BEGIN",
      "RIEMPI(QUAD(X)->W[])",
      "SOMMA(W[]->T,MX)",
      "PRINT(T;MX)",
      "RIEMPI(X+10->C[])",
      "C[]=C[]",
      "SOMMA(C[]->T,MX)",
      "V[7]=1",
      "PRINT(\"FINE\")",
      "END PROGRAM",
  }));
  ASSERT_EQ(errors_of(r), "");
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_EQ(run(r.basic),
            "VALORE 55 \r\n 55  25 \r\nVALORE 75 \r\nERRORE 9 \r\nFINE\r\n");
}

// Under "!$BASE 1" the arrays have no element 0: whole-array copies, also those of array
// parameters, run from element 1 without stopping the program.
TEST_F(CallsRun, ArrayCopiesUnderBase1) {
  const TestCompile r = compile_for_test(lines({
      "PROGRAM BASE1",
      "!$BASE 1",
      "DIM A[3],B[3],M[2,2],N[2,2]",
      "PROCEDURE SOMMA(A[]->S)",
      "S=A[1]+A[2]+A[3]",
      "END PROCEDURE",
      "BEGIN",
      "FOR I=1 TO 3",
      "B[I]=I*10",
      "END FOR",
      "A[]=B[]",
      "N[2,2]=7",
      "M[]=N[]",
      "SOMMA(B[]->T)",
      "PRINT(A[1];A[3];M[2,2];T)",
      "END PROGRAM",
  }));
  ASSERT_EQ(errors_of(r), "");
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_EQ(run(r.basic), " 10  30  7  60 \r\n");
}

// An EXCEPTION block after a procedure that is never called stays in the program: the
// main BEGIN's ON ERROR GOTO must find its first line.
TEST_F(CallsRun, ExceptionAfterUncalledProcedure) {
  const TestCompile r = compile_for_test(lines({
      "PROGRAM E",
      "PROCEDURE MAI",
      "X=1",
      "END PROCEDURE",
      "EXCEPTION",
      "PRINT(\"GESTITO\";ERR)",
      "END EXCEPTION",
      "BEGIN",
      "X=SQR(-1)",
      "PRINT(\"FINE\")",
      "END PROGRAM",
  }));
  ASSERT_EQ(errors_of(r), "");
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_EQ(r.basic.find("\r\n3X=1\r\n"), std::string::npos);  // MAI itself is left out
  EXPECT_EQ(run(r.basic), "GESTITO 5 \r\nFINE\r\n");
}

}  // namespace
}  // namespace compiler
