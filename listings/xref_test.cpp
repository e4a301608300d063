// Tests of the cross-reference listing: golden tables of a small source in both forms, the
// order of the character codes, long names, rows that wrap, four- and five-digit lines,
// comments, the empty table, the screen pauses, key.dat and the bad inputs (junk, a line
// of 100,000 characters, 600 names, 60 statements on a line).
#include "listings/xref.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "listings/listing_test_support.h"
#include "platform/cp437.h"

namespace listings {
namespace {

using testing_support::lines_of;
using testing_support::MemoryFolder;
using testing_support::test_key_dat;

// The tests feed small sources through the real path: text goes into an in-memory folder,
// build_xref reads it on channel 1 and returns an XrefTable, and write_xref_table draws that table
// into a string. The fixture shares the folder and the keyword list, and its helpers stop at
// different stages: the table, the whole listing, the entry rows alone, or the failure. Tests that
// need exact counts or large line numbers fill an XrefTable by hand instead. Expected rows are
// UTF-8 text, so the CP437 output is converted before it is compared with them.
const std::vector<std::string> kTableTop = {
    "╔═════════════╦════════════════════════════════════════════════════════════════╗",
    "║IDENTIFICAT. ║ NUMERO DI LINEA                                                ║",
    "╠═════════════╬════════════════════════════════════════════════════════════════╣",
    "║             ║                                                                ║",
};
// These two lines and the form feed after them are the three lines that entry_rows drops from the
// end of a listing.
const std::vector<std::string> kTableEnd = {
    "║             ║                                                                ║",
    "╚═════════════╩════════════════════════════════════════════════════════════════╝",
};

const char kDemo[] =
    "PROGRAM DEMO\n"
    "! CONTATORE in a comment is not listed\n"
    "DIM A[10]\n"
    "PROCEDURE P(X->Y)\n"
    "  Y=X*2\n"
    "END PROCEDURE\n"
    "BEGIN\n"
    "  FOR I=1 TO 10\n"
    "    A[I]=I*2 PRINT(A[I])\n"
    "  END FOR\n"
    "  P(I->CONTATORE) PRINT(\"TOTALE\",CONTATORE)\n"
    "END PROGRAM\n";

// The keyword list is set from lines in memory, so the folder starts without a key.dat and the
// tests of load decide themselves whether one exists.
class Xref : public ::testing::Test {
 protected:
  void SetUp() override { keywords_.set(test_key_dat()); }

  // Each call rewrites DEMO.r and opens it through a new Files object, so a test can build several
  // sources, or one source in both modes, without carrying over a channel or a table.
  XrefTable build(const std::string& source, XrefMode mode) {
    folder_.write("DEMO.r", source);
    platform::Files files(folder_.disk(), folder_.path());
    files.open(1, "DEMO.r", platform::OpenMode::Input);
    XrefTable t = build_xref(files, 1, keywords_, mode);
    files.close(1);
    return t;
  }

  // The listing as UTF-8 lines, for a device that is not the screen.
  std::vector<std::string> listing(const std::string& source, XrefMode mode) {
    XrefTable t = build(source, mode);
    StringOutput out;
    ListingConsole printer;
    write_xref_table(t, "DEMO.r", out, printer);
    return lines_of(platform::cp437_to_utf8(out.out));
  }

  // The rows between the table's head and its end.
  std::vector<std::string> entry_rows(const std::string& source, XrefMode mode) {
    // A listing for the printer has two title lines and four lines of table top before the
    // entries, then two closing lines and the form feed. That makes nine lines even with no entry,
    // hence the check before the iterators are moved by 6 and 3.
    auto l = listing(source, mode);
    EXPECT_GE(l.size(), 9u);
    if (l.size() < 9) return {};
    return {l.begin() + 6, l.end() - 3};
  }

