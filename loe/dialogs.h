// The editor's dialogs in the message area: the numbered messages (k = 1..9, each with the
// bell, the key marker and a wait), the one-line answers, the template menus and the
// phrase editor.
#pragma once
#include <string>

#include "loe/editor_state.h"
#include "platform/platform.h"

namespace loe {

// Message numbers of davo.msg.
namespace msg {
constexpr int kAbandon = 6;
constexpr int kNumbered = 26;  // message k is 26 + k
constexpr int kDirection = 36;
constexpr int kNewProgram = 37;
constexpr int kCommentPrompt = 38;
constexpr int kSaving = 39;     // the file name at character 15
constexpr int kCannotOpen = 5;  // "Il file # non si può aprire", the name at character 9
// The search prompt and the run-time error report have messages of their own (the error
// number at character 9), so that neither shows the other's text.
constexpr int kSearch = 48;
constexpr int kRuntimeError = 49;
constexpr int kSavingAt = 15, kCannotOpenAt = 9, kErrorAt = 9;
}  // namespace msg

// k of the message routine.
enum MessageK {
  kNotAllowed = 1,
  kNoBlock = 2,
  kNoPhrase = 3,
  kNothingToDelete = 4,
  kNothingToEdit = 5,
  kSourceWritten = 6,
  kLinesLeftOut = 7,
  kRuntime = 9
};
constexpr int kSourceNameAt = 36, kLeftOutAt = 43;

// Bell; message 26 + k (the run-time error: its own message) at row 3 with the value in
// place of its character `at`; the key marker " T " at the last row, column 77; a wait for
// a key; then the message area is cleared and the key line drawn again.
void show_message(platform::Platform& p, EditorState& st, int k, const std::string& value = "",
                  int at = 0);
// The run-time error report: error number as BASIC prints it.
void report_error(platform::Platform& p, EditorState& st, int code);

// Text (cut at column 80) at row `row` of the message area, in 7 on 0.
void show_text(platform::Platform& p, int row, const std::string& text);
// A line read after the text at (row, col), echoed in 7 on 0; the answer stays inside the
// message area (at most to the end of row 4).
std::string read_answer(platform::Platform& p, int row, int col);

// The declaration (first = 1) or statement (first = 7) menu. The chosen position within
// the menu (1..6 or 1..29), 0 after Esc.
int template_menu(platform::Platform& p, EditorState& st, bool declarations);

// The phrase editor on row 3: the result after Enter. It starts in overwrite mode at
// position `pos` (from 1).
std::string phrase_editor(platform::Platform& p, const std::string& text, int pos);

}  // namespace loe
