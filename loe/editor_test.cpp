// The editing screen and the keys on the headless backend: the screen after start-up, the
// cursor and paging edge cases, expansion through the menus, F2, F3 and F4 with refused and
// accepted phrases, F5, saving, printing, search, help and the run-time error report.
#include "loe/editor.h"

#include "loe/dialogs.h"
#include "loe/loe_test_support.h"
#include "loe/output.h"
#include "platform/text.h"

namespace loe {
namespace {
using namespace test;

const char kRow24[] =
    " F6 Abbandona    F7 Ins. Diretti F8 Ins. Comment F9 Salva & Cont F0 Salva & Esci";
const char kRow25[] =
    " F1 Esp. Templat F2 Canc. Templa F3 Esp. Frase   F4 Canc. Frase  F5 Prep. Compil";

std::vector<std::string> numbered(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("X=" + std::to_string(i));
  return v;
}

class EditorTest : public LoeFixture {
 protected:
  int line() const { return st_->line; }
  int row() const { return st_->row; }
  int col() const { return st_->col; }
};

TEST_F(EditorTest, TheScreenAfterStartUp) {
  with_work_file(new_main_program().lines);
  keys({fkey(6), "s"});
  platform::Screen at_start;
  console().on_present = [&](const platform::Screen& s) {
    if (console().pending() == 2) at_start = s;
  };
  ASSERT_TRUE(run());
  auto row = [&](int r) { return at_start.row_text(r); };
  std::string header(80, ' ');
  header.replace(0, 21, " Nome file : prog.loe");
  header.replace(27, 14, "   Template : ");
  header.replace(54, 16, "   Riga :  1    ");
  header.replace(74, 3, "PRG");
  EXPECT_EQ(row(1), header);
  for (int c = 1; c <= 80; ++c) ASSERT_EQ(at_start.attr_at(1, c), 0x70) << c;  // Barre 112
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(row(r), std::string(80, ' '));
  std::string ruler;
  for (int i = 0; i < 8; ++i) ruler += "\xC4\xC1\xC4\xC1\xC4\xC1\xC4\xC1\xC4\xC5";
  EXPECT_EQ(row(5), ruler);
  EXPECT_EQ(at_start.attr_at(5, 1), 0x1F);  // Menu 31
  EXPECT_EQ(row(6).substr(0, 13), "PROGRAM nome ");
  EXPECT_EQ(row(9), "  {istruzione}" + std::string(66, ' '));
  EXPECT_EQ(row(10).substr(0, 12), "END PROGRAM ");
  EXPECT_EQ(row(11), std::string(80, ' '));
  EXPECT_EQ(row(23), std::string(80, ' '));
  EXPECT_EQ(at_start.attr_at(6, 1), 0x70);  // the cursor
  EXPECT_EQ(at_start.attr_at(6, 2), 0x1F);
  EXPECT_EQ(at_start.attr_at(23, 80), 0x1F);
  EXPECT_EQ(row(24), kRow24);
  EXPECT_EQ(row(25), kRow25);
  for (int r : {24, 25})
    for (int k = 0; k < 5; ++k)
      for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(at_start.attr_at(r, k * 16 + c), c <= 4 ? 0x70 : 0x31) << r << "," << c;
}

TEST_F(EditorTest, AStartOnFiftyLines) {
  p().command_tail = "/50";
  with_work_file(numbered(60));
  keys({kEnd, fkey(6), "s"});
  platform::Screen at_end;
  console().on_present = [&](const platform::Screen& s) {
    if (console().pending() == 2) at_end = s;
  };
  ASSERT_TRUE(run());
  EXPECT_EQ(at_end.lines(), 50);
  EXPECT_EQ(at_end.row_text(49), kRow24);
  EXPECT_EQ(at_end.row_text(50), kRow25);
  EXPECT_EQ(at_end.row_text(48).substr(0, 5), "X=60 ");
  EXPECT_EQ(at_end.attr_at(48, 1), 0x70);
  EXPECT_EQ(at_end.row_text(6).substr(0, 5), "X=18 ");
  EXPECT_EQ(at_end.row_text(1).substr(54, 16), "   Riga :  60   ");
}

TEST_F(EditorTest, KeyLineAndWindowOnTallScreens) {
  for (int lines : {43, 50}) {
    state(numbered(100), lines);
    EXPECT_EQ(text(lines - 1), kRow24);
    EXPECT_EQ(text(lines), kRow25);
    EXPECT_EQ(trimmed_row(lines - 2), "X=" + std::to_string(lines - 7));
    press({kEnd});
    EXPECT_EQ(line(), 100);
    EXPECT_EQ(row(), lines - 2);
    EXPECT_EQ(trimmed_row(6), "X=" + std::to_string(100 - (lines - 7) + 1));
    press({kPgUp});
    EXPECT_EQ(line(), 100 - (lines - 8));
    EXPECT_EQ(row(), 6);
  }
}

TEST_F(EditorTest, CursorEdgeCases) {
  state(numbered(3));
  press({kEnd});
  EXPECT_EQ(line(), 3);
  EXPECT_EQ(row(), 8);
  EXPECT_EQ(attr(8, 1), 0x70);
  press({kUp});
  EXPECT_EQ(line(), 2);
  EXPECT_EQ(row(), 7);
  EXPECT_EQ(attr(8, 1), 0x1F);  // the cell left has its colour back
  press({kUp, kUp, kUp});
  EXPECT_EQ(line(), 1);

  state(numbered(20));
  press({kPgDn});
  EXPECT_EQ(line(), 18);
  EXPECT_EQ(row(), 6);
  EXPECT_EQ(trimmed_row(6), "X=18");
  EXPECT_EQ(trimmed_row(9), "");
  press({kPgDn});
  EXPECT_EQ(line(), 18);
  press({kUp});  // line 17 on row 6
  EXPECT_EQ(line(), 17);
  EXPECT_EQ(trimmed_row(6), "X=17");
  press({kPgUp});
  EXPECT_EQ(line(), 17);
  press({kEnd});  // 20 lines: the window ends with line 20 on row 23
  EXPECT_EQ(line(), 20);
  EXPECT_EQ(row(), 23);
  EXPECT_EQ(trimmed_row(6), "X=3");
  press({kHome});
  EXPECT_EQ(line(), 1);
  EXPECT_EQ(trimmed_row(6), "X=1");

  // Seventeen lines fit in the window: End shows them from line 1.
  state(numbered(17));
  press({kEnd});
  EXPECT_EQ(line(), 17);
  EXPECT_EQ(row(), 22);
  EXPECT_EQ(trimmed_row(6), "X=1");

  state(numbered(30));
  for (int i = 0; i < 17; ++i) press({kDown});
  EXPECT_EQ(row(), 23);
  press({kDown});
  EXPECT_EQ(line(), 19);
  EXPECT_EQ(row(), 23);
  EXPECT_EQ(trimmed_row(6), "X=2");
  EXPECT_EQ(trimmed_row(23), "X=19");
}

TEST_F(EditorTest, RightStopsAtColumnEightyAndOtherKeysDoNothing) {
  state({"", "X"});
  for (int i = 0; i < 100; ++i) press({kRight});
  EXPECT_EQ(col(), 80);
  EXPECT_EQ(attr(6, 80), 0x70);
  press({kLeft});
  EXPECT_EQ(col(), 79);
  const std::string before = screen().save_image();
  press({"a", "\r", "\x1b", "\b", " "});
  EXPECT_EQ(screen().save_image(), before);
  EXPECT_EQ(st_->prog.lines, (std::vector<std::string>{"", "X"}));
}

TEST_F(EditorTest, ExpandingThroughTheMenus) {
  EditorState& st = state(new_main_program().lines);
  press({kDown});  // line 2, "{dichiarazione}"
  // The menu starts on item 1 (CONST): Enter inserts it; the boundary moves to 5.
  keys({kEnter});
  press({fkey(1)});
  EXPECT_EQ(st.prog.line(3), "CONST lista");
  EXPECT_EQ(st.prog.boundary, 5);
  EXPECT_EQ(line(), 3);
  EXPECT_EQ(st.template_name, "Costanti ");
  EXPECT_EQ(text(1, 42, 50), "Costanti ");
  // On line 4, the new "{dichiarazione}": PROCEDURE (Right x3) is allowed, boundary kept.
  press({kDown});
  keys({kRight, kRight, kRight, kEnter});
  press({fkey(1)});
  EXPECT_EQ(st.prog.line(5), "PROCEDURE nome(lista)");
  EXPECT_EQ(st.prog.boundary, 5);
  EXPECT_EQ(st.template_name, "Procedura");
  // Below it CONST is refused with message k = 1 and the template name is emptied.
  press({kDown, kDown, kDown});  // line 8, "{dichiarazione}" under END PROCEDURE
  ASSERT_EQ(st.prog.line(8), "{dichiarazione}");
  keys({kLeft, kLeft, kLeft, kEnter, " "});  // back to CONST, then the key for the message
  press({fkey(1)});
  EXPECT_TRUE(was_shown(st.env.message(27)));
  EXPECT_EQ(st.template_name, "");
  EXPECT_EQ(st.prog.count(), 11);
  // The statement menu: 29 items over rows 2-4; Left from its first item is SHELL.
  press({kDown, kDown});  // BEGIN, then "  {istruzione}"
  ASSERT_EQ(st.prog.line(line()), "  {istruzione}");
  keys({kLeft, kEsc});
  press({fkey(1)});
  EXPECT_EQ(st.prog.count(), 11);
  EXPECT_EQ(st.selection, 36);
  EXPECT_TRUE(was_shown_prefix("Se      Per     PerOgni Mentre  Ripeti"));
  keys({kEnter});  // selection 36 is outside the menu: back to its first item, IF
  press({fkey(1)});
  EXPECT_EQ(st.prog.line(line()), "  IF condizione");
  EXPECT_EQ(st.prog.line(line() + 1), "    THEN");
  EXPECT_EQ(st.template_name, "Se       ");
  // F1 right of the "{" of the only placeholder: message k = 2.
  press({kDown, kDown});
  ASSERT_EQ(st.prog.line(line()), "      {istruzione}");
  for (int i = 0; i < 7; ++i) press({kRight});
  keys({" "});
  press({fkey(1)});
  EXPECT_TRUE(was_shown(st.env.message(28)));
}

TEST_F(EditorTest, CaseLabelsAreInsertedWithoutAMenu) {
  EditorState& st = state({"  CASE X OF", "    {case_label}", "    OTHERWISE"});
  press({kDown, fkey(1)});
  EXPECT_EQ(st.prog.line(3), "    lista->");
  EXPECT_EQ(st.prog.line(6), "    {case_label}");
  EXPECT_EQ(line(), 3);
}

TEST_F(EditorTest, DeletingConstructs) {
  EditorState& st = state({"  {istruzione}", "  WHILE A", "    {istruzione}", "  END WHILE",
                           "  {istruzione}", "  UNTIL condizione"});
  press({fkey(2)});
  EXPECT_EQ(st.prog.lines, (std::vector<std::string>{"  {istruzione}", "  UNTIL condizione"}));
  EXPECT_EQ(line(), 1);
  EXPECT_EQ(trimmed_row(7), "  UNTIL condizione");
  keys({" "});
  press({fkey(2)});  // refused above UNTIL
  EXPECT_TRUE(was_shown(st.env.message(30)));
  EXPECT_EQ(st.prog.count(), 2);
  // A construct that never closes: the run-time error report with number 9.
  state({"  {istruzione}", "  IF A", "    THEN"});
  keys({" "});
  press({fkey(2)});
  EXPECT_TRUE(was_shown("Errore : 9"));
  EXPECT_EQ(st_->prog.count(), 3);
}

TEST_F(EditorTest, FillingPhrasesWithF3) {
  EditorState& st = state({"  FOR var=espressione TO espressione STEP espressione"});
  type("I\r");
  press({fkey(3)});
  EXPECT_TRUE(was_shown("Che var inserisci ? I"));
  EXPECT_EQ(st.prog.line(1), "  FOR I=espressione TO espressione STEP espressione");
  type("1\r");
  press({fkey(3)});
  EXPECT_TRUE(was_shown("Che espressione inserisci ? 1"));
  EXPECT_EQ(st.prog.line(1), "  FOR I=1 TO espressione STEP espressione");
  // An answer in lower case is refused at its first letter; the phrase editor opens there.
  const unsigned beeps = screen().beep_count();
  type("dieci\r");
  keys({"D", "I", "E", "C", "I", kEnter});  // overwrite from position 1
  press({fkey(3)});
  EXPECT_EQ(screen().beep_count(), beeps + 1);
  EXPECT_EQ(st.prog.line(1), "  FOR I=1 TO DIECI STEP espressione");
  // An empty answer changes nothing.
  type("\r");
  press({fkey(3)});
  EXPECT_EQ(st.prog.line(1), "  FOR I=1 TO DIECI STEP espressione");
  // "Due": the phrase editor opens on the "u", the first character that never passes.
  unsigned char cursor_on = 0;
  const auto record = console().on_present;
  console().on_present = [&](const platform::Screen& s) {
    record(s);
    if (s.row_text(3).rfind("Due ", 0) == 0)
      for (int c = 1; c <= 3; ++c)
        if (s.attr_at(3, c) == 0x70) cursor_on = s.row_text(3)[size_t(c - 1)];
  };
  type("Due\r");
  keys({"U", "E", kEnter});
  press({fkey(3)});
  EXPECT_EQ(cursor_on, 'u');
  EXPECT_EQ(st.prog.line(1), "  FOR I=1 TO DIECI STEP DUE");
  // Nothing left right of the cursor: message k = 3.
  state({"  CLEAR"});
  keys({" "});
  press({fkey(3)});
  EXPECT_TRUE(was_shown(st_->env.message(29)));
}

// A phrase is checked as the compiler checks a statement: inside a string literal any
// character may stand, outside it a lower-case letter is still refused.
TEST_F(EditorTest, PhrasesHoldOrdinaryTextInsideStrings) {
  EditorState& st = state({"  PRINT(lista)"});
  const unsigned beeps = screen().beep_count();
  type("\"Quanti numeri?\"\r");
  press({fkey(3)});
  EXPECT_EQ(screen().beep_count(), beeps);
  EXPECT_EQ(st.prog.line(1), "  PRINT(\"Quanti numeri?\")");
  // F4 on the filled list: a lower-case name after the string is refused, once put in
  // upper case the edit passes.
  std::vector<std::string> edit(16, kRight);  // past the end of the string
  edit.insert(edit.end(), {";", "n", kEnter, "N", kEnter});  // "n" refused, then "N"
  keys(edit);
  press({fkey(4)});
  EXPECT_EQ(screen().beep_count(), beeps + 1);
  EXPECT_EQ(st.prog.line(1), "  PRINT(\"Quanti numeri?\";N)");
}

TEST_F(EditorTest, EditingPhrasesWithF4) {
  EditorState& st = state({"  PRINT(lista)", "  IF A>B", "!nota", "  CLEAR", "BEGIN"});
  keys({" "});
  press({fkey(4)});  // an unfilled list: nothing to edit
  EXPECT_TRUE(was_shown(st.env.message(31)));
  type("X;Y\r");
  press({fkey(3)});
  ASSERT_EQ(st.prog.line(1), "  PRINT(X;Y)");
  keys({kEsc, kEnter});  // clearing the phrase gives the placeholder back
  press({fkey(4)});
  EXPECT_TRUE(was_shown("X;Y"));
  EXPECT_EQ(st.prog.line(1), "  PRINT(lista)");
  // The IF condition edited from column 1; then with the cursor inside it: message k = 5.
  press({kDown});
  keys({ext(platform::key::kIns), "(", ext(platform::key::kRight), ext(platform::key::kRight),
        ext(platform::key::kRight), ext(platform::key::kRight), ")", kEnter});
  press({fkey(4)});
  EXPECT_EQ(st.prog.line(2), "  IF (A>B)");
  for (int i = 0; i < 7; ++i) press({kRight});
  shown_.clear();
  keys({"Z", kEnter, " "});
  press({fkey(4)});
  EXPECT_TRUE(was_shown(st.env.message(31)));
  EXPECT_EQ(st.prog.line(2), "  IF (A>B)");
  // A refused edit of a statement phrase reopens the editor on the refused character.
  press({kHome, kDown});
  keys({"x", kEnter, "X", kEnter});
  press({fkey(4)});
  EXPECT_EQ(st.prog.line(2), "  IF XA>B)");
  // Lines that hold no phrase.
  for (int l : {4, 5}) {
    press({kHome});
    for (int i = 1; i < l; ++i) press({kDown});
    shown_.clear();
    keys({" "});
    press({fkey(4)});
    EXPECT_TRUE(was_shown(st.env.message(31))) << l;
  }
  // A comment shows its text without "!"; clearing it deletes the line.
  press({kHome, kDown, kDown});
  keys({kEsc, kEnter});
  press({fkey(4)});
  EXPECT_TRUE(was_shown("nota"));
  EXPECT_EQ(st.prog.lines,
            (std::vector<std::string>{"  PRINT(lista)", "  IF XA>B)", "  CLEAR", "BEGIN"}));
}

TEST_F(EditorTest, ThePhraseEditorKeepsItsCursorOnItsRow) {
  state({});
  std::vector<std::string> ks;
  for (int i = 0; i < 100; ++i) ks.push_back("A");
  ks.push_back(kEnter);
  keys(ks);
  const std::string r = phrase_editor(p(), "", 1);
  EXPECT_EQ(r, std::string(100, 'A'));  // no key lost
  // The cursor is on row 3, in the window of the text.
  int marked = 0;
  for (int c = 1; c <= 80; ++c) marked += attr(3, c) == 0x70;
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(attr(2, 1), 0x07);
  EXPECT_EQ(attr(4, 80), 0x07);
  // Backspace, insert mode and Esc.
  keys({"B", ext(platform::key::kIns), "Z", ext(platform::key::kLeft), "\b", kEnter});
  EXPECT_EQ(phrase_editor(p(), "ABC", 2), "AZC");
  keys({kEsc, "Q", kEnter});
  EXPECT_EQ(phrase_editor(p(), "ABC", 3), "Q");
  // On a short text Right stops at position 79; a key typed there is appended.
  std::vector<std::string> rights(100, ext(platform::key::kRight));
  rights.push_back(kEnter);
  keys(rights);
  EXPECT_EQ(phrase_editor(p(), "AB", 1), "AB");
  EXPECT_EQ(attr(3, 79), 0x70);
  EXPECT_EQ(attr(3, 80), 0x07);
  keys({"Q", kEnter});
  EXPECT_EQ(phrase_editor(p(), "AB", 79), "ABQ");
}

TEST_F(EditorTest, CommentLinesWithF7AndF8) {
  EditorState& st = state(new_main_program().lines);
  type("$KEY\r");
  press({fkey(7)});
  EXPECT_TRUE(was_shown(st.env.message(38) + "$KEY"));
  EXPECT_EQ(st.prog.line(2), "!$KEY");
  EXPECT_EQ(st.prog.boundary, 4);
  EXPECT_EQ(line(), 2);
  type("\r");
  press({fkey(8)});
  EXPECT_EQ(st.prog.line(3), "!");
}

TEST_F(EditorTest, PreparingTheSource) {
  EditorState& st = state(new_main_program().lines);
  keys({" "});
  press({fkey(5)});
  EXPECT_EQ(read_file("prog.r"), "BEGIN\r\nEND PROGRAM\r\n");
  EXPECT_TRUE(was_shown(platform::replace_char(st.env.message(33), 43, " 1")));
  type("P\r");
  keys({" "});
  press({fkey(3), fkey(5)});
  EXPECT_EQ(read_file("prog.r"), "PROGRAM P\r\nBEGIN\r\nEND PROGRAM\r\n");
  EXPECT_TRUE(was_shown(platform::replace_char(st.env.message(32), 36, "prog.r")));
  EXPECT_FALSE(exists("prog.r.$$$"));
}

TEST_F(EditorTest, SavingKeepsTheOldFileWhenTheWriteFails) {
  EditorState& st = state(new_main_program().lines);
  write_file("prog.loe", "OLD\r\n");
  // A read-only file: the save is refused (root too), as any failed write is reported.
  set_read_only("prog.loe", true);
  keys({" "});
  press({fkey(9)});
  EXPECT_TRUE(was_shown("Errore : 70")) << ::testing::PrintToString(shown_);
  EXPECT_EQ(read_file("prog.loe"), "OLD\r\n");
  EXPECT_EQ(st.prog.lines, new_main_program().lines);
  // F10 whose save fails does not leave the editor.
  keys({" "});
  editor().before_key();
  EXPECT_TRUE(editor().handle_key(fkey(10)));
  set_read_only("prog.loe", false);
  // Then the save works, and every later one too.
  press({fkey(9)});
  EXPECT_EQ(read_file("prog.loe"), crlf_lines(new_main_program().lines));
  editor().before_key();
  EXPECT_FALSE(editor().handle_key(fkey(10)));
}

TEST_F(EditorTest, PrintingToAFileAndToAPrinterThatIsNotReady) {
  EditorState& st = state(numbered(100));
  const unsigned beeps = screen().beep_count();
  press({shift_f(1)});  // the screen: only a beep
  EXPECT_EQ(screen().beep_count(), beeps + 1);
  EXPECT_FALSE(exists("OUT.PRN"));
  st.device = "OUT.PRN";
  st.device_flag = true;
  press({shift_f(1)});
  const std::string out = read_file("OUT.PRN");
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 1);
  EXPECT_NE(out.find("-- pag. 2 "), std::string::npos);
  EXPECT_NE(out.find("14-03-2027  10:05:09"), std::string::npos);
  press({shift_f(1)});  // a second printout follows the first
  const std::string twice = read_file("OUT.PRN");
  EXPECT_EQ(std::count(twice.begin(), twice.end(), '\f'), 2);
  st.device = "LPT1:";  // no print command on this machine
  keys({" "});
  press({shift_f(1)});
  EXPECT_TRUE(was_shown("Errore : 25"));
  EXPECT_EQ(st.prog.lines, numbered(100));
  EXPECT_FALSE(p().files->is_open(kDeviceChannel));
}

TEST_F(EditorTest, SearchInBothDirections) {
  EditorState& st = state({"A=1", "B=1", "C=FOO+FOO", "D=1", "E=FOO"});
  press({kDown, kDown, kDown});  // line 4
  // Forwards from the cursor line: line 5; "c" goes on, nothing more.
  type("FOO\rx\r");
  keys({"c"});
  press({shift_f(2)});
  EXPECT_TRUE(was_shown(st.env.message(48) + "FOO"));
  EXPECT_EQ(line(), 5);
  EXPECT_EQ(col(), 3);
  EXPECT_EQ(row(), 6);
  // An empty direction: from line 1, whatever the cursor line; the first match stops once,
  // at its first occurrence.
  int stops = 0;
  console().on_present = [&](const platform::Screen& s) {
    if (s.row_text(6).rfind("C=FOO+FOO", 0) == 0 && s.attr_at(6, 3) == 0x70) ++stops;
  };
  type("FOO\r\r");
  keys({"c", "q"});
  press({shift_f(2)});
  EXPECT_EQ(stops, 1);  // twice in the line, one stop there
  EXPECT_EQ(line(), 5);
  EXPECT_EQ(col(), 3);
  EXPECT_EQ(trimmed_row(6), "E=FOO");
  // Backwards from line 5.
  press({kEnd});
  type("=1\r-\r");
  keys({"c", "c", "x"});
  press({shift_f(2)});
  EXPECT_EQ(line(), 1);
  EXPECT_EQ(trimmed_row(2), "");  // the message area is cleared after
}

TEST_F(EditorTest, HelpStartsTheViewerAndTheScreenComesBack) {
  state(numbered(5), 43);
  press({kDown});
  screen().cls();  // as if the viewer had left its screen
  press({shift_f(10)});
  ASSERT_EQ(commands().lines.size(), 1u);
  EXPECT_EQ(commands().lines[0], "DAVO2HLP 43");
  EXPECT_EQ(trimmed_row(7), "X=2");
  EXPECT_EQ(attr(7, 1), 0x70);
  EXPECT_EQ(text(43), kRow25);
}

TEST_F(EditorTest, AbandonAsksFirst) {
  EditorState& st = state({"X=1"});
  keys({"n"});
  editor().before_key();
  EXPECT_TRUE(editor().handle_key(fkey(6)));
  EXPECT_TRUE(was_shown(st.env.message(6)));
  EXPECT_EQ(trimmed_row(3), "");
  for (const char* yes : {"s", "S"}) {
    keys({yes});
    EXPECT_FALSE(editor().handle_key(fkey(6)));
  }
  EXPECT_FALSE(exists("prog.loe"));
}

TEST_F(EditorTest, TheKeyLineComesBackAfterAMessage) {
  state({"CLEAR"});
  keys({" "});
  press({fkey(1)});
  EXPECT_TRUE(was_shown(st_->env.message(28)));
  EXPECT_EQ(text(25), kRow25);
}

TEST_F(EditorTest, InsertionPastFourThousandLinesIsRefused) {
  std::vector<std::string> lines(3998, "X=1");
  lines[0] = "  {istruzione}";
  EditorState& st = state(lines);
  keys({kEnter, " "});  // IF: 7 lines
  press({fkey(1)});
  EXPECT_TRUE(was_shown("Errore : 9"));
  EXPECT_EQ(st.prog.count(), 3998);
}

}  // namespace
}  // namespace loe