  // Catches the failure by type and hands it back, so that the caller can check message and code.
  // If nothing is thrown, the test is marked as failed but goes on with a default ListingFailure.
  ListingFailure failure_of(const std::string& source) {
    try {
      build(source, XrefMode::Identifiers);
    } catch (const ListingFailure& f) {
      return f;
    }
    ADD_FAILURE() << "no failure";
    return {};
  }

  MemoryFolder folder_;
  KeywordList keywords_;
};

TEST_F(Xref, GoldenIdentifierTable) {
  std::vector<std::string> want = {"  PROGRAMMA   : DEMO.r", ""};
  want.insert(want.end(), kTableTop.begin(), kTableTop.end());
  for (const char* r : {
           "║ A[          ║   3   9   9                                                    ║",
           "║ CONTATORE   ║  11  11                                                        ║",
           "║ DEMO        ║   1                                                            ║",
           "║ I           ║   8   9   9   9  11                                            ║",
           "║ P(          ║   4  11                                                        ║",
           "║ X           ║   4   5                                                        ║",
           "║ Y           ║   4   5                                                        ║",
       })
    want.push_back(r);
  want.insert(want.end(), kTableEnd.begin(), kTableEnd.end());
  want.push_back("\f");
  EXPECT_EQ(listing(kDemo, XrefMode::Identifiers), want);
}

TEST_F(Xref, GoldenKeywordTable) {
  std::vector<std::string> want = {
      "║ ->          ║   4  11                                                        ║",
      "║ BEGIN       ║   7                                                            ║",
      "║ DIM         ║   3                                                            ║",
      "║ END         ║   6  10  12                                                    ║",
      "║ FOR         ║   8  10                                                        ║",
      "║ PRINT(      ║   9  11                                                        ║",
      "║ PROCEDURE   ║   4   6                                                        ║",
      "║ PROGRAM     ║   1  12                                                        ║",
      "║ TO          ║   8                                                            ║",
  };
  EXPECT_EQ(entry_rows(kDemo, XrefMode::Keywords), want);
}

TEST_F(Xref, EveryRowIsEightyCharacters) {
  XrefTable t = build(kDemo, XrefMode::Identifiers);
  StringOutput out;
  ListingConsole printer;
  write_xref_table(t, "DEMO.r", out, printer);
  // The raw CP437 text is measured here, where a frame character is one byte and the size is
  // therefore the column count; in UTF-8 each frame character would count as three.
  auto l = lines_of(out.out);
  ASSERT_GE(l.size(), 5u);
  // Starts at 2 to skip the title and the blank line, and stops before the last line, which is the
  // form feed.
  for (size_t k = 2; k + 1 < l.size(); ++k) EXPECT_EQ(l[k].size(), 80u) << k;
}

// The same source is built in both modes, and the two lists share no name: whatever the keyword
// list contains goes to one form, and the remaining names to the other. The map returns its keys
// sorted, so the expected lists are in code order and not in source order.
TEST_F(Xref, PredefinedNamesAndKeywordsOnlyInKeywordForm) {
  const std::string src = "X=MAXINT+MAXREAL Y=TRUE Z=FALSE D$=DATE$ T$=TIME$ P(A->B)\n";
  auto ident = build(src, XrefMode::Identifiers);
  std::vector<std::string> names;
  for (auto& [n, e] : ident.entries()) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "D$", "P(", "T$", "X", "Y", "Z"}));
  auto kw = build(src, XrefMode::Keywords);
  names.clear();
  for (auto& [n, e] : kw.entries()) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"->", "DATE$", "FALSE", "MAXINT", "MAXREAL",
                                             "TIME$", "TRUE"}));
}

