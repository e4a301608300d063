// The program model: kind, declaration boundary, skeletons, the line limit, and loading of
// ".loe" files (damaged ones too).
#include "loe/model.h"

#include "loe/loe_test_support.h"
#include "platform/basic_error.h"

namespace loe {
namespace {

TEST(Model, KindComesFromTheFirstEightCharactersOfLineOne) {
  EXPECT_TRUE(program_from_lines({"PROGRAM X"}).is_main());
  EXPECT_FALSE(program_from_lines({" PROGRAM X"}).is_main());
  // The eighth character must be the blank after the word.
  EXPECT_FALSE(program_from_lines({"PROGRAMX"}).is_main());
  // With no lines, line(1) gives "", which does not match the heading.
  EXPECT_FALSE(program_from_lines({}).is_main());
}

TEST(Model, BoundaryIsTheFirstProcedureHeadingOrBegin) {
  std::vector<std::string> lines(12, "X=1");
  lines[6] = "PROCEDURE P(A)";
  lines[11] = "BEGIN";
  EXPECT_EQ(boundary_of(lines), 7);
  lines[6] = "  PROCEDURE P(A)";  // indented: not a heading in column 1
  EXPECT_EQ(boundary_of(lines), 12);
  // With the indented "BEGIN" no line matches any more, hence 0.
  lines[11] = " BEGIN";
  EXPECT_EQ(boundary_of(lines), 0);
}

TEST(Model, Skeletons) {
  Program m = new_main_program();
  EXPECT_EQ(m.lines, (std::vector<std::string>{"PROGRAM nome", "{dichiarazione}", "BEGIN",
                                               "  {istruzione}", "END PROGRAM"}));
  EXPECT_EQ(m.boundary, 3);
  EXPECT_TRUE(m.is_main());
  Program l = new_library();
  EXPECT_EQ(l.lines, std::vector<std::string>{"  {dichiarazione}"});
  // The skeleton sets this value itself; it is one more than the number of lines.
  EXPECT_EQ(l.boundary, 2);
  EXPECT_FALSE(l.is_main());
}

TEST(Model, InsertionPastTheLimitChangesNothing) {
  Program p = program_from_lines(std::vector<std::string>(3999, "X=1"));
  // 3999 + 1 reaches kMaxLines exactly, which is still accepted; only the next insertion is
  // refused.
  insert_lines(p, 1, {"A"});
  EXPECT_EQ(p.count(), 4000);
  const Program before = p;
  try {
    insert_lines(p, 1, {"B"});
    FAIL() << "no error";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), 9);
  }
  EXPECT_EQ(p.lines, before.lines);
  // Loading applies the same limit: 4001 lines throw before a Program is built.
  EXPECT_THROW(program_from_lines(std::vector<std::string>(4001, "X")), platform::BasicError);
}

TEST(Model, DeletionMovesTheBoundaryByTheLinesAboveIt) {
  Program p = program_from_lines({"A", "B", "C", "BEGIN", "D"});
  ASSERT_EQ(p.boundary, 4);
  delete_lines(p, 2, 2);
  EXPECT_EQ(p.boundary, 2);
  EXPECT_EQ(p.lines, (std::vector<std::string>{"A", "BEGIN", "D"}));
  delete_lines(p, 3, 1);  // below the boundary
  EXPECT_EQ(p.boundary, 2);
  delete_lines(p, 2, 5);  // past the end: only what is there
  EXPECT_EQ(p.lines, std::vector<std::string>{"A"});
}

TEST(Model, BlockPlaceholdersAreFoundFromTheCursorColumnInTheirOrder) {
  const std::string line = "  {istruzione} {dichiarazione}";
  Found f = find_block_placeholder(line, 1);
  ASSERT_TRUE(f);
  // The search tries {dichiarazione} first and finds it at position 15, although {istruzione}
  // stands at position 2.
  EXPECT_STREQ(f.text, kDeclaration);  // the first of the list, not the first in the line
  // Column 4 starts the search at position 3, one past the brace at position 2, so the placeholder
  // no longer matches.
  EXPECT_FALSE(find_block_placeholder("  {istruzione}", 4));  // right of the "{"
  EXPECT_TRUE(find_block_placeholder("  {istruzione}", 3));
  EXPECT_FALSE(find_block_placeholder("!{istruzione}", 1));  // a comment holds none
}

// real_disk() is not overridden here, so these tests run on the memory file system.
class LoadTest : public test::LoeFixture {};

TEST_F(LoadTest, AFileGivesBackItsLinesAndTheirBoundary) {
  // The text mixes CR LF, a lone LF and a lone CR, and its last line has no ending; each must
  // still separate lines, giving five.
  write_file("a.loe", "PROGRAM X\r\n{dichiarazione}\nBEGIN\r  {istruzione}\r\nEND PROGRAM");
  Program prog = load_program(*p().files, "a.loe");
  EXPECT_EQ(prog.lines, (std::vector<std::string>{"PROGRAM X", "{dichiarazione}", "BEGIN",
                                                  "  {istruzione}", "END PROGRAM"}));
  EXPECT_EQ(prog.boundary, 3);
}

TEST_F(LoadTest, DamagedFiles) {
  std::string big;
  // 5000 lines exceed the limit of 4000, so the load must end in error 9 and not in a shortened
  // program.
  for (int i = 0; i < 5000; ++i) big += "X=1\r\n";
  write_file("big.loe", big);
  try {
    load_program(*p().files, "big.loe");
    FAIL() << "5000 lines loaded";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), 9);
  }
  EXPECT_FALSE(p().files->is_open(2));  // nothing left open

  std::string junk;
  // 7919 is odd, so the low byte runs through all 256 values in every 256 steps, control
  // characters and line ends included. The junk is the same on each run.
  for (int i = 0; i < 4096; ++i) junk += char((i * 7919) & 0xFF);
  write_file("junk.loe", junk);
  Program j = load_program(*p().files, "junk.loe");
  // Only the bounds are checked: junk must load without an error as at least one line and stay
  // within the limit.
  EXPECT_GT(j.count(), 0);
  EXPECT_LE(j.count(), kMaxLines);

  write_file("long.loe", "PROGRAM " + std::string(100000, 'A') + "\r\nBEGIN\r\n");
  Program l = load_program(*p().files, "long.loe");
  ASSERT_EQ(l.count(), 2);
  // 8 characters of "PROGRAM " plus 100000 letters: a long line is neither cut nor split.
  EXPECT_EQ(l.line(1).size(), 100008u);

  // A file that does not exist is reported as an error, not loaded as an empty program.
  EXPECT_THROW(load_program(*p().files, "none.loe"), platform::BasicError);
}

}  // namespace
}  // namespace loe
