// The statement checks and the shared text operations on the real tables: tokens, the
// character-pair check, based literals, named constants, balance, the token classification
// and the reference check (whole names, outside strings), parts and names.
#include "compiler/lexical.h"

#include <gtest/gtest.h>

#include "compiler/errors.h"
#include "testsupport/compiler/core_test_fixture.h"

namespace compiler {
namespace {

using testing::CoreFixture;
using Tokens = std::vector<std::string>;

// With the pair check off, only the splitting is measured. An opening bracket joins the name
// before it, giving "P(", "A[" and "LEFT$(", but stands alone after "=", as in "A[I]=(2)". The
// case "A= =B" gives "==": a blank does not keep two relational characters apart.
TEST(Tokenise, SplitsAsTheScannerRulesSay) {
  const std::pair<const char*, Tokens> cases[] = {
      {"A<=B", {"A", "<=", "B"}},
      {"P(X->Y)", {"P(", "X", "->", "Y", ")"}},
      {"1E-5", {"1E-5"}},
      {"X=1D+5*2", {"X", "=", "1D+5", "*", "2"}},
      {"A=B-C", {"A", "=", "B", "-", "C"}},
      {"PRINT(\"A B\";C)", {"PRINT(", "\"A B\"", ";", "C", ")"}},
      {"FOR I=1 TO 10", {"FOR", "I", "=", "1", "TO", "10"}},
      {"A[I]=(2)", {"A[", "I", "]", "=", "(", "2", ")"}},
      {"IF A<>B", {"IF", "A", "<>", "B"}},
      {"X$=LEFT$(A$,1)", {"X$", "=", "LEFT$(", "A$", ",", "1", ")"}},
      // A name between two relational characters closes before the second one, which
      // stands alone (it once joined the "=" before the name: "=>", "N1", "XINT(").
      {"PRIMO=N>1", {"PRIMO", "=", "N", ">", "1"}},
      {"Y=X>INT(X)", {"Y", "=", "X", ">", "INT(", "X", ")"}},
      {"OK=X<=LEN(\"AB\")", {"OK", "=", "X", "<=", "LEN(", "\"AB\"", ")"}},
      {"Y=A<V[1]", {"Y", "=", "A", "<", "V[", "1", "]"}},
      {"Y=A>=B", {"Y", "=", "A", ">=", "B"}},
      {"Y=(A)=B", {"Y", "=", "(", "A", ")", "=", "B"}},
      {"A= =B", {"A", "==", "B"}},
      {"", {}},
  };
  for (const auto& [text, expected] : cases) {
    // A new fixture for each case, so that no token or count left by one text can reach the next.
    CoreFixture f;
    tokenise(f.put(text), text, false);
    EXPECT_EQ(f.tokens(), expected) << text;
  }
}

// The limit is tested from both sides. "A=1" has 3 tokens and each "+1" adds 2, so 60 rounds give
// 123 and must throw, while the second text stops at exactly 100 and must pass.
TEST(Tokenise, MoreThanAHundredTokensIsTheFatalPath) {
  CoreFixture f;
  std::string text = "A=1";
  for (int k = 0; k < 60; ++k) text += "+1";
  EXPECT_THROW(tokenise(f.put(text), text, false), FatalCompileError);
  std::string hundred = "A=B";  // 3 tokens, 96 more, and the last "+": 100
  for (int k = 0; k < 48; ++k) hundred += "+1";
  hundred += "+";
  EXPECT_NO_THROW(tokenise(f.put(hundred), hundred, false));
  EXPECT_EQ(f.state->token_count, 100);
}

// Allowed and forbidden pairs of the shipped tavcomp.dat, each with the reason.
TEST(PairCheck, ShippedTableForbidsWhatTheLanguageDoesNotAllow) {
  struct Case {
    const char* text;
    // The 1-based position of the first character of the pair; the second is the one after it. At
    // the last position the pair is that character with the end of the statement: in "A=B+"
    // position 4 asks whether "+" may come last.
    int position;
    bool allowed;
    const char* why;
  };
  const Case cases[] = {
      {"A=B+", 4, false, "an operator cannot end a statement"},
      {"PRINT(A,", 8, false, "a comma cannot end a statement"},
      {"PRINT(A;", 8, false, "a semicolon cannot end a statement"},
      {"A=F(", 4, false, "an opening bracket cannot end a statement"},
      {"A=", 2, false, "an assignment needs its value"},
      {"A=B**2", 4, false, "two multiplications in a row"},
      {"A=(*B)", 3, false, "an operator right after an opening bracket"},
      {"A:B", 1, false, "the colon separates BASIC statements: not in DAVO"},
      {"A:B", 2, false, "the colon row forbids everything"},
      {"A=B'C", 4, false, "the apostrophe would start a BASIC comment"},
      {"A_B=1", 1, false, "the underscore is no name character"},
      {"A==B", 2, false, "two equals signs"},
      {"A=1,", 4, false, "trailing comma"},
      {"PRINT(A;)", 8, true, "PRINT A; keeps the cursor on the line"},
      {"PRINT(A,)", 8, true, "PRINT A, moves to the next zone"},
      {"PRINT()", 6, true, "PRINT() prints an empty line"},
      {"A[]=B[]", 2, true, "whole arrays are written with empty brackets"},
      {"P(->R)", 2, true, "a call with outputs only"},
      {"P(X->)", 5, true, "a call with inputs only"},
      {"END ->", 6, true, "the end of a CASE label ends with >"},
      {"1,2->", 5, true, "a CASE label ends with ->"},
      {"A=-1", 2, true, "a negative value"},
      {"A=2^-1", 4, true, "a sign after an operator"},
      {"X=B<=C", 4, true, "less or equal"},
      {"X=B<>C", 4, true, "not equal"},
      {"GET(#2,A$)", 4, true, "a file number"},
      {"A=$FF", 2, true, "a hexadecimal literal"},
      {"A=%101", 2, true, "a binary literal"},
      {"A=.5", 2, true, "a value without a leading zero"},
      {"FOR X=(1,2) DO", 6, true, "a value list"},
      {"FOR I=9 TO 1 STEP -1", 18, true, "a negative step"},
      {"A=B", 3, true, "a name ends the statement"},
      {"A=B)", 4, true, "a bracket ends the statement"},
  };
  // pair_allowed is given just the language tables and the text, so no case has to put a statement
  // into the state and one fixture serves the whole table.
  CoreFixture f;
  for (const Case& c : cases)
    EXPECT_EQ(pair_allowed(f.state->language, c.text, c.position), c.allowed)
        << c.text << " at " << c.position << ": " << c.why;
}

// A bad character is reported at its own column and at the character before it (which is
// "followed by such a character"); each report repeats the statement.
TEST(PairCheck, ReportsEveryBadCharacterWithItsOwnCaret) {
  // In "A=b" the lower-case letter is refused at column 3 and the "=" before it at column 2. The
  // prefix " 12 " takes 4 characters, so the carets stand after 5 and 6 blanks. Two reports of
  // three lines each make the 6 lines.
  CoreFixture f;
  CompilerState& s = f.put("A=b", 12);
  statement_checks(s);
  // This has to be an ASSERT: the lines below index the list, and with fewer lines they would read
  // past its end.
  ASSERT_EQ(f.host.lines.size(), 6u);
  EXPECT_EQ(f.host.lines[0], " 12 A=b");
  EXPECT_EQ(f.host.lines[1], "     ^");
  EXPECT_EQ(f.host.lines[2], s.messages[7]);
  EXPECT_EQ(f.host.lines[3], " 12 A=b");
  EXPECT_EQ(f.host.lines[4], "      ^");
  EXPECT_EQ(s.error_count, 2);
}

TEST(PairCheck, StringLiteralsAreNotChecked) {
  CoreFixture f;
  // The literal holds lower-case letters and a colon, which the pair check refuses elsewhere, so a
  // count of 0 shows that the check passes over the text between the quotes.
  CompilerState& s = f.put("PRINT(\"abc: ;\")");
  statement_checks(s);
  EXPECT_EQ(s.error_count, 0);
}

TEST(PairCheck, PiAndQuestionMarkAreMapped) {
  CoreFixture f;
  EXPECT_TRUE(pair_allowed(f.state->language, "A=2*\xE3", 5));   // pi counts as code 64
  EXPECT_TRUE(pair_allowed(f.state->language, "A=\xE3*2", 3));
  EXPECT_TRUE(pair_allowed(f.state->language, "?(A)", 1));        // "?" counts as "A"
  // Position 1 is the "A", a good character in itself; the pair fails because of the character
  // that follows it.
  EXPECT_FALSE(pair_allowed(f.state->language, "A\x82", 1));      // an accented letter is not 32..95
}

// A statement before and after the rewriting. The reference test also uses it, with an empty `out`
// for a statement that must be refused.
struct Rewrite {
  const char* in;
  const char* out;
};

// Literals, named constants and their edge cases: whole literals and names only, never
// inside string literals.
TEST(StatementChecks, RewritesLiteralsAndNamedConstants) {
  // Values are 16-bit and signed: $7FFF stays 32767, $8000 is 32768 - 65536 = -32768 and $FFFF is
  // -1. In "$F+$FF" the short literal must not be replaced inside the long one, which would leave
  // "15F". A "$" without digits gives 0, while the "$" that ends the name A$ is left alone.
  const Rewrite cases[] = {
      {"A=%101", "A=5"},
      {"A=$FF", "A=255"},
      {"A=$F+$FF", "A=15+255"},
      {"A=$FFFF", "A=-1"},
      {"A=$7FFF", "A=32767"},
      {"A=$8000", "A=-32768"},
      {"A=&17", "A=&17"},
      {"A=TRUE", "A=-1"},
      {"A=FALSE", "A=0"},
      {"A=TRUE+FALSE", "A=-1+0"},
      {"A=MAXINT", "A=32767"},
      {"A=MAXREAL", "A=1.701411834604692D38"},
      {"A=2*\xE3", "A=2*3.141592653589793"},
      {"PRINT(\"TRUE\")", "PRINT(\"TRUE\")"},
      {"PRINT(\"\xE3\";TRUE)", "PRINT(\"\xE3\";-1)"},
      {"FALSEX=1", "FALSEX=1"},
      {"A=TRUES", "A=TRUES"},
      {"A$=$", "A$=0"},
      {"PRINT(\"$FF\";$FF)", "PRINT(\"$FF\";255)"},
  };
  for (const Rewrite& c : cases) {
    CoreFixture f;
    CompilerState& s = f.put(c.in);
    statement_checks(s);
    EXPECT_EQ(s.cur(), c.out) << c.in;
    EXPECT_EQ(s.error_count, 0) << c.in;
    // `reported` must still hold the statement as it was put, even though cur() has been rewritten
    // by now.
    EXPECT_EQ(s.reported, c.in);
  }
}

TEST(StatementChecks, BadLiteralsAreErrorSixWithTheLiteral) {
  // Two kinds of bad literal: a digit outside the base (the 2 in %12, the G in $FG) and a value
  // that does not fit 16 bits. $10000 is 65536, one more than the largest that fits.
  const char* cases[] = {"A=%12", "A=$FG", "A=$10000", "A=%1111111111111111111111111111111111",
                         "A=$123456789"};
  for (const char* text : cases) {
    CoreFixture f;
    CompilerState& s = f.put(text);
    statement_checks(s);
    ASSERT_EQ(f.host.lines.size(), 3u) << text;
    // substr(2) drops "A=", so the message has to end with the literal and its sign, for example "
    // : %12". Three lines mean one report, and the statement must stay unchanged.
    EXPECT_EQ(f.host.lines[2], s.messages[13] + " : " + std::string(text).substr(2)) << text;
    EXPECT_EQ(s.cur(), text);
  }
}

TEST(StatementChecks, UnbalancedBracketsPutTheCaretPastTheEnd) {
  CoreFixture f;
  // Line number 3 gives a prefix of 3 characters, so a caret at column 8 has 3 + 7 = 10 blanks
  // before it, which is the 2 + 8 below.
  CompilerState& s = f.put("A=(1+TRUE", 3);
  statement_checks(s);
  ASSERT_EQ(f.host.lines.size(), 3u);
  // The column is measured after the replacement: "A=(1+-1" has 7 characters.
  EXPECT_EQ(f.host.lines[1], std::string(2 + 8, ' ') + "^");
  EXPECT_EQ(f.host.lines[2], s.messages[17]);
  // Square brackets are balanced too: the "[" that is never closed gives one error.
  CoreFixture g;
  statement_checks(g.put("A[1=2"));
  EXPECT_EQ(g.state->error_count, 1);
}

TEST(Classify, NumbersAreChecked) {
  // A "#" may follow digits, a decimal part or a bare point, but not an exponent. Without the "#"
  // a point needs digits after it, and an "E" needs its exponent. "12AB" begins with a digit, so
  // it is judged as a number and fails.
  const std::pair<const char*, bool> cases[] = {
      {"A=1", true},      {"A=12.5", true}, {"A=1E-5", true}, {"A=1D2", true},
      {"A=1#", true},     {"A=1.#", true},  {"A=1.5#", true}, {"A=1.", false},
      {"A=1E", false},    {"A=1E5#", false}, {"A=1.5.2", false}, {"A=12AB", false},
  };
  for (const auto& [text, ok] : cases) {
    CoreFixture f;
    CompilerState& s = f.put(text);
    // The token list must be filled before classify_tokens looks at it. The pair check stays off
    // so that its reports cannot add to the error_count compared below.
    tokenise(s, text, false);
    classify_tokens(s);
    EXPECT_EQ(s.error_count, ok ? 0 : 1) << text;
  }
}

TEST(Classify, KeywordsOutOfTheirPlaceAreErrorFive) {
  // The same word can be right or wrong by its place: IF is accepted after EXIT and END but not
  // after a value, and ABS( is accepted inside an expression but not as a statement of its own.
  // Each wrong statement must count one error, not several.
  const std::pair<const char*, int> cases[] = {
      {"A=END", 1},          {"TO=1", 1},           {"EXIT IF A>B", 0}, {"END IF", 0},
      {"X=1 IF", 1},         {"FOR I=1 TO 3", 0},   {"A=ABS(B)", 0},    {"ABS(B)", 1},
      {"WHILE NOT(A)", 0},   {"PRINT(LEN(A$))", 0}, {"X=FOR", 1},
  };
  for (const auto& [text, errors] : cases) {
    CoreFixture f;
    CompilerState& s = f.put(text);
    tokenise(s, text, false);
    classify_tokens(s);
    EXPECT_EQ(s.error_count, errors) << text;
  }
}

TEST(Classify, KeywordNumberOfTheFirstToken) {
  CoreFixture f;
  CompilerState& s = f.put("END FOR");
  tokenise(s, s.cur(), false);
  classify_tokens(s);
  // `keyword` is an index into the language's keyword table. It must stay with END, the first
  // token, and not move on to the FOR after it.
  EXPECT_EQ(s.language.keywords[s.keyword], "END");
}

TEST(Classify, AProcedureNameLaterInAStatementIsErrorFive) {
  CoreFixture f;
  // Procedures are numbered from 1, so slot 1 with proc_count 1 makes P known without compiling a
  // declaration.
  f.state->procs[1].name = "P";
  f.state->proc_count = 1;
  CompilerState& s = f.put("X=P");
  tokenise(s, s.cur(), false);
  classify_tokens(s);
  EXPECT_EQ(s.error_count, 1);
}

// A FORWARD procedure's definition may repeat its parameter list: the word after PROCEDURE
// is the name being defined, not a use of the procedure.
TEST(Classify, ForwardDefinitionRepeatingItsListIsAccepted) {
  CoreFixture f;
  // A procedure with parameters is stored with its bracket, in the same form as the token "P("
  // that the tokeniser produces.
  f.state->procs[1].name = "P(";
  f.state->procs[1].start = kForwardMark;
  f.state->proc_count = 1;
  CompilerState& s = f.put("PROCEDURE P(X->Y)");
  statement_checks(s);
  classify_tokens(s);
  EXPECT_EQ(s.error_count, 0);
  // "P(" looks just like a function call, so the test also makes sure that it was not collected as
  // one.
  EXPECT_TRUE(s.function_refs.empty());
}

TEST(References, FunctionsGetTheirPrefixOnWholeNamesOutsideStrings) {
  const Rewrite cases[] = {
      {"X=FRC(A)", "X=FNFRC(A)"},
      {"X=ABS(1)+S(2)", "X=ABS(1)+FNS(2)"},
      {"PRINT(\"S(1)\";S(1))", "PRINT(\"S(1)\";FNS(1))"},
      {"X=S(S(1))", "X=FNS(FNS(1))"},
      {"X=AS(1)", ""},  // AS( is no declared function
  };
  for (const Rewrite& c : cases) {
    CoreFixture f;
    // The count is raised before the store because the list starts at 1 and the fixture already
    // fills its first slots. FRC( is among those entries, which is why its case needs no
    // declaration here.
    f.state->funcs[++f.state->func_count] = "S(";
    CompilerState& s = f.put(c.in);
    // The three steps must run in this order: the checks make the tokens, the classification
    // collects the references from them, and check_references then looks these up and rewrites the
    // statement.
    statement_checks(s);
    classify_tokens(s);
    bool ok = check_references(s);
    if (*c.out == 0) {
      EXPECT_FALSE(ok) << c.in;
      EXPECT_EQ(s.error_detail, " : AS(");
    } else {
      EXPECT_TRUE(ok) << c.in;
      EXPECT_EQ(s.cur(), c.out) << c.in;
    }
  }
}

TEST(References, ArrayBracketsBecomeParenthesesOutsideStrings) {
  CoreFixture f;
  // Array names are stored with their opening bracket. The nested B[A[2]] shows that inner and
  // outer brackets are both converted, while the "[]" in the string stays.
  f.state->arrays[1].name = "A[";
  f.state->arrays[2].name = "B[";
  f.state->array_count = 2;
  CompilerState& s = f.put("A[1]=B[A[2]]+LEN(\"[]\")");
  statement_checks(s);
  classify_tokens(s);
  ASSERT_TRUE(check_references(s));
  EXPECT_EQ(s.cur(), "A(1)=B(A(2))+LEN(\"[]\")");

  // The same fixture keeps A[ and B[ declared, so the one name that can fail here is C[, and the
  // detail must name it.
  CompilerState& t = f.put("A[1]=C[2]");
  statement_checks(t);
  classify_tokens(t);
  EXPECT_FALSE(check_references(t));
  EXPECT_EQ(t.error_detail, " : C[");
}

TEST(References, ProcedureHeaderFunctionsAreRegistered) {
  CoreFixture f;
  CompilerState& s = f.put("PROCEDURE TABULA(F(X),A->B)");
  statement_checks(s);
  classify_tokens(s);
  // F( is a parameter that is itself a function. It has to be registered before check_references
  // runs, or it would count as undeclared. It lands in slot 4, after the three functions already
  // present, and then gets its prefix like the others, while TABULA( stays as it is.
  register_header_functions(s);
  ASSERT_TRUE(check_references(s));
  EXPECT_EQ(s.func_count, 4);
  EXPECT_EQ(s.funcs[4], "F(");
  EXPECT_EQ(s.cur(), "PROCEDURE TABULA(FNF(X),A->B)");
}

TEST(TextOperations, FindCharSkipsStringLiterals) {
  CoreFixture f;
  CompilerState& s = f.put("PRINT(\"=\")=1");
  // The "=" at position 8 is inside the string and is skipped, so 11 is the first match, and a
  // range that ends at 10 finds nothing. The bounds 99 and -5 show that a range may reach beyond
  // the statement on either side.
  EXPECT_EQ(find_char(s, '=', 1, 12), 11);
  EXPECT_EQ(find_char(s, '=', 1, 10), 0);
  EXPECT_EQ(find_char(s, '(', 1, 99), 6);
  EXPECT_EQ(find_char(s, 'Q', -5, 99), 0);
}

TEST(TextOperations, SplitPartsAtTopLevelCommasAndTheFirstArrow) {
  CoreFixture f;
  CompilerState& s = f.put("P(A,B(1,2),\"X,Y\"->C,D->E)");
  // Positions 3 to size - 1 leave out "P(" and the closing bracket. last_part is an index from 0,
  // so 4 means five parts; parts 0 to 2 are inputs and 3 to 4 outputs. The second arrow does not
  // split, so "D->E" stays whole.
  split_parts(s, 3, static_cast<int>(s.cur().size()) - 1);
  ASSERT_EQ(s.last_part, 4);
  EXPECT_EQ(s.last_input_part, 2);
  const char* expected[] = {"A", "B(1,2)", "\"X,Y\"", "C", "D->E"};
  for (int k = 0; k <= 4; ++k) EXPECT_EQ(s.parts[k], expected[k]) << k;

  CompilerState& t = f.put("P()");
  // The range 3..2 is empty and still gives one empty part, with last_input_part at -1. In
  // "P(->R)" below, the empty part before the arrow counts as an input, so the value is 0 and the
  // two calls can be told apart.
  split_parts(t, 3, 2);
  EXPECT_EQ(t.last_part, 0);
  EXPECT_EQ(t.parts[0], "");
  EXPECT_EQ(t.last_input_part, -1);

  CompilerState& u = f.put("P(->R)");
  split_parts(u, 3, 5);
  EXPECT_EQ(u.last_part, 1);
  EXPECT_EQ(u.last_input_part, 0);
  EXPECT_EQ(u.parts[0], "");
  EXPECT_EQ(u.parts[1], "R");
}

TEST(TextOperations, TooManyPartsIsTheFatalPath) {
  CoreFixture f;
  std::string text = "P(";
  // 21 times "A," and the final "B" make 22 parts, more than the list takes.
  for (int k = 0; k < 21; ++k) text += "A,";
  text += "B)";
  CompilerState& s = f.put(text);
  EXPECT_THROW(split_parts(s, 3, static_cast<int>(text.size()) - 1), FatalCompileError);
}

TEST(TextOperations, AnalyseName) {
  struct Case {
    const char* x;
    bool valid, paren;
    char suffix;
  };
  // The suffix and the bracket are reported for invalid names as well: "A$B" still gives '$' and
  // "A(" still has its bracket. Callers must therefore look at `valid` before they rely on the
  // rest.
  const Case cases[] = {
      {"A", true, false, 0},      {"AB12", true, false, 0},  {"A$", true, false, '$'},
      {"N%", true, false, '%'},   {"X#", true, false, '#'},  {"A(1)", true, true, 0},
      {"A$(I,J)", true, true, '$'}, {"A(", false, true, 0},   {"1A", false, false, 0},
      {"A$B", false, false, '$'}, {"A.B", false, false, 0},  {"", false, false, 0},
      {"a", false, false, 0},     {"A$$", false, false, '$'},
  };
  for (const Case& c : cases) {
    NameInfo n = analyse_name(c.x);
    EXPECT_EQ(n.valid, c.valid) << c.x;
    EXPECT_EQ(n.has_paren, c.paren) << c.x;
    EXPECT_EQ(n.suffix, c.suffix) << c.x;
  }
}

TEST(TextOperations, CharAtAndClosed) {
  CoreFixture f;
  CompilerState& s = f.put("PRINT(A)");
  EXPECT_EQ(char_at(s, 1), 'P');
  EXPECT_EQ(char_at(s, 8), ')');
  EXPECT_EQ(char_at(s, 9), 0);
  EXPECT_EQ(char_at(s, 0), 0);
  EXPECT_FALSE(statement_not_closed(s));
  // put() changes the statement that `s` refers to, so the checks on "PRINT(A)" have to come
  // before this line. An empty statement counts as not closed.
  EXPECT_TRUE(statement_not_closed(f.put("PRINT(A")));
  EXPECT_TRUE(statement_not_closed(f.put("")));
}

TEST(TextOperations, ReplaceAllIsWholeNameAndOutsideStrings) {
  CoreFixture f;
  CompilerState& s = f.put(":GOSUB 32767:X=1:GOSUB 32767:PRINT \"GOSUB 32767\"");
  replace_all(s, "GOSUB 32767", "GOSUB 8");
  EXPECT_EQ(s.cur(), ":GOSUB 8:X=1:GOSUB 8:PRINT \"GOSUB 32767\"");
  // Just the B between the two plus signs stands alone. AB has a name character before it, BA has
  // one after it, and in B$ the "$" counts as part of the name.
  CompilerState& t = f.put("A=AB+B+BA+B$");
  replace_all(t, "B", "7");
  EXPECT_EQ(t.cur(), "A=AB+7+BA+B$");
}

}  // namespace
}  // namespace compiler
