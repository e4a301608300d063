// The pieces of the run-time error explanation without the interpreter: which .BAS files
// are the compiler's, the scratch copy's error line, the hand-over, and the texts shown for
// each state of the line map.
#include "vexor/runtime_error.h"

#include <gtest/gtest.h>

#include <set>

namespace vexor {
namespace {

const std::string kProgram =
    "0CLEAR ,,2048:ON ERROR GOTO 5\r\n"
    "1MACHINE$=\"PCIBM\"\r\n"
    "3A=0\r\n"
    "4PRINT 1/A\r\n"
    "5PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 4\r\n";

TEST(RuntimeError, OnlyTheCompilersProgramsAreRecognised) {
  std::optional<DavoProgram> p = recognise_program(kProgram);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->error_line, 5);
  EXPECT_EQ(p->numbers, (std::vector<int>{0, 1, 3, 4, 5}));
  EXPECT_TRUE(recognise_program(kProgram + "\r\n\r\n"));  // trailing empty lines
  const std::string error_line = "5PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 4\r\n";
  const std::string not_davo[] = {
      "",
      "10 PRINT 1/0\r\n20 SYSTEM\r\n",
      error_line,                                              // no header
      "0CLEAR ,,2048:ON ERROR GOTO 6\r\n" + error_line,       // the header names another line
      "0CLEAR ,,2048:ON ERROR GOTO 5\r\n" +                    // the error line changed
          std::string("5PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO 3\r\n"),
      kProgram + "6PRINT \"after\"\r\n",                      // something after it
      std::string("\x00\xff", 2),
  };
  for (const std::string& t : not_davo) EXPECT_FALSE(recognise_program(t)) << t;
}

TEST(RuntimeError, TheScratchCopyChangesOnlyTheErrorLine) {
  std::string scratch = scratch_program(*recognise_program(kProgram), "Y:VEXERR.TXT");
  const std::string kept = kProgram.substr(0, kProgram.rfind("5PRINT"));
  EXPECT_EQ(scratch.substr(0, kept.size()), kept);
  EXPECT_EQ(scratch.substr(kept.size()),
            "5PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":CLOSE:OPEN \"O\",#1,\"Y:VEXERR.TXT\":"
            "PRINT #1,ERR;ERL:CLOSE #1:GOTO 4\r\n");
}

TEST(RuntimeError, HandOver) {
  ASSERT_TRUE(parse_hand_over(" 11  4 \r\n"));
  EXPECT_EQ(parse_hand_over(" 11  4 \r\n")->err, 11);
  EXPECT_EQ(parse_hand_over(" 62  120 \r\n")->erl, 120);
  for (const char* bad : {"", " 11", "x y", " 0  4 ", " 11 -4 "})
    EXPECT_FALSE(parse_hand_over(bad)) << bad;
}

TEST(RuntimeError, EveryErrorADavoProgramMeetsHasItsOwnMeaning) {
  std::set<std::string> seen;
  for (int err : {4, 5, 6, 7, 9, 11, 13, 14, 15, 24, 25, 27, 52, 53, 54, 55, 57, 58, 61, 62,
                  63, 64, 67, 68, 70, 71, 75, 76}) {
    const std::string m = error_meaning(err);
    EXPECT_TRUE(seen.insert(m).second) << err << ": " << m;
  }
  EXPECT_EQ(error_meaning(11), "divisione per zero");
  EXPECT_EQ(error_meaning(62), "lettura oltre la fine del file: non ci sono altri dati da leggere");
  EXPECT_EQ(error_meaning(200), "errore senza descrizione");
}

TEST(RuntimeError, ExplanationForEachStateOfTheMap) {
  const DavoProgram p = *recognise_program(kProgram);
  compiler::LineMap map;
  map.files = {"CONTO.r", "LIB\x8A.INC"};
  map.lines = {{3, 3, 1, 2, "A=0"}, {4, 4, 0, 9, "PRINT(1/A)"}};
  map.texts = {{{0, 9}, "   PRINT(1/A)  "}, {{1, 2}, "  A=0 B=1"}};
  const CaughtError error{11, 4};

  Explanation e = explain(error, "CONTO.BAS", p, MapState::Found, &map);
  EXPECT_EQ(explanation_text(e, false),
            "Errore di esecuzione 11: divisione per zero.\n"
            "Nel file CONTO.r, riga 9 (istruzione 4):\n"
            "    PRINT(1/A)\n");
  e = explain({6, 3}, "CONTO.BAS", p, MapState::Found, &map);
  EXPECT_EQ(explanation_text(e, true),
            "LIBè.INC:2: Errore di esecuzione 6: overflow: un numero troppo grande (o un intero "
            "fuori da -32768..32767).\n"
            "LIBè.INC:2: Nel file LIBè.INC, riga 2 (istruzione 3):\n"
            "LIBè.INC:2:     A=0 B=1\n"
            "LIBè.INC:2:     (istruzione 3: A=0)\n");
  // A line the map does not list (the header) falls back to the BASIC line.
  e = explain({5, 1}, "CONTO.BAS", p, MapState::Found, &map);
  EXPECT_EQ(e.file, "CONTO.BAS");
  EXPECT_EQ(e.line, 2);
  EXPECT_EQ(e.lines.back(), "(Questa riga non viene da un'istruzione del sorgente DAVO.)");

  const std::pair<MapState, std::string> states[] = {
      {MapState::Missing, "(Manca la mappa delle righe CONTO.MAP: ricompilando il sorgente DAVO si vede la sua riga.)"},
      {MapState::Damaged, "(La mappa delle righe CONTO.MAP è danneggiata: ricompilando il sorgente DAVO si vede la sua riga.)"},
      {MapState::OtherVersion, "(La mappa delle righe CONTO.MAP è di un'altra versione del programma: ricompilando il sorgente DAVO si vede la sua riga.)"},
  };
  for (const auto& [state, note] : states) {
    // The map is passed but not believed: its line 9 must not appear.
    e = explain(error, "CONTO.BAS", p, state, &map);
    EXPECT_EQ(explanation_text(e, true),
              "CONTO.BAS:4: Errore di esecuzione 11: divisione per zero.\n"
              "CONTO.BAS:4: Alla riga 4 del programma BASIC CONTO.BAS:\n"
              "CONTO.BAS:4:     4PRINT 1/A\n"
              "CONTO.BAS:4: " + note + "\n");
  }
  // An ERL that is no line of the program (it cannot come from the error line, but a
  // hand-over is outside data).
  e = explain({11, 77}, "CONTO.BAS", p, MapState::Missing, nullptr);
  EXPECT_EQ(e.line, 0);
  EXPECT_EQ(e.lines[1], "Alla riga 77 del programma BASIC CONTO.BAS.");
}

}  // namespace
}  // namespace vexor