TEST_F(Xref, SortedByCharacterCodesShorterFirst) {
  // The expected order follows the codes of the second character: '$' (36), '(' (40), '1' (49),
  // 'B' (66), '[' (91). A alone comes before them all, since a string sorts before its own
  // extensions.
  auto rows = entry_rows("B Z A1 AB A[1]=0 A$ A(1) A\n", XrefMode::Identifiers);
  std::vector<std::string> names;
  for (auto& r : rows) names.push_back(r.substr(4, 4));  // "║ " is 4 bytes of UTF-8
  EXPECT_EQ(names, (std::vector<std::string>{"A   ", "A$  ", "A(  ", "A1  ", "AB  ", "A[  ",
                                             "B   ", "Z   "}));
}

TEST_F(Xref, NumbersLowerCaseAndStringsAreNotListed) {
  // 1ABC begins with a digit and yields no name, not even ABC. PRINT( is missing because it is a
  // keyword, and lower-case words are skipped in either position, before "=" or alone on a line.
  auto t = build("X=12 1ABC=2 abc=3 PRINT(\"QUOTED\") !COMMENT\nlower\n", XrefMode::Identifiers);
  std::vector<std::string> names;
  for (auto& [n, e] : t.entries()) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"X"}));
}

// Tabs separate names as blanks do; a tab inside a string is no separator.
TEST_F(Xref, TabsAreReadAsBlanks) {
  // If the tab inside the quotes split the string, A or B would show up among the names.
  auto t = build("\tX=1\tY=2\tPRINT(\"A\tB\")\n\t\tFOR\tI=1\tTO\tN\n", XrefMode::Identifiers);
  std::vector<std::string> names;
  for (auto& [n, e] : t.entries()) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"I", "N", "X", "Y"}));
}

// A comparison inside an expression: the name before each relational character is listed
// as written, never glued to the name after it (N1 or AB), and "<=", "<>", "->" stay whole.
TEST_F(Xref, NamesAroundRelationalsStayApart) {
  const std::string src =
      "PRIMO=N>1 OK=A<=B C=X<>Y\n"
      "P(U=V->W) T$=\"A>B\" Z=Q1>=INT(R)\n";
  std::vector<std::string> names;
  auto t = build(src, XrefMode::Identifiers);
  for (auto& [n, e] : t.entries()) names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "N", "OK", "P(", "PRIMO", "Q1",
                                             "R", "T$", "U", "V", "W", "X", "Y", "Z"}));
  EXPECT_EQ(t.entries().at("N").lines, std::vector<int>{1});
  names.clear();
  t = build(src, XrefMode::Keywords);
  for (auto& [n, e] : t.entries()) names.push_back(n);
  // "<=", "<>" and ">=" are not in the keyword list, so of the operators only "->" is listed.
  EXPECT_EQ(names, (std::vector<std::string>{"->", "INT("}));
}

TEST_F(Xref, LongNamesAreCutTo12ButComparedWhole) {
  auto rows = entry_rows("VERYLONGNAME2=1\nVERYLONGNAME1=2 VERYLONGNAME1=3\n", XrefMode::Identifiers);
  std::vector<std::string> want = {
      "║ VERYLONGNAME║   2   2                                                        ║",
      "║ VERYLONGNAME║   1                                                            ║",
  };
  EXPECT_EQ(rows, want);
}

TEST_F(Xref, MoreThanSixteenOccurrencesWrapToFurtherRows) {
  // A row has 64 columns, room for 16 fields of 4, so the 40 fields fill rows of 16, 16 and 8. The
  // further rows leave the name column blank.
  std::string src;
  for (int k = 1; k <= 20; ++k) src += "N=N+1\n";  // N twice on every line: 40 fields
  auto rows = entry_rows(src, XrefMode::Identifiers);
  std::vector<std::string> want = {
      "║ N           ║   1   1   2   2   3   3   4   4   5   5   6   6   7   7   8   8║",
      "║             ║   9   9  10  10  11  11  12  12  13  13  14  14  15  15  16  16║",
      "║             ║  17  17  18  18  19  19  20  20                                ║",
  };
  EXPECT_EQ(rows, want);
}

