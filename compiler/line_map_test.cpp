// The line map beside the BASIC program: what it says for each BASIC line of a real compile
// (includes, several statements on a line, a procedure left out), that it belongs to the
// .BAS written with it, and that the reader refuses every damaged map instead of guessing.
#include "compiler/line_map.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "testsupport/compiler/compile_for_test.h"

namespace compiler {
namespace {

struct Where {
  int basic, statement, file, line;
  std::string statement_text, line_text;
};

std::vector<Where> places(const LineMap& map) {
  std::vector<Where> out;
  for (const LineMap::Line& l : map.lines)
    out.push_back({l.basic, l.statement, l.file, l.line, l.text, map.text(l.file, l.line)});
  return out;
}

bool operator==(const Where& a, const Where& b) {
  return a.basic == b.basic && a.statement == b.statement && a.file == b.file &&
         a.line == b.line && a.statement_text == b.statement_text && a.line_text == b.line_text;
}
void PrintTo(const Where& w, std::ostream* os) {
  *os << w.basic << "/" << w.statement << " " << w.file << ":" << w.line << " [" << w.statement_text
      << "] [" << w.line_text << "]";
}

TEST(LineMap, EveryWrittenLineNamesItsFileAndPhysicalLine) {
  const std::string source =
      "PROGRAM P\n"
      "!$INCLUDE=\"LIB.INC\"\n"
      "PROCEDURE NEVER\n"
      "  PRINT(0)\n"
      "END PROCEDURE\n"
      "BEGIN\n"
      "  A=1 B=0\n"
      "  FOR I=1\n"
      "    TO 3\n"
      "    METTI(I)\n"
      "  END FOR\n"
      "END PROGRAM\n";
  const std::string lib = "DIM V[5]\r\nPROCEDURE METTI(K)\r\n  V[K]=1/B\r\nEND PROCEDURE\r\n";
  TestCompile r = compile_for_test(source, {{"LIB.INC", lib}});
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  std::optional<LineMap> map = parse_line_map(platform::utf8_to_cp437(r.line_map));
  ASSERT_TRUE(map) << r.line_map;
  EXPECT_EQ(map->bas, fingerprint(r.basic));
  EXPECT_EQ(map->files, (std::vector<std::string>{"PROG.r", "LIB.INC"}));
  // The texts as compiled, so that a source edited afterwards is told apart.
  EXPECT_EQ(map->sources, (std::vector<Fingerprint>{fingerprint(source), fingerprint(lib)}));
  EXPECT_TRUE(map->same_source(1, lib));
  EXPECT_FALSE(map->same_source(1, lib + "X=1\r\n"));
  EXPECT_FALSE(map->same_source(2, lib));
  // Statements 6-8 (PROCEDURE NEVER ... END PROCEDURE) are left out of the program, and so
  // of the map; the FOR joined over two lines starts on the first.
  EXPECT_EQ(places(*map), (std::vector<Where>{
                              {1, 1, 0, 1, "PROGRAM P", "PROGRAM P"},
                              {2, 2, 1, 1, "DIM V[5]", "DIM V[5]"},
                              {3, 3, 1, 2, "PROCEDURE METTI(K)", "PROCEDURE METTI(K)"},
                              {4, 4, 1, 3, "V[K]=1/B", "  V[K]=1/B"},
                              {5, 5, 1, 4, "END PROCEDURE", "END PROCEDURE"},
                              {9, 9, 0, 6, "BEGIN", "BEGIN"},
                              {10, 10, 0, 7, "A=1", "  A=1 B=0"},
                              {11, 11, 0, 7, "B=0", "  A=1 B=0"},
                              {12, 12, 0, 8, "FOR I=1 TO 3", "  FOR I=1"},
                              {13, 13, 0, 10, "METTI(I)", "    METTI(I)"},
                              {14, 14, 0, 11, "END FOR", "  END FOR"},
                              {15, 15, 0, 12, "END PROGRAM", "END PROGRAM"},
                          }));
  EXPECT_EQ(map->find(6), nullptr);
  EXPECT_EQ(map->find(16), nullptr);  // the run-time error line
  // The .BAS really has those lines: the map's numbers are the program's.
  EXPECT_NE(r.basic.find("\r\n4V(K)=1/B\r\n"), std::string::npos) << r.basic;
}

TEST(LineMap, AccentedTextIsUtf8OnDiskAndComesBackAsWritten) {
  TestCompile r = compile_for_test("PROGRAM P\nBEGIN\n  PRINT(\"città\")\nEND PROGRAM\n");
  ASSERT_EQ(r.outcome.kind, CompileOutcome::Written) << r.report;
  EXPECT_NE(r.line_map.find("TEXT 0 3   PRINT(\"città\")\r\n"), std::string::npos) << r.line_map;
  std::optional<LineMap> map = parse_line_map(platform::utf8_to_cp437(r.line_map));
  ASSERT_TRUE(map);
  EXPECT_EQ(map->text(0, 3), "  PRINT(\"citt\x85\")");
}

TEST(LineMap, NoProgramNoMap) {
  TestCompile r = compile_for_test("PROGRAM P\nBEGIN\n  A = 1\nEND PROGRAM\n");
  EXPECT_EQ(r.outcome.kind, CompileOutcome::Errors);
  EXPECT_EQ(r.line_map, "");
}

TEST(LineMap, TheReaderRefusesADamagedMap) {
  LineMap map;
  map.bas = fingerprint("0CLEAR\r\n");
  map.files = {"P.r", "LIB INC.inc"};
  map.sources = {fingerprint("PROGRAM P\r\n"), Fingerprint{}};
  map.lines = {{1, 1, 0, 1, "PROGRAM P"}, {2, 2, 1, 7, "A=1"}};
  map.texts = {{{0, 1}, "PROGRAM P"}, {{1, 7}, "  A=1  ! set"}};
  const std::string good = format_line_map(map);
  std::optional<LineMap> back = parse_line_map(good);
  ASSERT_TRUE(back) << good;
  EXPECT_EQ(format_line_map(*back), good);
  EXPECT_EQ(back->file_name(1), "LIB INC.inc");
  EXPECT_EQ(back->sources, map.sources);
  EXPECT_EQ(back->text(1, 7), "  A=1  ! set");
  EXPECT_EQ(back->find(2)->text, "A=1");

  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string t = good;
    size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  const std::string damaged[] = {
      "",
      good.substr(0, 10),                                     // cut inside the header
      replaced("DAVO-LINE-MAP 1", "DAVO-LINE-MAP 2"),          // another version
      replaced("BAS 8 ", "BAS x8 "),                           // a bad size
      replaced("BAS 8 ", "LINE 1 1 0 1 X\r\nBAS 8 "),          // a line before its file
      replaced("LINE 2 2 1 7", "LINE 2 2 2 7"),                 // a file that is not there
      replaced("LINE 2 2 1 7", "LINE 1 2 1 7"),                 // lines out of order
      replaced("LINE 2 2 1 7 A=1", "LINE 2 2 1 7"),             // no statement
      replaced("LINE 2 2 1 7", "LINE 2 2 1 -7"),                // a negative line
      replaced("FILE 1 ", "FILE 2 "),                           // files out of order
      replaced("FILE 1 0 0000000000000000 ", "FILE 1 "),         // no fingerprint
      replaced("TEXT 0 1", "WHAT 0 1"),                         // an unknown record
      good.substr(0, good.find("BAS")) + "FILE 0 0 0 P.r\r\n",  // no BAS record
  };
  for (const std::string& t : damaged) EXPECT_FALSE(parse_line_map(t)) << t;
  // A map cut after a whole record is still a map, just a shorter one: its lines are right.
  std::optional<LineMap> cut = parse_line_map(good.substr(0, good.find("LINE 2")));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->find(2), nullptr);
}

TEST(LineMap, FingerprintAndName) {
  EXPECT_EQ(fingerprint(""), (Fingerprint{0, 0xcbf29ce484222325ULL}));
  EXPECT_EQ(fingerprint("a").hash, 0xaf63dc4c8601ec8cULL);  // FNV-1a 64 of "a"
  EXPECT_NE(fingerprint("10PRINT 1\r\n"), fingerprint("10PRINT 2\r\n"));
  const std::pair<std::string, std::string> names[] = {
      {"DEMO.BAS", "DEMO.MAP"}, {"out/x.bas", "out/x.MAP"}, {"a.b/PROG", "a.b/PROG.MAP"},
      {"PROG", "PROG.MAP"}};
  for (const auto& [bas, map] : names) EXPECT_EQ(line_map_name(bas), map) << bas;
}

}  // namespace
}  // namespace compiler
