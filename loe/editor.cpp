// The key loop. Only extended keys act; the second byte of the key selects the action.
// Each action runs under the editor's handler: a BASIC error closes what the action opened,
// is reported with the run-time error message, and the loop goes on.
#include "loe/editor.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "loe/dialogs.h"
#include "loe/expansion.h"
#include "loe/output.h"
#include "loe/phrases.h"
#include "loe/recovery.h"
#include "loe/screen.h"
#include "platform/basic_error.h"
#include "platform/basic_str.h"
#include "platform/text.h"

namespace loe {
namespace {
namespace key = platform::key;
// Codes of neighbouring function keys follow one another, so each is an offset from the first:
// kF(3) is kF1 + 2. kF is constexpr because its results serve as case labels in act().
constexpr int kShiftF2 = key::kShiftF1 + 1, kShiftF10 = key::kShiftF1 + 9;
constexpr int kF(int n) { return key::kF1 + n - 1; }
// std::bad_alloc carries no BASIC number, so handle_key() reports it under this one.
constexpr int kOutOfMemory = 7;

// Cuts or fills with blanks to exactly width characters: with 9, "Se" gets seven blanks and
// "Procedura" stays as it is. The header field then overwrites whatever longer name stood there.
std::string padded(const std::string& s, int width) {
  std::string r = s.substr(0, size_t(width));
  r.resize(size_t(width), ' ');
  return r;
}
}  // namespace

void Editor::run() {
  for (;;) {
    before_key();
    if (!handle_key(p_.wait_key())) return;
  }
}

void Editor::before_key() {
  draw_header(p_, st_);
  clear_message_area(p_);
}

bool Editor::handle_key(const std::string& k) {
  // An extended key arrives as two bytes, a NUL and then the code. Ordinary characters, Enter and
  // Esc come as a single byte and are dropped here without touching the program or the screen.
  if (k.size() != 2 || k[0] != '\0') return true;
  try {
    // Plain char may be signed; the cast keeps codes above 127 positive so that they match the
    // case labels.
    return act(uint8_t(k[1]));
  } catch (const platform::BasicError& e) {
    return failed(e.code());
  } catch (const std::bad_alloc&) {
    return failed(kOutOfMemory);
  } catch (const std::logic_error&) {
    // A fault of the editor itself must not take DAVO21 down with the program.
    return failed(platform::err::kIllegalFunctionCall);
  }
}

// Only print() opens the channel, but it is closed whichever action failed, so the next printout
// can open it again. The exception skipped the show_cursor() at the end of act(), hence the one
// here. Returning true keeps the loop running.
bool Editor::failed(int code) {
  p_.files->close(kDeviceChannel);
  report_error(p_, st_, code);
  show_cursor(p_, st_);
  return true;
}

bool Editor::act(int scan) {
  // The cursor is a recoloured cell, so it is taken off at its old place before an action moves
  // line, row or col, and drawn at the new place after the switch. Actions can therefore change
  // the position freely.
  hide_cursor(p_, st_);
  bool stay = true;
  switch (scan) {
    case key::kUp:
      cursor_up();
      break;
    case key::kDown:
      cursor_down();
      break;
    case key::kLeft:
      st_.col = std::max(1, st_.col - 1);
      break;
    case key::kRight:
      st_.col = std::min(platform::kColumns, st_.col + 1);
      break;
    case key::kPgUp:
      page_up();
      break;
    case key::kPgDn:
      page_down();
      break;
    case key::kHome:
      home();
      break;
    case key::kEnd:
      end();
      break;
    case kF(1):
      expand();
      break;
    case kF(2):
      delete_construct();
      break;
    case kF(3):
      fill_phrase();
      break;
    case kF(4):
      edit_phrase();
      break;
    case kF(5):
      prepare();
      break;
    case kF(6):
      // abandon() and save() answer true for success, which here means leaving, so both results
      // are inverted. F9 ignores the result because it stays in either case.
      stay = !abandon();
      break;
    case kF(7):
    case kF(8):
      insert_comment_line();
      break;
    case kF(9):
      save();
      break;
    case kF(10):
      stay = !save();
      break;
    case key::kShiftF1:
      print();
      break;
    case kShiftF2:
      search();
      break;
    case kShiftF10:
      help();
      break;
    default:
      break;
  }
  show_cursor(p_, st_);
  return stay;
}

void Editor::show_from(int first, int line, int row) {
  draw_window(p_, st_, first, kWindowTop);
  st_.line = line;
  st_.row = row;
}

void Editor::redraw_window() { draw_window(p_, st_, st_.first_shown(), kWindowTop); }

// --- cursor and paging ---------------------------------------------------------------

void Editor::cursor_up() {
  if (st_.line <= 1) return;
  if (st_.row == kWindowTop) {
    show_from(st_.line - 1, st_.line - 1, kWindowTop);
  } else {
    --st_.row;
    --st_.line;
  }
}

void Editor::cursor_down() {
  if (st_.line >= st_.prog.count()) return;
  if (st_.row >= st_.window_bottom()) {
    const int line = st_.line + 1;
    show_from(line - st_.lines() + 8, line, st_.window_bottom());
  } else {
    ++st_.row;
    ++st_.line;
  }
}

void Editor::page_up() {
  if (st_.line <= st_.page()) return;
  const int line = st_.line - st_.page();
  show_from(line, line, kWindowTop);
}

void Editor::page_down() {
  if (st_.line >= st_.prog.count() - st_.page()) return;
  const int line = st_.line + st_.page();
  show_from(line, line, kWindowTop);
}

void Editor::home() {
  show_from(1, 1, kWindowTop);
  st_.col = 1;
}

void Editor::end() {
  const int n = st_.prog.count();
  // Already on the last line, neither the column nor the window changes.
  if (st_.line >= n) return;
  st_.col = 1;
  // A program that fits in the window is shown from its first line.
  if (n <= st_.window_rows())
    show_from(1, n, n + kWindowTop - 1);
  else
    show_from(n - st_.window_rows() + 1, n, st_.window_bottom());
}

// --- F1 and F2 -------------------------------------------------------------------------

void Editor::expand() {
  // A copy, because the line is still needed for its indent while the program is being changed.
  const std::string here = st_.prog.line(st_.line);
  const Found f = find_block_placeholder(here, st_.col);
  if (!f) return show_message(p_, st_, kNoBlock);
  const Template* t = nullptr;
  std::string name;
  if (f.text == std::string(kDeclaration)) {
    const int pos = template_menu(p_, st_, true);
    // Position 0 means the menu was left without a choice; program and template name stay as they
    // were.
    if (pos == 0) return;
    // Checked before anything is inserted, so a refused declaration costs only the template name
    // in the header.
    if (!declaration_allowed(st_.prog, st_.line, pos)) {
      st_.template_name.clear();
      return show_message(p_, st_, kNotAllowed);
    }
    t = &declaration_template(pos);
    name = st_.names[size_t(pos)];
  } else if (f.text == std::string(kStatement)) {
    const int pos = template_menu(p_, st_, false);
    if (pos == 0) return;
    t = &statement_template(pos);
    // Statement positions count from 1 again, while names holds the declaration items first, hence
    // the offset.
    name = st_.names[size_t(kDeclarationTemplates + pos)];
  } else {
    t = &case_label_template();
  }
  insert_template(st_.prog, st_.line, *t, placeholder_indent(here));
  // A case label is inserted without a menu and has no name, so the header keeps the previous one.
  if (t != &case_label_template()) st_.template_name = padded(name, kNameField);
  // Lines above the cursor have not changed, so drawing starts at the cursor's own line and row.
  draw_window(p_, st_, st_.line, st_.row);
  clear_message_area(p_);
  cursor_down();
}

void Editor::delete_construct() {
  // The construct is measured in full before a line is removed, so a refusal or a construct that
  // never closes leaves the program whole.
  const Deletion d = measure_deletion(st_.prog, st_.line, st_.col);
  switch (d.status) {
    case Deletion::kNoPlaceholder:
    case Deletion::kRefused:
      return show_message(p_, st_, kNothingToDelete);
    case Deletion::kNotClosed:
      return report_error(p_, st_, platform::err::kSubscriptOutOfRange);
    case Deletion::kOk:
      break;
  }
  delete_lines(st_.prog, d.first, d.count);
  redraw_window();
}

// --- F3, F4, F7, F8 ----------------------------------------------------------------------

std::string Editor::validated(std::string text) {
  // Each corrected text is checked again from the start, and the phrase editor opens on the
  // refused position, counted from 1; 0 ends the loop. "dieci" is refused at 1 and passes once
  // overtyped as "DIECI".
  for (int bad; (bad = refused_position(st_.table, text)) != 0;) {
    p_.screen.beep();
    text = phrase_editor(p_, text, bad);
  }
  return text;
}

void Editor::fill_phrase() {
  const std::string here = st_.prog.line(st_.line);
  const Placeholder ph = find_phrase_placeholder(here, st_.col);
  if (ph.kind == 0) return show_message(p_, st_, kNoPhrase);
  const std::string word = kPhraseWords[ph.kind];
  const std::string question = "Che " + word + " inserisci ? ";
  show_text(p_, kMessageRow, question);
  // The answer starts right after the question: "Che var inserisci ? " has 20 characters, so
  // typing begins in column 21.
  const std::string text = validated(read_answer(p_, kMessageRow, int(question.size()) + 1));
  // An empty answer leaves the placeholder in place.
  if (!text.empty()) replace_from(st_.prog.lines[size_t(st_.line - 1)], st_.col, word, text);
  clear_message_area(p_);
  redraw_window();
}

void Editor::edit_phrase() {
  const std::string here = st_.prog.line(st_.line);
  const EditTarget t = edit_target(here, st_.col);
  if (t.what == EditTarget::kNothing) return show_message(p_, st_, kNothingToEdit);
  std::string result = phrase_editor(p_, t.phrase, 1);
  if (t.what == EditTarget::kComment) {
    if (result.empty())
      delete_lines(st_.prog, st_.line, 1);
    else
      st_.prog.lines[size_t(st_.line - 1)] = "!" + result;
    if (st_.line > std::max(1, st_.prog.count())) {
      // The last line went: the cursor stays on the line that is now last.
      if (st_.prog.count() > 0) {
        st_.line = st_.prog.count();
        // On the top row only the line number drops, so the window scrolls back by one line to
        // show it.
        st_.row = std::max(kWindowTop, st_.row - 1);
      }
    }
  } else {
    result = validated(result);
    // The edit is made on a copy, so a failed replacement leaves the program line untouched.
    std::string line = here;
    // Clearing a phrase gives its placeholder word back, so "PRINT(X;Y)" returns to "PRINT(lista)"
    // and can be filled again with F3.
    const std::string repl = result.empty() ? kPhraseWords[t.kind] : result;
    if (!replace_from(line, st_.col, t.phrase, repl)) {
      clear_message_area(p_);
      redraw_window();
      return show_message(p_, st_, kNothingToEdit);
    }
    st_.prog.lines[size_t(st_.line - 1)] = line;
  }
  clear_message_area(p_);
  redraw_window();
}

void Editor::insert_comment_line() {
  const std::string& prompt = st_.env.message(msg::kCommentPrompt);
  show_text(p_, kMessageRow, prompt);
  const std::string text =
      read_answer(p_, kMessageRow, int(std::min<size_t>(prompt.size(), 79)) + 1);
  insert_comment(st_.prog, std::min(st_.line, st_.prog.count()), text);
  draw_window(p_, st_, st_.line, st_.row);
  clear_message_area(p_);
  cursor_down();
}

// --- F5, F9, F10, Shift+F1 ---------------------------------------------------------------

void Editor::prepare() {
  const PreparedSource src = prepare_source(st_.prog);
  const std::string name = source_name(st_.file);
  // The source is written even when lines were left out; the message then gives their number
  // instead of the file name.
  replace_file(*p_.files, name, src.text);
  if (src.left_out == 0)
    show_message(p_, st_, kSourceWritten, name, kSourceNameAt);
  else
    show_message(p_, st_, kLinesLeftOut, platform::basic_str(src.left_out), kLeftOutAt);
}

bool Editor::save() {
  show_text(p_, kMessageRow,
            platform::replace_char(st_.env.message(msg::kSaving), msg::kSavingAt, st_.file));
  try {
    // A failed write is caught here so that the caller gets false and F10 does not leave the
    // editor.
    replace_file_bytes(*p_.files, st_.file, loe_file_bytes(st_.prog));
  } catch (const platform::BasicError& e) {
    report_error(p_, st_, e.code());
    return false;
  }
  // Only after a good write does the program count as saved and the recovery data go; after a
  // failure both still stand for the unsaved work.
  st_.kept = st_.prog.lines;
  drop_recovery(*p_.files, st_.file);
  clear_message_area(p_);
  return true;
}

void Editor::print() {
  if (!st_.device_flag) return p_.screen.beep();
  const std::string text = print_text(st_.prog, st_.file, p_.clock->date(), p_.clock->time());
  // A printout of the run follows the earlier ones in OUT.PRN; a printer gets each one as
  // a job of its own.
  const bool append = st_.device == "OUT.PRN" && st_.printed;
  p_.files->open(kDeviceChannel, st_.device,
                 append ? platform::OpenMode::Append : platform::OpenMode::Output);
  p_.files->print(kDeviceChannel, text);
  p_.files->close(kDeviceChannel);
  // Set last, so a first printout that fails does not make the next one append.
  st_.printed = true;
}

// --- Shift+F2, Shift+F10, F6 -------------------------------------------------------------

void Editor::search() {
  const std::string& prompt = st_.env.message(msg::kSearch);
  show_text(p_, kMessageRow, prompt);
  const std::string text =
      read_answer(p_, kMessageRow, int(std::min<size_t>(prompt.size(), 79)) + 1);
  put_text(p_.screen, kMessageBottom, 1, "", kMessageAttr, platform::kColumns);
  const std::string& ask = st_.env.message(msg::kDirection);
  show_text(p_, kMessageBottom, ask);
  const std::string dir =
      read_answer(p_, kMessageBottom, int(std::min<size_t>(ask.size(), 79)) + 1);
  const int n = st_.prog.count();
  int from, to, step;
  if (dir == "-") {
    from = std::min(st_.line, n), to = 1, step = -1;
  } else if (dir.empty()) {
    from = 1, to = n, step = 1;
  } else {
    from = st_.line, to = n, step = 1;
  }
  // An empty text would stop on every line.
  if (!text.empty() && n > 0) {
    for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
      // Only the first occurrence in a line is found, so a line stops the search once however
      // often it holds the text.
      const size_t at = st_.prog.line(i).find(text);
      if (at == std::string::npos) continue;
      // From the second match on, the cursor shown at the previous one must be taken off before
      // the window moves.
      hide_cursor(p_, st_);
      show_from(i, i, kWindowTop);
      // find() counts from 0 and columns from 1: "FOO" in "C=FOO+FOO" is at 2, so the cursor goes
      // to column 3. A match further right is held at the last column.
      st_.col = int(std::min<size_t>(at + 1, platform::kColumns));
      // The key loop draws the header only between actions, so the new line number has to be drawn
      // here.
      draw_header(p_, st_);
      show_cursor(p_, st_);
      const std::string k = p_.wait_key();
      // Any key but "c" ends the search with the cursor on this match; the key is used up and
      // starts no action.
      if (k != "c" && k != "C") break;
    }
  }
  clear_message_area(p_);
}

void Editor::help() {
  (void)p_.commands->run("DAVO2HLP" + platform::basic_str(st_.lines()));
  // The viewer leaves its own screen behind, so everything is drawn again, not just the window.
  build_screen(p_, st_);
}

bool Editor::abandon() {
  show_text(p_, kMessageRow, st_.env.message(msg::kAbandon));
  const std::string k = p_.wait_key();
  // Any other key counts as a no. Leaving does not save the program.
  if (k == "s" || k == "S") return true;
  clear_message_area(p_);
  return false;
}

}  // namespace loe