TEST_F(Xref, LineNumbersFromOneThousandFillTheirField) {
  std::string src;
  for (int k = 1; k <= 1001; ++k) src += (k >= 999 ? "K=1\n" : "\n");
  auto rows = entry_rows(src, XrefMode::Identifiers);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], "║ K           ║ 99910001001                                                    ║");
  EXPECT_EQ(line_field(9999), "9999");
  EXPECT_EQ(line_field(7), "   7");
}

// Beyond 9999 a number keeps all its digits behind a blank, and a row takes only the whole
// fields that fit in its 64 columns.
TEST_F(Xref, LinesBeyond9999KeepAllTheirDigits) {
  EXPECT_EQ(line_field(10000), " 10000");
  EXPECT_EQ(line_field(123456), " 123456");
  XrefTable t;
  // Each field is 6 characters here: ten take 60 columns, and an eleventh would need 66, more than
  // the 64 available. The 12 occurrences therefore split into 10 and 2, with four blanks closing
  // the first row.
  for (int k = 0; k < 12; ++k) t.record("Q", 10000 + k);
  StringOutput out;
  ListingConsole printer;
  write_xref_table(t, "BIG.r", out, printer);
  auto l = lines_of(platform::cp437_to_utf8(out.out));
  ASSERT_GE(l.size(), 8u);
  EXPECT_EQ(l[6], "║ Q           ║ 10000 10001 10002 10003 10004 10005 10006 10007 10008 10009    ║");
  EXPECT_EQ(l[7], "║             ║ 10010 10011                                                    ║");
}

TEST_F(Xref, CommentLinesAreCountedButContributeNothing) {
  auto rows = entry_rows("! FIRST\n  ! SECOND ONE=1\n\nONE=1 ! TWO=2\nTWO=2\n", XrefMode::Identifiers);
  std::vector<std::string> want = {
      "║ ONE         ║   4                                                            ║",
      "║ TWO         ║   5                                                            ║",
  };
  EXPECT_EQ(rows, want);
}

TEST_F(Xref, ContinuationLineKeepsItsNames) {
  auto t = build("FOR I=1\nTO LIMIT\n", XrefMode::Identifiers);
  // Asserted first because at() throws when the key is missing.
  ASSERT_EQ(t.entries().count("LIMIT"), 1u);
  EXPECT_EQ(t.entries().at("LIMIT").lines, std::vector<int>{2});
}

TEST_F(Xref, EmptyTableHasOnlyItsFrame) {
  std::vector<std::string> want = {"  PROGRAMMA   : DEMO.r", ""};
  want.insert(want.end(), kTableTop.begin(), kTableTop.end());
  want.insert(want.end(), kTableEnd.begin(), kTableEnd.end());
  want.push_back("\f");
  // The source has a comment, a blank line and a bare number, none of which yields a name.
  EXPECT_EQ(listing("! nothing\n\n123\n", XrefMode::Identifiers), want);
  // On the screen: no form feed, and the screen is cleared first.
  testing_support::RecordingConsole screen(true, 25);
  StringOutput out;
  screen.out = &out;
  write_xref_table(XrefTable{}, "DEMO.r", out, screen);
  EXPECT_EQ(out.out.find('\f'), std::string::npos);
  EXPECT_EQ(screen.events, std::vector<std::string>{"cls@0"});
}

// With 25 lines the limit is 22 rows: 6 head lines and 17 entries make 23, the first count above
// it. With 50 lines the limit is 47, passed at 6 + 42 = 48.
struct PagingCase {
  int lines;
  int first_pause_after;  // entries
};

class XrefPaging : public Xref, public ::testing::WithParamInterface<PagingCase> {};

