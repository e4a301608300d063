// Golden and error tests of SWAP, PAUSE, SHELL, POKE, CALL, CHAIN, DATA and RANDOMIZE, run
// through whole compiles of small programs whose BASIC lines are compared exactly.
#include "compiler/other_statements.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testsupport/compiler/translation_test_support.h"

namespace compiler {
namespace {

using testing::basic_lines;
using testing::program;  // its one statement is line decls.size() + 3

struct Case {
  const char* what;
  std::vector<std::string> decls;
  std::string statement;
  std::string basic;  // the expected line; empty: error 5 expected
  int errors = 1;     // the error count when an error is expected
};

class OtherStatements : public ::testing::TestWithParam<Case> {};

TEST_P(OtherStatements, Translates) {
  const Case& c = GetParam();
  TestCompile r = compile_for_test(program(c.decls, c.statement));
  const int line = static_cast<int>(c.decls.size()) + 3;
  if (!c.basic.empty()) {
    ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
    EXPECT_EQ(basic_lines(r.basic)[line], c.basic);
    return;
  }
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Errors);
  EXPECT_TRUE(r.basic.empty());
  const std::string n = std::to_string(line);
  const std::string error5 = " " + n + " " + c.statement + "\n" + std::string(n.size() + 2, ' ') +
                             "^\nIstruzione non riconosciuta o scritta male\n";
  EXPECT_NE(r.report.find(error5), std::string::npos) << r.report;
  EXPECT_EQ(r.outcome.error_count, c.errors) << r.report;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OtherStatements,
    ::testing::Values(
        Case{"swap_integers", {}, "SWAP(A%,B%)", "SWAP A%,B%"},
        Case{"swap_strings", {}, "SWAP(A$,B$)", "SWAP A$,B$"},
        Case{"swap_elements", {"DIM V[5]"}, "SWAP(V[1],V[2])", "SWAP V(1),V(2)"},
        Case{"swap_types_differ", {}, "SWAP(A,B$)", ""},
        Case{"swap_three", {}, "SWAP(A,B,C)", ""},
        Case{"swap_one", {}, "SWAP(A)", ""},
        Case{"swap_value", {}, "SWAP(1,A)", ""},
        Case{"swap_constant_first", {"CONST K=1"}, "SWAP(K,B)", ""},
        Case{"swap_constant_second", {"CONST K=1,L=2"}, "SWAP(B,L)", ""},
        Case{"swap_not_closed", {}, "SWAP(A,B)C", ""},
        Case{"pause", {}, "PAUSE(2)", "ZQ=TIMER:WHILE TIMER-ZQ-86400*(TIMER<ZQ)<=2:WEND"},
        Case{"pause_expression", {}, "PAUSE(T/2)",
             "ZQ=TIMER:WHILE TIMER-ZQ-86400*(TIMER<ZQ)<=T/2:WEND"},
        Case{"pause_two", {}, "PAUSE(1,2)", ""},
        Case{"shell", {}, "SHELL(\"DIR\")", "SHELL \"DIR\""},
        Case{"shell_not_closed", {}, "SHELL(X", "", 2},  // and error 10: unbalanced
        Case{"shell_two", {}, "SHELL(A$,B$)", ""},
        Case{"poke", {}, "POKE(1000,1)", "POKE 1000,1"},
        Case{"poke_one", {}, "POKE(1000)", ""},
        Case{"call_alone", {}, "CALL(R)", "CALL R"},
        Case{"call_arguments", {}, "CALL(R,A,B%)", "CALL R(A,B%)"},
        Case{"call_element", {"DIM A[3]"}, "CALL(R,A[1])", ""},
        Case{"call_value", {}, "CALL(R,1)", ""},
        Case{"call_empty", {}, "CALL()", ""},
        Case{"chain_literal", {}, "CHAIN(\"PARTE2.BAS\")", "CHAIN\"PARTE2.BAS\""},
        Case{"chain_variable", {}, "CHAIN(P$)", "CHAIN P$"},
        Case{"chain_two", {}, "CHAIN(A$,B$)", ""},
        Case{"data", {}, "DATA(1,2.5,\"TRE\")", "DATA 1,2.5,\"TRE\""},
        Case{"data_not_closed", {}, "DATA(1,2)3", ""},
        Case{"randomize", {}, "RANDOMIZE(5)", "RANDOMIZE(5)"},
        Case{"randomize_two", {}, "RANDOMIZE(1,2)", ""},
        // An empty argument is none: BASIC would stop at these lines when they run.
        Case{"pause_empty", {}, "PAUSE()", ""},
        Case{"poke_empty_arguments", {}, "POKE(,)", ""},
        Case{"poke_empty_value", {}, "POKE(1000,)", ""},
        Case{"chain_empty", {}, "CHAIN()", ""},
        Case{"randomize_empty", {}, "RANDOMIZE()", ""},
        Case{"shell_empty", {}, "SHELL()", "SHELL "},  // the command processor itself
        Case{"restore", {}, "RESTORE", "RESTORE"},
        Case{"clear", {}, "CLEAR", "CLEAR"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace compiler

namespace compiler {
namespace {

// A keyword with its "(" and nothing after it reaches the translators unbalanced: each must
// report error 5 (besides error 10 from the balance check) and never read past the text.
TEST(TruncatedStatements, EveryKeywordAloneIsError5) {
  const char* keywords[] = {"READ(", "INPUT(", "GET(",   "CLOSE(", "PRINT(", "USING(",
                            "OPEN(", "SEEK(",  "SWAP(",  "PAUSE(", "SHELL(", "POKE(",
                            "CALL(", "CHAIN(", "DATA(",  "RANDOMIZE("};
  for (const char* k : keywords) {
    TestCompile r = compile_for_test(program({}, k));
    EXPECT_EQ(r.outcome.kind, CompileOutcome::Errors) << k;
    const std::string error5 =
        std::string(" 3 ") + k + "\n   ^\nIstruzione non riconosciuta o scritta male\n";
    EXPECT_NE(r.report.find(error5), std::string::npos) << k << "\n" << r.report;
  }
}

}  // namespace
}  // namespace compiler
