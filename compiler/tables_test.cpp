// The shipped key.dat against the class rules its index carries, the reading rules of
// both tables, and the pair table against the statement forms of the language: a wrong bit
// would reject valid programs.
#include "compiler/tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "compiler/errors.h"
#include "compiler/language.h"
#include "compiler/lexical.h"
#include "platform/disk_file_system.h"
#include "platform/memory_file_system.h"
#include "testsupport/compiler/compile_for_test.h"
#include "testsupport/compiler/core_test_fixture.h"

namespace compiler {
namespace {

using testing::CoreFixture;

// Linear search with exact comparison that gives the first slot holding the word, from 1 up. 0
// means the word is absent, and since it lies outside the ranges tested below, a missing keyword
// fails its range check without a test of its own.
int index_of(const Language& s, const std::string& word) {
  for (int k = 1; k <= kKeywords; ++k)
    if (s.keywords[k] == word) return k;
  return 0;
}

TEST(KeyDat, ClassRules) {
  CoreFixture f;
  const Language& s = f.state->language;
  // Words that begin a statement of the dispatch, FORWARD and FIELD(: 1..39.
  for (const char* w : {"END", "BEGIN", "OTHERWISE", "REPEAT", "UNTIL", "THEN", "ELSE", "EXIT",
                        "CHAIN(", "READ(", "GET(", "CLOSE(", "CALL(", "POKE(", "OPEN(", "PRINT(",
                        "USING(", "DATA(", "SEEK(", "RANDOMIZE(", "INPUT(", "RESTORE", "CLEAR",
                        "PRINT", "SWAP(", "PAUSE(", "SHELL(", "DIM", "CONST", "FORWARD", "FIELD(",
                        "PROGRAM", "PROCEDURE", "FUNCTION", "EXCEPTION", "IF", "WHILE", "CASE",
                        "FOR"}) {
    int k = index_of(s, w);
    // The list has 39 different words for 39 slots, and a slot holds one word. When all of these
    // pass, the range is full and no other keyword can stand in it.
    EXPECT_TRUE(k >= 1 && k <= 39) << w << " at " << k;
  }
  // Those that also stand second (after END, after EXIT): 32..39.
  for (const char* w :
       {"PROGRAM", "PROCEDURE", "FUNCTION", "EXCEPTION", "IF", "WHILE", "CASE", "FOR"}) {
    int k = index_of(s, w);
    // A narrower check on words already in the first list: eight words for the eight slots 32..39,
    // which leaves 1..31 to the words that only begin a statement.
    EXPECT_TRUE(k >= 32 && k <= 39) << w << " at " << k;
  }
  // Never first: 40..80.
  for (const char* w : {"TO", "STEP", "DO", "OF", "AND", "OR", "NOT", "NOT(", "ABS(", "SQR(",
                        "INT(", "LEN(", "LEFT$(", "MID$(", "CHR$(", "STR$(", "VAL(", "TAB(",
                        "SPC(", "EOF(", "RND("}) {
    // Only a sample of this class, 21 words for 41 slots, so an unlisted keyword in 40..80 goes
    // unnoticed here.
    int k = index_of(s, w);
    EXPECT_TRUE(k >= 40 && k <= 80) << w << " at " << k;
  }
  EXPECT_EQ(s.keywords[74], "FRC(");
  EXPECT_EQ(s.keywords[75], "ASN(");
  EXPECT_EQ(s.keywords[76], "ACS(");
  for (int k = 1; k <= kKeywords; ++k) {
    EXPECT_FALSE(s.keywords[k].empty()) << k;
    // Finds duplicates because index_of stops at the first match: a word in slots 5 and 60 would
    // give 5 when k is 60.
    EXPECT_EQ(index_of(s, s.keywords[k]), k) << s.keywords[k] << " twice";
    for (char c : s.keywords[k]) EXPECT_FALSE(c >= 'a' && c <= 'z') << s.keywords[k];
  }
}

// Every statement form of the language passes the tokeniser's pair check on the shipped
// table (a wrong bit there would reject valid programs).
TEST(TavcompDat, EveryStatementFormPasses) {
  const char* forms[] = {
      "PROGRAM DEMO", "CONST A=5,B$=\"X\",C=-1", "DIM A[10],B[5,5],C$[3]", "FUNCTION CUBO(X)",
      "CUBO=X*X*X", "END FUNCTION", "FUNCTION DOPPIO$(A$)", "PROCEDURE TWICE(X->Y)",
      "PROCEDURE P", "PROCEDURE P(->R)", "PROCEDURE TABULA(F(X),A->B)", "FORWARD",
      "END PROCEDURE", "EXCEPTION", "END EXCEPTION", "BEGIN", "END PROGRAM",
      "WHILE A<B AND NOT C", "WHILE NOT(A)", "END WHILE", "REPEAT", "UNTIL I>10", "IF A>B",
      "IF A<>B OR A<=C", "THEN", "ELSE", "END IF", "CASE K OF", "1,2->", "3->", "-1->", "END ->",
      "OTHERWISE", "END CASE", "FOR I=1 TO 10 STEP 2", "FOR I=10 TO 1 STEP -1",
      "FOR X=(1,2,3) DO", "FOR X=(-3,.5,0) DO", "END FOR", "EXIT", "EXIT IF A>B",
      "EXIT IF NOT(A)", "PRINT(A;B,C)", "PRINT(A;)", "PRINT(A,)", "PRINT()", "PRINT",
      "PRINT(\"X: \";TAB(10);A$)", "PRINT(#1,A$,B%)", "USING(F$;A)", "INPUT(\"N\",N)",
      "INPUT(#1,A,B$)", "READ(A,B$)", "READ(A[3])", "DATA(1,2,\"X\")", "GET(C$)",
      "GET(#2,A$,B$)", "OPEN(\"I\",1,\"F.TXT\")", "OPEN(\"R\",1,\"F.DAT\",30)",
      "CLOSE(#1)", "CLOSE()", "SEEK(#1,K)", "CHAIN(\"PROG\")", "CALL(R,A,B%)",
      "POKE(1047,0)", "RANDOMIZE(TIMER)", "RESTORE", "CLEAR", "SWAP(A,B)", "SWAP(A$[1],B$)",
      "PAUSE(2)", "SHELL(\"dir\")", "A=B+C*D/E^F-G\\H", "A=-B", "A=2^-1", "A=(B+C)*-(D)",
      "A=$FF+%101", "A=&17", "A=1E-5+1.5D3+.5", "A[I,J]=B[J,I]", "A[]=B[]",
      "TWICE(I->Z)", "TOTALE(A+1->V[2])", "TABULA(G(X),0->R)", "P(->R)", "P(X->)", "P",
      "A$=LEFT$(B$,2)+MID$(C$,1,1)+CHR$(65)", "A=ABS(SQR(B))+INT(RND(1)*6)",
      "A=LEN(A$)+ASC(B$)+VAL(C$)+INSTR(A$,B$)", "A=NOT B", "A=B>=C", "A=FRC(X)+ASN(Y)",
      "A=2*\xE3", "A=TRUE", "IF EOF(1)", "X=A MOD B",
  };
  CoreFixture f;
  for (const char* form : forms) {
    CompilerState& s = f.put(form);
    // Reset after put, so that the count covers only the tokenise call below and nothing carries
    // over from the previous form in the shared fixture.
    s.error_count = 0;
    f.host.lines.clear();
    tokenise(s, form, true);
    EXPECT_EQ(s.error_count, 0) << form << "\n" << (f.host.lines.empty() ? "" : f.host.lines[1]);
  }
}

// A folder in memory with the installation's key.dat.
class TableFolder : public ::testing::Test {
 protected:
  // Puts a valid key.dat in place for each test, since load_tables fills the keywords as well as
  // the pairs. The tests then add only the file they vary.
  void SetUp() override {
    memory_.put(dir_ / "key.dat", platform::disk_file_system().read(
                                      testing::data_folder() / "key.dat", platform::kMaxDataFile));
  }
  const std::filesystem::path dir_ = "/davo-memory/tables";
  platform::MemoryFileSystem memory_;
};

// Only the low 8 bits count; numbers are separated by commas, blanks or line ends.
TEST_F(TableFolder, PairValuesKeepTheirLowEightBits) {
  std::ostringstream out;
  // Nine numbers, the whole first row: 256 is one past what 8 bits hold and leaves 0, 384 is 256 +
  // 128 and leaves 128.
  out << "256 0 0 0 0 0 0 0 384\n";
  // Completes the 64 rows of 9, 576 numbers in all. Number k, from 0, lands in pairs[k / 9 + 1][k
  // % 9 + 1], so 9..17 make row 2 all 255 and 575 is pairs[64][9]. At k = 9 a second line end
  // follows the one above, which leaves an empty line between the rows.
  for (int k = 9; k < 576; ++k) out << (k % 9 == 0 ? "\n" : ",") << (k < 18 ? 255 : 0);
  memory_.put(dir_ / "tavcomp.dat", out.str());
  platform::Files files(memory_, dir_, dir_);
  Language s;
  load_tables(s, files);
  EXPECT_EQ(s.pairs[1][1], 0);    // 256
  EXPECT_EQ(s.pairs[1][9], 128);  // 384
  EXPECT_EQ(s.pairs[2][5], 255);
  EXPECT_EQ(s.pairs[64][9], 0);
  // Shows that the same call also loaded key.dat.
  EXPECT_EQ(s.keywords[1], "END");
}

TEST_F(TableFolder, TooFewNumbersFail) {
  // Three numbers where 576 are needed. key.dat is valid here, so the short pair table is what has
  // to raise the error.
  memory_.put(dir_ / "tavcomp.dat", "1,2,3\n");
  platform::Files files(memory_, dir_, dir_);
  Language s;
  EXPECT_THROW(load_tables(s, files), platform::BasicError);
}

TEST_F(TableFolder, MessagesSkipCommentsAndCountEmptyLines) {
  // The two ";c" lines are passed over without using up a number, while the empty line between
  // them takes number 1.
  memory_.put(dir_ / "m.msg", ";c\nzero\n\n;c\ntwo\n");
  platform::Files files(memory_, dir_, dir_);
  auto m = read_messages(files, "m.msg");
  EXPECT_EQ(m[0], "zero");
  EXPECT_EQ(m[1], "");
  // The check that proves the empty line was counted: entries never filled are empty too, so m[1]
  // alone would not show it. Had the line been dropped, "two" would be in m[1].
  EXPECT_EQ(m[2], "two");
}

}  // namespace
}  // namespace compiler