// Six head lines, then one row an entry: the pause comes when the rows pass L - 3, after
// the entry, and the count starts again at 1 on the cleared screen.
TEST_P(XrefPaging, PausesWhenTheRowsPassLinesMinusThree) {
  const PagingCase c = GetParam();
  XrefTable t;
  for (int k = 0; k < 100; ++k) t.record("N" + std::to_string(1000 + k), 1);
  testing_support::RecordingConsole screen(true, c.lines);
  StringOutput out;
  screen.out = &out;
  write_xref_table(t, "DEMO.r", out, screen);
  // The 100 entries are enough for two pauses even on 50 lines, after entries 42 and 89, which
  // gives the five events cls, wait, cls, wait, cls.
  ASSERT_GE(screen.events.size(), 5u);
  EXPECT_EQ(screen.events[0], "cls@0");
  // The number in an event is the count of lines already written when it happened, so it includes
  // the six head lines.
  EXPECT_EQ(screen.events[1], "wait@" + std::to_string(6 + c.first_pause_after));
  EXPECT_EQ(screen.events[2], "cls@" + std::to_string(6 + c.first_pause_after));
  // Then a full screen of L - 3 rows each time.
  EXPECT_EQ(screen.events[3],
            "wait@" + std::to_string(6 + c.first_pause_after + c.lines - 3));
}

INSTANTIATE_TEST_SUITE_P(Lines, XrefPaging,
                         ::testing::Values(PagingCase{25, 17}, PagingCase{50, 42}));

TEST_F(Xref, AnEntryOfSeveralRowsCountsEveryRow) {
  XrefTable t;
  // 40 occurrences take rows of 16, 16 and 8, and A sorts before every B name. Head and A use 9
  // rows, so 14 entries of one row each bring the count to 23, just above the limit of 22.
  for (int k = 0; k < 40; ++k) t.record("A", k + 1);  // 3 rows
  for (int k = 0; k < 20; ++k) t.record("B" + std::to_string(k), 1);
  testing_support::RecordingConsole screen(true, 25);
  StringOutput out;
  screen.out = &out;
  write_xref_table(t, "DEMO.r", out, screen);
  ASSERT_GE(screen.events.size(), 2u);
  EXPECT_EQ(screen.events[1], "wait@" + std::to_string(6 + 3 + 14));
}

// --- key.dat --------------------------------------------------------------------------

TEST_F(Xref, KeyDatIsReadFromTheCurrentFolderOrTheDataFolder) {
  const std::filesystem::path data = "/davo-memory/data";  // on the folder's file system
  // key.dat exists in the data folder alone, so load succeeds only by going on after the current
  // folder has none.
  folder_.disk().put(data / "key.dat", testing_support::key_dat_text());
  platform::Files files(folder_.disk(), folder_.path(), data);
  KeywordList k;
  k.load(files, 3);
  EXPECT_TRUE(k.contains("PRINT("));
  EXPECT_TRUE(k.contains("->"));
  EXPECT_TRUE(k.contains("FALSE"));
  // The comparison is exact: the start of a keyword is not a match, and the bracket in "PRINT(" is
  // part of the word.
  EXPECT_FALSE(k.contains("PRIN"));
  EXPECT_FALSE(k.contains("X"));
  // load gives its channel back, so the caller can use number 3 again.
  EXPECT_FALSE(files.is_open(3));
}

TEST_F(Xref, MissingOrShortKeyDatIsMessage4) {
  // This Files is given no data folder, and the current one is still empty, so the first load
  // finds no key.dat. The second finds one with 2 of the 80 lines. Both report the same message,
  // and for the short file the code of the underlying error is checked as well.
  platform::Files files(folder_.disk(), folder_.path());
  KeywordList k;
  try {
    k.load(files, 3);
    ADD_FAILURE();
  } catch (const ListingFailure& f) {
    EXPECT_EQ(f.message, kMessageTables);
  }
  folder_.write("key.dat", "PROGRAM\nBEGIN\n");
  try {
    k.load(files, 3);
    ADD_FAILURE();
  } catch (const ListingFailure& f) {
    EXPECT_EQ(f.message, kMessageTables);
    EXPECT_EQ(f.code, 62);
  }
}

