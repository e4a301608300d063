// Template insertion with the placeholder's indentation and the boundary rules, and what
// F2 deletes below a placeholder line.
#include "loe/expansion.h"

#include <gtest/gtest.h>

namespace loe {
namespace {

std::vector<std::string> indented(const std::vector<std::string>& lines, int n) {
  std::vector<std::string> r;
  for (auto& l : lines) r.push_back(std::string(size_t(n), ' ') + l);
  return r;
}

// Every template, on a placeholder line indented by 4: its lines follow the unchanged
// placeholder line, each with 4 more blanks than in the catalogue.
TEST(Insertion, EveryTemplateGetsThePlaceholderIndentation) {
  struct Case {
    const Template* t;
    const char* placeholder;
  };
  std::vector<Case> cases;
  for (int i = 1; i <= kDeclarationTemplates; ++i)
    cases.push_back({&declaration_template(i), kDeclaration});
  for (int i = 1; i <= kStatementTemplates; ++i)
    cases.push_back({&statement_template(i), kStatement});
  cases.push_back({&case_label_template(), kCaseLabel});
  for (const Case& c : cases) {
    const std::string ph = std::string("    ") + c.placeholder;
    Program p{{"A", ph, "B"}, 0};
    insert_template(p, 2, *c.t, placeholder_indent(ph));
    std::vector<std::string> want = {"A", ph};
    for (auto& l : indented(c.t->lines, 4)) want.push_back(l);
    want.push_back("B");
    EXPECT_EQ(p.lines, want) << c.t->lines[0];
    // Each template ends with a copy of its placeholder line.
    EXPECT_EQ(p.lines[p.lines.size() - 2], ph) << c.t->lines[0];
  }
}

TEST(Insertion, CatalogueSizesAndTheIfTemplate) {
  const int counts[] = {7, 4, 4, 4, 4, 6, 2, 2, 2, 2, 2, 2, 3, 3, 2,
                        2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  for (int i = 1; i <= kStatementTemplates; ++i)
    EXPECT_EQ(int(statement_template(i).lines.size()), counts[i - 1]) << i;
  EXPECT_EQ(statement_template(29).lines[0], "SHELL(espressione)");
  Program p{{"    {istruzione}"}, 0};
  insert_template(p, 1, statement_template(1), 4);
  EXPECT_EQ(p.lines[1], "    IF condizione");
  EXPECT_EQ(p.lines[2], "      THEN");  // 6 blanks
  EXPECT_EQ(p.lines[3], "        {istruzione}");
}

TEST(Insertion, BoundaryRulesOfANewProgram) {
  Program m = new_main_program();
  // CONST on line 2: allowed, the boundary moves down by the template's 2 lines.
  EXPECT_TRUE(declaration_allowed(m, 2, 1));
  insert_template(m, 2, declaration_template(1), 0);
  EXPECT_EQ(m.boundary, 5);
  EXPECT_EQ(m.line(5), "BEGIN");
  // PROCEDURE on line 2 of a new program: allowed, boundary unchanged.
  Program n = new_main_program();
  EXPECT_TRUE(declaration_allowed(n, 2, 4));
  insert_template(n, 2, declaration_template(4), 0);
  EXPECT_EQ(n.boundary, 3);
  EXPECT_EQ(n.line(3), "PROCEDURE nome(lista)");
  // Below the procedure, CONST is refused; PROCEDURE, EXCEPTION and FORWARD are not.
  EXPECT_FALSE(declaration_allowed(n, 6, 1));
  for (int pos = 4; pos <= 6; ++pos) EXPECT_TRUE(declaration_allowed(n, 6, pos));
  // FUNCTION moves the boundary by 4.
  Program f = new_main_program();
  insert_template(f, 2, declaration_template(3), 0);
  EXPECT_EQ(f.boundary, 7);
}

TEST(Insertion, AReloadedLibraryRefusesDeclarationsOneToThree) {
  Program lib = new_library();
  insert_template(lib, 1, declaration_template(4), placeholder_indent(lib.line(1)));
  Program reloaded = program_from_lines(lib.lines);
  EXPECT_EQ(reloaded.boundary, 0);
  for (int line = 1; line <= reloaded.count(); ++line) {
    for (int pos = 1; pos <= 3; ++pos) EXPECT_FALSE(declaration_allowed(reloaded, line, pos));
    for (int pos = 4; pos <= 6; ++pos) EXPECT_TRUE(declaration_allowed(reloaded, line, pos));
  }
}

TEST(Insertion, CommentLinesGoToColumnOneAndMoveTheBoundary) {
  Program m = new_main_program();
  insert_comment(m, 2, "$KEY");
  EXPECT_EQ(m.line(3), "!$KEY");
  EXPECT_EQ(m.boundary, 4);
  insert_comment(m, 5, "");
  EXPECT_EQ(m.line(6), "!");
  EXPECT_EQ(m.boundary, 4);
}

// F2: the first line of the construct and what goes.
struct DeleteCase {
  const char* name;
  std::vector<std::string> below;  // the lines under the placeholder line
  Deletion::Status status;
  int count;
};

class DeletionTable : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeletionTable, MeasuresFromTheLineBelowThePlaceholder) {
  const DeleteCase& c = GetParam();
  Program p{{"  {istruzione}"}, 0};
  for (auto& l : c.below) p.lines.push_back(l);
  p.lines.push_back("ZZZ=1");  // a line outside every construct
  const Deletion d = measure_deletion(p, 1, 1);
  EXPECT_EQ(d.status, c.status);
  if (c.status == Deletion::kOk) {
    EXPECT_EQ(d.first, 2);
    EXPECT_EQ(d.count, c.count);
    delete_lines(p, d.first, d.count);
    EXPECT_EQ(p.lines.back(), "ZZZ=1");  // never a line outside the construct
  }
}

const std::string I = "  {istruzione}";
INSTANTIATE_TEST_SUITE_P(
    Rows, DeletionTable,
    ::testing::Values(
        DeleteCase{"exit", {"  EXIT IF A=1", I}, Deletion::kOk, 2},
        DeleteCase{"forward", {"  PROCEDURE P(A)", "     FORWARD", I}, Deletion::kOk, 3},
        DeleteCase{
            "function", {"  FUNCTION F(X)", "     F=X", "  END FUNCTION", I}, Deletion::kOk, 4},
        DeleteCase{
            "procedure",
            {"  PROCEDURE P(A)", "     {istruzione}", "     IF A THEN", "  END PROCEDURE", I},
            Deletion::kOk,
            5},
        DeleteCase{"exception",
                   {"  EXCEPTION", "     {istruzione}", "  END EXCEPTION", I},
                   Deletion::kOk,
                   4},
        // The EXIT IF inside the IF is no IF of its own.
        DeleteCase{"if",
                   {"  IF A", "    THEN", "      EXIT IF B", "      {istruzione}", "    ELSE",
                    "      PRINT(\"IF \")", "  END IF", I},
                   Deletion::kOk,
                   8},
        DeleteCase{
            "nested if",
            {"  IF A", "    THEN", "      IF B", "        THEN", "      END IF", "  END IF", I},
            Deletion::kOk,
            7},
        DeleteCase{"while", {"  WHILE A", "    {istruzione}", "  END WHILE", I}, Deletion::kOk, 4},
        DeleteCase{"repeat", {"  REPEAT", "    {istruzione}", "  UNTIL A", I}, Deletion::kOk, 4},
        DeleteCase{"for",
                   {"  FOR I=1 TO 3", "    FOR J=1 TO 2", "    END FOR", "  END FOR", I},
                   Deletion::kOk,
                   5},
        DeleteCase{"case",
                   {"  CASE X OF", "    1->", "      {istruzione}", "    END ->",
                    "    {case_label}", "    OTHERWISE", "      {istruzione}", "  END CASE", I},
                   Deletion::kOk,
                   9},
        DeleteCase{"seek", {"  SEEK(lista)", "  INPUT(lista)", I}, Deletion::kOk, 3},
        DeleteCase{"until", {"  UNTIL condizione"}, Deletion::kRefused, 0},
        DeleteCase{"begin", {"BEGIN"}, Deletion::kRefused, 0},
        DeleteCase{"end", {"END PROGRAM"}, Deletion::kRefused, 0},
        DeleteCase{"else", {"  ELSE"}, Deletion::kRefused, 0},
        DeleteCase{"otherwise", {"  OTHERWISE"}, Deletion::kRefused, 0},
        DeleteCase{"case label", {"  lista->"}, Deletion::kRefused, 0},
        DeleteCase{"other", {"  PRINT(lista)", I}, Deletion::kOk, 2},
        // A text that merely holds "IF " is an ordinary statement.
        DeleteCase{"text with IF", {"  PRINT(\"IF \")", I}, Deletion::kOk, 2},
        // Without the copy of the placeholder below it, only the statement goes.
        DeleteCase{"no copy", {"  PRINT(X)"}, Deletion::kOk, 1},
        DeleteCase{"comment", {"!note"}, Deletion::kOk, 1},
        // Names that begin with a keyword are plain statements: no REPEAT opens, no END
        // refuses, and the REPEAT around one is measured to its own UNTIL.
        DeleteCase{"name ENDX", {"  ENDX=1", I}, Deletion::kOk, 2},
        DeleteCase{"name REPEATS", {"  REPEATS=1", I, "  UNTIL A"}, Deletion::kOk, 2},
        DeleteCase{"repeat holding REPEATS",
                   {"  REPEAT", "    REPEATS=1", "    {istruzione}", "  UNTIL A", I},
                   Deletion::kOk,
                   5},
        DeleteCase{"not closed", {"  WHILE A", "    {istruzione}"}, Deletion::kNotClosed, 0}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Deletion, NeedsAPlaceholderAtOrRightOfTheCursorAndALineBelow) {
  Program p{{"  {istruzione}", "  PRINT(lista)", "  {istruzione}"}, 0};
  EXPECT_EQ(measure_deletion(p, 1, 4).status, Deletion::kNoPlaceholder);
  EXPECT_EQ(measure_deletion(p, 2, 1).status, Deletion::kNoPlaceholder);
  EXPECT_EQ(measure_deletion(p, 3, 1).status, Deletion::kRefused);  // nothing below
}

TEST(Deletion, AboveTheBoundaryTheBoundaryMovesUp) {
  Program m = new_main_program();
  insert_template(m, 2, declaration_template(2), 0);  // DIM on line 3
  ASSERT_EQ(m.boundary, 5);
  const Deletion d = measure_deletion(m, 2, 1);
  ASSERT_EQ(d.status, Deletion::kOk);
  EXPECT_EQ(d.count, 2);
  delete_lines(m, d.first, d.count);
  EXPECT_EQ(m.lines, new_main_program().lines);
  EXPECT_EQ(m.boundary, 3);
}

}  // namespace
}  // namespace loe
