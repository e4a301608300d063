// Golden and error tests of the input and output translators, run through whole compiles:
// each case is a small program whose BASIC lines (or error reports) are compared exactly.
#include "compiler/io_statements.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "testsupport/compiler/control_test_fixture.h"
#include "testsupport/compiler/translation_test_support.h"

namespace compiler {
namespace {

using testing::basic_lines;
using testing::program;

// The three report lines of error e for statement n, as the report channel shows them.
std::string report_of(int n, const std::string& statement, int e, int column = 1,
                      const std::string& detail = {}) {
  static const std::vector<std::string> messages = {
      "Carattere non ammesso",  // 0 (message 7)
      "Nome non valido",
      "Struttura del programma errata: compilazione interrotta",
      "Tabella piena o parametri non corrispondenti",
      "Strutture aperte non chiuse",
      "Istruzione non riconosciuta o scritta male",  // 5 (message 12)
      "Numero o costante in base non valida",
      "Chiusura di una struttura diversa da quella aperta",
      "Chiusura senza la struttura aperta corrispondente",
      "Annidamento troppo profondo o troppi elementi",
      "Parentesi non bilanciate",
      "Coppia di caratteri non ammessa",
      "Errore non previsto",
      "Variabile di controllo del FOR non valida",
      "Funzione, array o procedura non dichiarati",
  };
  const std::string num = std::to_string(n);
  return " " + num + " " + statement + "\n" + std::string(num.size() + 1 + column, ' ') + "^\n" +
         messages[e] + detail + "\n";
}

struct Golden {
  const char* what;
  std::vector<std::string> decls, body;
  std::map<int, std::string> expected;  // line number -> BASIC text
};

class IoGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(IoGolden, WritesExactBasic) {
  const Golden& g = GetParam();
  TestCompile c = compile_for_test(program(g.decls, g.body));
  ASSERT_EQ(c.outcome.kind, CompileOutcome::Written) << c.report;
  auto lines = basic_lines(c.basic);
  for (const auto& [k, text] : g.expected) EXPECT_EQ(lines[k], text) << "line " << k;
}

const std::vector<std::string> kRecordFile = {"OPEN(\"R\",1,\"ARCH.DAT\",30)",
                                              "FIELD(#1,20,N$,10,T$)"};

std::vector<std::string> with_record(std::vector<std::string> more) {
  std::vector<std::string> body = kRecordFile;
  body.insert(body.end(), more.begin(), more.end());
  return body;
}

INSTANTIATE_TEST_SUITE_P(
    Statements, IoGolden,
    ::testing::Values(
        Golden{"read", {}, {"READ(A,B$,C%)"}, {{3, "READ A,B$,C%"}}},
        Golden{"read_array_element", {"DIM A[5]"}, {"READ(A[3])"}, {{4, "READ A(3)"}}},
        Golden{"input_file", {}, {"INPUT(#1,A,B$)"}, {{3, "INPUT #1,A,B$"}}},
        Golden{"input_keyboard", {}, {"INPUT(A)"}, {{3, "INPUT A"}}},
        Golden{"get_key", {}, {"GET(C$)"}, {{3, "C$=INPUT$(1):"}}},
        Golden{"get_file", {}, {"GET(#2,A$,B$)"}, {{3, "A$=INPUT$(1,#2):B$=INPUT$(1,#2):"}}},
        // Each !$KEY inverts the key-wait flag: wait, no wait, wait again.
        Golden{"get_key_flag",
               {},
               {"GET(A$,B$)", "!$KEY", "GET(A$,B$)", "GET(#1,A$)", "!$KEY", "GET(A$)"},
               {{3, "A$=INPUT$(1):B$=INPUT$(1):"},
                {4, ":"},
                {5, "A$=INKEY$:B$=INKEY$:"},
                {6, "A$=INPUT$(1,#1):"},
                {8, "A$=INPUT$(1):"}}},
        Golden{"close_one", {}, {"CLOSE(#1)"}, {{3, "CLOSE #1"}}},
        Golden{"close_all", {}, {"CLOSE()"}, {{3, "CLOSE "}}},
        Golden{"print_list", {}, {"PRINT(X;Y)"}, {{3, "PRINT X;Y"}}},
        Golden{"print_empty", {}, {"PRINT()"}, {{3, "PRINT "}}},
        Golden{"print_alone", {}, {"PRINT"}, {{3, "PRINT"}}},
        Golden{"print_question_mark", {}, {"?(A)", "?"}, {{3, "PRINT A"}, {4, "PRINT"}}},
        Golden{"print_file", {}, {"PRINT(#1,A$)"}, {{3, "PRINT #1,A$"}}},
        Golden{"using", {}, {"USING(F$;A)"}, {{3, "PRINT USING F$;A"}}},
        Golden{"using_file",
               {},
               {"USING(#1,\"##.#\";A,B)", "USING(#F,F$;A)"},
               {{3, "PRINT #1,USING \"##.#\";A,B"}, {4, "PRINT #F,USING F$;A"}}},
        Golden{"open_sequential",
               {},
               {"OPEN(\"I\",1,\"DATI.TXT\")", "OPEN(\"O\",2,F$)", "OPEN(\"A\",3,\"LOG.TXT\")"},
               {{3, "OPEN \"I\",1,\"DATI.TXT\""},
                {4, "OPEN \"O\",2,F$"},
                {5, "OPEN \"A\",3,\"LOG.TXT\""}}},
        Golden{"open_record",
               {},
               kRecordFile,
               {{3, "OPEN \"R\",1,\"ARCH.DAT\",30"}, {4, "FIELD #1,20 AS N$,10 AS T$"}}},
        Golden{"seek_print",
               {},
               with_record({"SEEK(#1,K)", "PRINT(#1,A$,B%)"}),
               {{5, ":"}, {6, "LSET N$=A$:LSET T$=MKI$(B%)::PUT #1,K"}}},
        Golden{"seek_input",
               {},
               with_record({"SEEK(#1,K)", "INPUT(#1,A$,B%)"}),
               {{5, ":"}, {6, "GET #1,K:A$=N$:B%=CVI(T$):"}}},
        Golden{"seek_double_and_single",
               {},
               with_record({"SEEK(#1,1)", "PRINT(#1,X#,Y)", "SEEK(#1,2)", "INPUT(#1,X#,Y)"}),
               {{6, "LSET N$=MKD$(X#):LSET T$=MKS$(Y)::PUT #1,1"},
                {8, "GET #1,2:X#=CVD(N$):Y=CVS(T$):"}}},
        // A value ending in a digit or a letter is a single-precision number.
        Golden{"seek_expression",
               {},
               with_record({"SEEK(#1,K+1)", "PRINT(#1,A$+B$,X*2)"}),
               {{6, "LSET N$=A$+B$:LSET T$=MKS$(X*2)::PUT #1,K+1"}}},
        // String literals, string array elements and string functions are strings, whatever
        // their last character; a numeric array element is a single-precision number.
        Golden{"seek_string_values",
               {"DIM V$[5],W[5]"},
               with_record({"SEEK(#1,1)", "PRINT(#1,\"ROSSI\",V$[2])", "SEEK(#1,2)",
                            "PRINT(#1,LEFT$(A$,3),W[1])", "SEEK(#1,3)",
                            "INPUT(#1,V$[1],W[2])"}),
               {{7, "LSET N$=\"ROSSI\":LSET T$=V$(2)::PUT #1,1"},
                {9, "LSET N$=LEFT$(A$,3):LSET T$=MKS$(W(1))::PUT #1,2"},
                {11, "GET #1,3:V$(1)=N$:W(2)=CVS(T$):"}}},
        Golden{"seek_question_mark",
               {},
               with_record({"SEEK(#1,1)", "?(#1,A$,B$)"}),
               {{6, "LSET N$=A$:LSET T$=B$::PUT #1,1"}}},
        // With two record files, SEEK uses the layout of the file it names.
        Golden{"two_record_files",
               {},
               with_record({"OPEN(\"R\",2,\"B.DAT\",6)", "FIELD(#2,2,C$,4,D$)", "SEEK(#2,1)",
                            "PRINT(#2,I%,Z)", "SEEK(#1,1)", "INPUT(#1,A$,B$)"}),
               {{5, "OPEN \"R\",2,\"B.DAT\",6"},
                {6, "FIELD #2,2 AS C$,4 AS D$"},
                {8, "LSET C$=MKI$(I%):LSET D$=MKS$(Z)::PUT #2,1"},
                {10, "GET #1,1:A$=N$:B$=T$:"}}},
        // A file reopened with another layout is read with the layout declared last.
        Golden{"reopened_layout",
               {},
               with_record({"CLOSE(#1)", "OPEN(\"R\",1,\"C.DAT\",8)", "FIELD(#1,8,Q$)",
                            "SEEK(#1,1)", "INPUT(#1,Z#)"}),
               {{9, "GET #1,1:Z#=CVD(Q$):"}}},
        // Procedures come before the main body that opens the file: their SEEKs, with no OPEN
        // of #1 before them, take the layout of the OPEN that follows.
        Golden{"seek_before_the_open",
               {"PROCEDURE SCRIVI(K)", "SEEK(#1,K)", "PRINT(#1,A$,B%)", "END PROCEDURE",
                "PROCEDURE LEGGI(K)", "SEEK(#1,K)", "INPUT(#1,A$,B%)", "END PROCEDURE"},
               with_record({"SCRIVI(1)", "LEGGI(1)"}),
               {{3, ":"},
                {4, "LSET N$=A$:LSET T$=MKI$(B%)::PUT #1,K"},
                {7, ":"},
                {8, "GET #1,K:A$=N$:B%=CVI(T$):"},
                {11, "OPEN \"R\",1,\"ARCH.DAT\",30"},
                {12, "FIELD #1,20 AS N$,10 AS T$"}}},
        // Opened twice after the SEEK with one layout: that layout. Another file's OPEN in
        // between is not looked at.
        Golden{"seek_before_two_opens_of_one_layout",
               {"PROCEDURE LEGGI", "SEEK(#1,1)", "INPUT(#1,A$)", "END PROCEDURE"},
               {"OPEN(\"R\",2,\"B.DAT\",4)", "FIELD(#2,4,X$)", "OPEN(\"R\",1,\"A.DAT\",8)",
                "FIELD(#1,8,Q$)", "LEGGI", "CLOSE(#1)", "OPEN(\"R\",1,\"A.DAT\",8)",
                "FIELD(#1,8,Q$)", "LEGGI"},
               {{4, "GET #1,1:A$=Q$:"}}},
        // The file number may be a constant, written as the name in all three statements.
        Golden{"seek_before_an_open_by_constant",
               {"CONST F=1", "PROCEDURE LEGGI", "SEEK(#F,1)", "INPUT(#F,A$)", "END PROCEDURE"},
               {"OPEN(\"R\",F,\"A.DAT\",8)", "FIELD(#F,8,Q$)", "LEGGI"},
               {{5, "GET #F,1:A$=Q$:"}, {9, "FIELD #F,8 AS Q$"}}},
        // A SEEK after an OPEN keeps that OPEN's layout, whatever a later OPEN declares.
        Golden{"seek_between_two_layouts",
               {},
               with_record({"SEEK(#1,1)", "INPUT(#1,A$,B$)", "CLOSE(#1)",
                            "OPEN(\"R\",1,\"C.DAT\",8)", "FIELD(#1,8,Q$)"}),
               {{6, "GET #1,1:A$=N$:B$=T$:"}}}),
    [](const auto& info) { return std::string(info.param.what); });

struct ErrorCase {
  const char* what;
  std::vector<std::string> decls, body;
  int statement;            // the statement reported
  std::string reported;     // the statement text on the report's first line
  int errors = 1;           // the error count (a character-pair error may come with it)
};

class IoErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(IoErrors, ReportsError5AndWritesNothing) {
  const ErrorCase& c = GetParam();
  TestCompile r = compile_for_test(program(c.decls, c.body));
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Errors);
  EXPECT_TRUE(r.basic.empty());
  EXPECT_NE(r.report.find(report_of(c.statement, c.reported, 5)), std::string::npos) << r.report;
  EXPECT_EQ(r.outcome.error_count, c.errors) << r.report;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, IoErrors,
    ::testing::Values(
        ErrorCase{"read_constant_value", {}, {"READ(A,1)"}, 3, "READ(A,1)"},
        ErrorCase{"read_empty", {}, {"READ()"}, 3, "READ()"},
        ErrorCase{"input_file_not_first", {}, {"INPUT(A,#1)"}, 3, "INPUT(A,#1)"},
        ErrorCase{"input_prompt", {}, {"INPUT(\"NOME\",N$)"}, 3, "INPUT(\"NOME\",N$)"},
        ErrorCase{"input_file_alone", {}, {"INPUT(#1)"}, 3, "INPUT(#1)"},
        ErrorCase{"input_not_closed", {}, {"INPUT(A)B"}, 3, "INPUT(A)B"},
        ErrorCase{"get_numeric", {}, {"GET(A,B)"}, 3, "GET(A,B)"},
        ErrorCase{"get_file_alone", {}, {"GET(#1)"}, 3, "GET(#1)"},
        ErrorCase{"close_two", {}, {"CLOSE(#1,#2)"}, 3, "CLOSE(#1,#2)"},
        ErrorCase{"print_not_closed", {}, {"PRINT(A)B"}, 3, "PRINT(A)B"},
        ErrorCase{"using_not_closed", {}, {"USING(F$;A)B"}, 3, "USING(F$;A)B"},
        ErrorCase{"using_without_format", {}, {"USING()"}, 3, "USING()"},
        ErrorCase{"open_input_four_parts", {}, {"OPEN(\"I\",1,\"F\",30)"}, 3,
                  "OPEN(\"I\",1,\"F\",30)"},
        ErrorCase{"open_record_three_parts", {}, {"OPEN(\"R\",1,\"F\")"}, 3,
                  "OPEN(\"R\",1,\"F\")"},
        ErrorCase{"open_other_mode", {}, {"OPEN(\"X\",1,\"F\")"}, 3, "OPEN(\"X\",1,\"F\")"},
        ErrorCase{"open_lower_case_mode", {}, {"OPEN(\"i\",1,\"F\")"}, 3, "OPEN(\"i\",1,\"F\")"},
        ErrorCase{"open_mode_unquoted", {}, {"OPEN(I,1,\"F\")"}, 3, "OPEN(I,1,\"F\")"},
        ErrorCase{"open_record_without_field", {}, {"OPEN(\"R\",1,\"F\",30)", "A=1"}, 3,
                  "OPEN(\"R\",1,\"F\",30)"},
        // FIELD errors carry the FIELD's number and the OPEN's text.
        ErrorCase{"field_other_file", {}, {"OPEN(\"R\",1,\"F\",30)", "FIELD(#2,30,N$)"}, 4,
                  "OPEN(\"R\",1,\"F\",30)"},
        ErrorCase{"field_odd_parts", {}, {"OPEN(\"R\",1,\"F\",30)", "FIELD(#1,20,N$,10)"}, 4,
                  "OPEN(\"R\",1,\"F\",30)"},
        ErrorCase{"field_numeric_variable", {}, {"OPEN(\"R\",1,\"F\",30)", "FIELD(#1,20,N)"},
                  4, "OPEN(\"R\",1,\"F\",30)"},
        ErrorCase{"field_not_closed", {}, {"OPEN(\"R\",1,\"F\",30)", "FIELD(#1,20,N$"}, 4,
                  "OPEN(\"R\",1,\"F\",30)"},
        ErrorCase{"seek_without_field", {}, {"SEEK(#1,1)", "PRINT(#1,A$)"}, 3, "SEEK(#1,1)"},
        ErrorCase{"seek_unknown_file", {}, with_record({"SEEK(#3,1)", "PRINT(#3,A$,B$)"}), 5,
                  "SEEK(#3,1)"},
        // Before every OPEN of its file, when those OPENs give it two layouts: no guess.
        ErrorCase{"seek_before_two_layouts",
                  {},
                  {"SEEK(#1,1)", "INPUT(#1,A$)", "OPEN(\"R\",1,\"A.DAT\",8)", "FIELD(#1,8,Q$)",
                   "CLOSE(#1)", "OPEN(\"R\",1,\"B.DAT\",8)", "FIELD(#1,4,Q$,4,R$)"},
                  3, "SEEK(#1,1)"},
        // Only a record-file OPEN of the same number gives a layout.
        ErrorCase{"seek_before_an_open_of_another_file",
                  {},
                  {"SEEK(#1,1)", "INPUT(#1,A$)", "OPEN(\"R\",2,\"A.DAT\",8)", "FIELD(#2,8,Q$)"},
                  3, "SEEK(#1,1)"},
        ErrorCase{"seek_before_a_text_file_open",
                  {},
                  {"SEEK(#1,1)", "INPUT(#1,A$)", "OPEN(\"I\",1,\"A.TXT\")", "FIELD(#1,8,Q$)"},
                  3, "SEEK(#1,1)", 2},
        ErrorCase{"seek_one_part", {}, with_record({"SEEK(#1)", "PRINT(#1,A$,B$)"}), 5,
                  "SEEK(#1)"},
        ErrorCase{"seek_fewer_values", {}, with_record({"SEEK(#1,1)", "PRINT(#1,A$)"}), 6,
                  "PRINT(#1,A$)"},
        ErrorCase{"seek_more_values", {}, with_record({"SEEK(#1,1)", "PRINT(#1,A$,B$,C$)"}), 6,
                  "PRINT(#1,A$,B$,C$)"},
        ErrorCase{"seek_fewer_targets", {}, with_record({"SEEK(#1,1)", "INPUT(#1,A$)"}), 6,
                  "INPUT(#1,A$)"},
        ErrorCase{"seek_input_into_value", {}, with_record({"SEEK(#1,1)", "INPUT(#1,A$,3)"}),
                  6, "INPUT(#1,A$,3)"},
        ErrorCase{"seek_empty_value", {}, with_record({"SEEK(#1,1)", "PRINT(#1,,A$)"}), 6,
                  "PRINT(#1,,A$)"},
        ErrorCase{"seek_follower_without_file", {}, with_record({"SEEK(#1,1)", "PRINT(A$,B$)"}),
                  6, "PRINT(A$,B$)"},
        ErrorCase{"seek_follower_other_kind", {}, with_record({"SEEK(#1,1)", "A$=B$"}), 5,
                  "SEEK(#1,1)"}),
    [](const auto& info) { return std::string(info.param.what); });

// A SEEK that is not followed by a PRINT or INPUT does not take the next statement with it:
// here the END IF still closes its IF, so the only error is the SEEK's.
TEST(IoSeek, MisplacedSeekLeavesTheNextStatement) {
  TestCompile r = compile_for_test(
      program({}, with_record({"IF A>0", "THEN", "SEEK(#1,1)", "END IF"})));
  EXPECT_EQ(r.outcome.error_count, 1) << r.report;
  EXPECT_NE(r.report.find(report_of(7, "SEEK(#1,1)", 5)), std::string::npos) << r.report;
}

// The statement taken along by SEEK gets the statement checks: an undeclared array there
// is error 14, reported with its own text.
TEST(IoSeek, FollowerGetsTheStatementChecks) {
  TestCompile r = compile_for_test(program({}, with_record({"SEEK(#1,1)", "PRINT(#1,A$,Q[1])"})));
  EXPECT_EQ(r.outcome.error_count, 1) << r.report;
  EXPECT_NE(r.report.find(report_of(6, "PRINT(#1,A$,Q[1])", 14, 1, " : Q[")), std::string::npos)
      << r.report;
}

// The record example as a whole file: OPEN and FIELD, then a record written and read back;
// the consumed FIELD, PRINT and INPUT lines appear once, as the record transfer.
TEST(IoRecordFile, WholeProgramIsExact) {
  TestCompile r = compile_for_test(program(
      {}, with_record({"SEEK(#1,K)", "PRINT(#1,A$,B%)", "SEEK(#1,K)", "INPUT(#1,A$,B%)",
                       "CLOSE(#1)"})));
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  const std::string header =
      "MACHINE$=\"PCIBM\":DEF FNFRC(X)=-(X>=0)*(X-INT(X))-(X<0)*(X-1-INT(X))"
      ":DEF FNASN(X)=2*ATN(X/(1+SQR(1-X*X))):DEF FNACS(X)=2*ATN(1)-FNASN(X)";
  EXPECT_EQ(r.basic,
            "0CLEAR ,,2048:ON ERROR GOTO 11\r\n"
            "1" + header + "\r\n"
            "2:\r\n"
            "3OPEN \"R\",1,\"ARCH.DAT\",30\r\n"
            "4FIELD #1,20 AS N$,10 AS T$\r\n"
            "5:\r\n"
            "6LSET N$=A$:LSET T$=MKI$(B%)::PUT #1,K\r\n"
            "7:\r\n"
            "8GET #1,K:A$=N$:B%=CVI(T$):\r\n"
            "9CLOSE #1\r\n"
            "10SYSTEM\r\n"
            "11PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 10\r\n");
}

// An address book on a record file: the main body opens it, the procedures written before
// it do every SEEK (one of them from inside another procedure). The SEEKs take the layout of
// the OPEN that follows them, and the program runs: records written, one overwritten, read
// back in reverse and searched.
TEST(IoRecordFile, AddressBookWhoseProceduresDoEverySeek) {
  const TestCompile r = compile_for_test(testing::lines({
      "PROGRAM RUBRICA",
      "PROCEDURE SCRIVI(K,NOME$,TEL$)", "SEEK(#1,K)", "PRINT(#1,NOME$,TEL$)", "END PROCEDURE",
      "PROCEDURE LEGGI(K->NOME$,TEL$)", "SEEK(#1,K)", "INPUT(#1,NOME$,TEL$)", "END PROCEDURE",
      "PROCEDURE CERCA(CHI$->POSTO)", "POSTO=0", "FOR R=1 TO LOF(1)/30", "LEGGI(R->N$,T$)",
      "IF LEFT$(N$,LEN(CHI$))=CHI$", "THEN", "POSTO=R", "END IF", "END FOR", "END PROCEDURE",
      "BEGIN",
      "OPEN(\"R\",1,\"RUBRICA.DAT\",30)", "FIELD(#1,20,CN$,10,CT$)",
      "SCRIVI(1,\"Anna\",\"011-223344\")", "SCRIVI(2,\"Bruno\",\"02-556677\")",
      "SCRIVI(3,\"Carla\",\"06-998877\")", "SCRIVI(2,\"Bruna\",\"02-000000\")",
      "FOR K=3 TO 1 STEP -1", "LEGGI(K->N$,T$)", "PRINT(K;N$;T$;\"|\")", "END FOR",
      "CERCA(\"Carla\"->P)", "PRINT(\"Carla:\";P)", "CLOSE(#1)",
      "END PROGRAM"}));
  ASSERT_EQ(testing::errors_of(r), "");
  auto lines = basic_lines(r.basic);
  EXPECT_EQ(lines[3], ":");
  EXPECT_EQ(lines[4], "LSET CN$=NOME$:LSET CT$=TEL$::PUT #1,K");
  EXPECT_EQ(lines[7], ":");
  EXPECT_EQ(lines[8], "GET #1,K:NOME$=CN$:TEL$=CT$:");
  EXPECT_EQ(lines[22], "FIELD #1,20 AS CN$,10 AS CT$");

  if (!loop_testing::interpreter_available()) GTEST_SKIP() << "pcbasic is not installed";
  const std::optional<std::string> out = loop_testing::run_in_interpreter(r.basic);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out,
            " 3 Carla               06-998877 |\n"
            " 2 Bruna               02-000000 |\n"
            " 1 Anna                011-223344|\n"
            "Carla: 3 \n");
}

// The FIELD table holds 17 record layouts; the 18th ends the compile with error number 9.
TEST(IoFieldTable, EighteenthRecordFileIsFatal) {
  std::vector<std::string> body;
  for (int k = 1; k <= 18; ++k) {
    body.push_back("OPEN(\"R\"," + std::to_string(k) + ",\"F.DAT\",10)");
    body.push_back("FIELD(#" + std::to_string(k) + ",10,A$)");
  }
  TestCompile full = compile_for_test(program({}, body));
  EXPECT_EQ(full.outcome.kind, CompileOutcome::Fatal);
  EXPECT_EQ(full.outcome.fatal_number, 9);
  EXPECT_TRUE(full.basic.empty());
  body.resize(34);  // 17 layouts fit
  TestCompile fits = compile_for_test(program({}, body));
  EXPECT_EQ(fits.outcome.kind, CompileOutcome::Written) << fits.report;
}

}  // namespace
}  // namespace compiler