// --- bad input ------------------------------------------------------------------------

TEST_F(Xref, TooManyNamesOrStatementsAreRuntimeError9) {
  std::string names;
  // One new name a line keeps each line far below the statement limit, so only the table's limit
  // of 500 names can be what fails.
  for (int k = 0; k < 600; ++k) names += "N" + std::to_string(k) + "=1\n";
  ListingFailure f = failure_of(names);
  EXPECT_EQ(f.message, kMessageRuntimeError);
  EXPECT_EQ(f.code, 9);

  std::string many;
  // Here X is a single name, so the 60 statements on one line are what fails.
  for (int k = 0; k < 60; ++k) many += "X=1 ";
  f = failure_of("Y=1\n" + many + "\n");
  EXPECT_EQ(f.message, kMessageRuntimeError);
  EXPECT_EQ(f.code, 9);

  // Exactly 500 names and 50 statements are still fine.
  std::string ok;
  // Ten lines of 50 bare names reach both limits without passing them. The last line adds 50
  // statements but reuses N0, so the table stays at 500 entries.
  for (int k = 0; k < 500; ++k) ok += "N" + std::to_string(k) + (k % 50 == 49 ? "\n" : " ");
  std::string fifty;
  for (int k = 0; k < 50; ++k) fifty += "N0=1 ";
  EXPECT_EQ(build(ok + fifty + "\n", XrefMode::Identifiers).entries().size(), 500u);
}

TEST_F(Xref, VeryLongLinesEndCleanly) {
  // One name of 100,000 characters is listed, cut to 12.
  auto rows = entry_rows(std::string(100000, 'W') + "=1\n", XrefMode::Identifiers);
  ASSERT_EQ(rows.size(), 1u);
  // 16 bytes are the frame character and blank, 4 bytes in UTF-8, and the 12 characters kept of
  // the name.
  EXPECT_EQ(rows[0].substr(0, 16), "║ WWWWWWWWWWWW");
  // 100,000 characters of one expression: more than 100 tokens.
  std::string expr = "X=1";
  while (expr.size() < 100000) expr += "+X";
  ListingFailure f = failure_of(expr + "\n");
  EXPECT_EQ(f.message, kMessageRuntimeError);
  EXPECT_EQ(f.code, 9);
  // 100,000 characters of blanks and words: more than 50 statements.
  std::string words;
  while (words.size() < 100000) words += "AB ";
  f = failure_of(words + "\n");
  EXPECT_EQ(f.code, 9);
}

TEST_F(Xref, BinaryJunkGivesATableOrAFailureNeverACrash) {
  // A fixed seed makes the junk the same on every run, so a failing round can be repeated.
  std::mt19937 rng(5);
  for (int round = 0; round < 20; ++round) {
    std::string junk;
    for (int k = 0; k < 4000; ++k) junk += char(rng() & 0xFF);
    folder_.write("DEMO.r", junk);
    platform::Files files(folder_.disk(), folder_.path());
    files.open(1, "DEMO.r", platform::OpenMode::Input);
    try {
      XrefTable t = build_xref(files, 1, keywords_, XrefMode::Identifiers);
      StringOutput out;
      ListingConsole printer;
      write_xref_table(t, "DEMO.r", out, printer);
      // Whatever the bytes were, a recorded name must be "->" or begin with a capital letter. An
      // empty name would fail too, as its n[0] is the null character.
      for (auto& [n, e] : t.entries()) EXPECT_TRUE(n == "->" || (n[0] >= 'A' && n[0] <= 'Z'));
    } catch (const ListingFailure& f) {
      // Junk may overflow a limit, but it must not surface as a failed line read, which has
      // another message.
      EXPECT_EQ(f.message, kMessageRuntimeError);
    }
    files.close(1);
  }
}

}  // namespace
}  // namespace listings
