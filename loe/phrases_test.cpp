// Phrases: which placeholder F3 fills, the F4 rules, replacement from the cursor column,
// and the character check against the installation's tavcomp.dat.
#include "loe/phrases.h"

#include "compiler/language.h"
#include "loe/loe_test_support.h"

namespace loe {
namespace {

TEST(Phrases, F3TakesTheFirstWordOfTheListFoundFromTheCursor) {
  const std::string f = "FOR var=espressione TO espressione STEP espressione";
  EXPECT_EQ(find_phrase_placeholder(f, 1).kind, kVariable);
  EXPECT_EQ(find_phrase_placeholder("FOR I=espressione TO espressione STEP espressione", 1).kind,
            kExpression);
  EXPECT_EQ(find_phrase_placeholder("FUNCTION nome(lista)", 1).kind, kName);
  EXPECT_EQ(find_phrase_placeholder("FUNCTION nome(lista)", 11).kind, kList);
  EXPECT_EQ(find_phrase_placeholder("CLEAR", 1).kind, 0);
  EXPECT_EQ(find_phrase_placeholder("!una lista di nomi", 1).kind, 0);  // a comment
}

struct EditCase {
  std::string line;
  int col;
  EditTarget::Kind what;
  std::string phrase;
  int kind;
};

TEST(Phrases, F4RulesGiveThePhraseAndItsWord) {
  const std::vector<EditCase> cases = {
      {"PROGRAM PROVA", 1, EditTarget::kPhrase, "PROVA", kName},
      {"PROGRAM nome", 1, EditTarget::kNothing, "", 0},
      {"DIM A[10]", 1, EditTarget::kPhrase, "A[10]", kList},
      {"CONST N=5", 1, EditTarget::kPhrase, "N=5", kList},
      {"  IF A>B", 1, EditTarget::kPhrase, "A>B", kCondition},
      {"  WHILE I<3", 1, EditTarget::kPhrase, "I<3", kCondition},
      {"  UNTIL I=3", 1, EditTarget::kPhrase, "I=3", kCondition},
      {"  CASE X+1 OF", 1, EditTarget::kPhrase, "X+1", kExpression},
      {"    1,2->", 1, EditTarget::kPhrase, "1,2", kList},
      {"    END ->", 1, EditTarget::kNothing, "", 0},
      {"  EXIT IF A=1", 1, EditTarget::kPhrase, "A=1", kCondition},
      {"  PRINT(A;B)", 1, EditTarget::kPhrase, "A;B", kList},
      {"  PRINT(lista)", 1, EditTarget::kNothing, "", 0},
      {"  RANDOMIZE(S)", 1, EditTarget::kPhrase, "S", kVariable},
      {"  PAUSE(2)", 1, EditTarget::kPhrase, "2", kExpression},
      {"  SHELL(\"LS\")", 1, EditTarget::kPhrase, "\"LS\"", kExpression},
      {"FUNCTION F(X)", 1, EditTarget::kPhrase, "F", kName},
      {"FUNCTION F(X)", 11, EditTarget::kPhrase, "X", kList},
      {"PROCEDURE P(A->B)", 1, EditTarget::kPhrase, "P", kName},
      {"PROCEDURE P(A->B)", 12, EditTarget::kPhrase, "A->B", kList},
      {"  FOR I=(1,2,3) DO", 1, EditTarget::kPhrase, "I", kVariable},
      {"  FOR I=(1,2,3) DO", 9, EditTarget::kPhrase, "1,2,3", kList},
      {"FOR I=1 TO 9 STEP 2", 1, EditTarget::kPhrase, "I", kVariable},
      {"FOR I=1 TO 9 STEP 2", 6, EditTarget::kPhrase, "1", kExpression},
      {"FOR I=1 TO 9 STEP 2", 8, EditTarget::kPhrase, "9", kExpression},
      {"FOR I=1 TO 9 STEP 2", 13, EditTarget::kPhrase, "2", kExpression},
      {"  X=Y+1", 1, EditTarget::kPhrase, "X", kVariable},
      {"  X=Y+1", 4, EditTarget::kPhrase, "Y+1", kExpression},
      {"  P(A->B)", 1, EditTarget::kPhrase, "P", kName},
      {"  P(A->B)", 4, EditTarget::kPhrase, "A->B", kList},
      {"!commento", 1, EditTarget::kComment, "commento", 0},
      {"  {istruzione}", 1, EditTarget::kNothing, "", 0},
      // Lines that hold no phrase.
      {"  CLEAR", 1, EditTarget::kNothing, "", 0},
      {"  REPEAT", 1, EditTarget::kNothing, "", 0},
      {"BEGIN", 1, EditTarget::kNothing, "", 0},
      {"  THEN", 1, EditTarget::kNothing, "", 0},
      {"END IF", 1, EditTarget::kNothing, "", 0},
      {"END PROGRAM", 1, EditTarget::kNothing, "", 0},
  };
  for (const EditCase& c : cases) {
    const EditTarget t = edit_target(c.line, c.col);
    EXPECT_EQ(t.what, c.what) << c.line << " @" << c.col;
    if (c.what == EditTarget::kNothing) continue;
    EXPECT_EQ(t.phrase, c.phrase) << c.line << " @" << c.col;
    EXPECT_EQ(t.kind, c.kind) << c.line << " @" << c.col;
  }
}

TEST(Phrases, ReplacementSearchesFromTheCursorColumn) {
  std::string line = "  IF A>B";
  EXPECT_FALSE(replace_from(line, 7, "A>B", "C"));  // the cursor inside the condition
  EXPECT_EQ(line, "  IF A>B");
  EXPECT_TRUE(replace_from(line, 1, "A>B", "C"));
  EXPECT_EQ(line, "  IF C");
  EXPECT_FALSE(replace_from(line, 1, "", "X"));
}

class PairCheck : public test::LoeFixture {
 protected:
  void SetUp() override {
    LoeFixture::SetUp();
    load_pair_table(*p().files, table_);
  }
  compiler::Language table_;
};

TEST_F(PairCheck, RefusesTheFirstBadCharacterAndLetsCommaAndSemicolonEnd) {
  EXPECT_EQ(refused_position(table_, ""), 0);
  EXPECT_EQ(refused_position(table_, "A>B"), 0);
  EXPECT_EQ(refused_position(table_, "X=1"), 0);
  EXPECT_EQ(refused_position(table_, "A;"), 0);
  EXPECT_EQ(refused_position(table_, "A,"), 0);
  EXPECT_EQ(refused_position(table_, "abc"), 1);  // lower case never passes
  // The position is that of the character that never passes, not of the one before it.
  EXPECT_EQ(refused_position(table_, "Somma"), 2);
  EXPECT_EQ(refused_position(table_, "AB\x85"), 3);
  EXPECT_EQ(refused_position(table_, "A=2*\xE3"), 0);     // pi counts as "@"
  // The compiler's own table still forbids a statement ending in a comma.
  compiler::Language strict;
  compiler::load_tables(strict, *p().files);
  EXPECT_FALSE(compiler::pair_allowed(strict, "A,", 2));
}

// A string literal holds any character, as in a compiled statement; what stands around it
// is checked, the character before its opening quote and after its closing one too.
TEST_F(PairCheck, StringLiteralsAreNotChecked) {
  const std::pair<const char*, int> cases[] = {
      {"\"AbC\"", 0},
      {"\"Quanti numeri?\"", 0},
      {"\"N: \xE8 'ok'\";N", 0},
      {"\"unterminated: a?", 0},
      {"\"Somma\";s", 9},  // on the letter after the string
      {"a\"X\"", 1},
      {"\"A\"\"b\";c", 8},
      {"X$=\"a\"+Y?", 8},  // "Y?" is a forbidden pair
  };
  for (const auto& [text, position] : cases) EXPECT_EQ(refused_position(table_, text), position) << text;
}

}  // namespace
}  // namespace loe
