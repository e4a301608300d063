// The key loop of the template editor and the actions its keys start: cursor and paging
// keys, F1/F2 expansion and deletion, F3/F4 phrases, F5 source preparation, F7/F8
// comment lines, F9/F10 saving, Shift+F1 printing, Shift+F2 search, Shift+F10 help and
// F6 abandon. A run-time error inside an action is reported and editing goes on.
#pragma once
#include <string>

#include "loe/editor_state.h"
#include "platform/platform.h"

namespace loe {

// Channels of the editor.
constexpr int kDeviceChannel = 1;

class Editor {
 public:
  Editor(platform::Platform& p, EditorState& st) : p_(p), st_(st) {}

  // The key loop until the editor is left (F6 answered "S", or F10 after a good save).
  void run();
  // One pass of the loop for the key given: false when the editor is to be left.
  bool handle_key(const std::string& key);
  // Header and message area as the loop has them before each key.
  void before_key();

  // The actions (public for the tests and the benchmark).
  void cursor_up();
  void cursor_down();
  void page_up();
  void page_down();
  void home();
  void end();
  void expand();               // F1
  void delete_construct();     // F2
  void fill_phrase();          // F3
  void edit_phrase();          // F4
  void prepare();              // F5
  bool abandon();              // F6: true when the user leaves
  void insert_comment_line();  // F7, F8
  bool save();                 // F9 (and F10): false when the save failed
  void print();                // Shift+F1
  void search();               // Shift+F2
  void help();                 // Shift+F10

 private:
  bool act(int scan);
  // The handler: what the action opened is closed, the error reported; editing goes on.
  bool failed(int code);
  // The window drawn from line `first` at row 6 with the cursor on line `line` at `row`.
  void show_from(int first, int line, int row);
  void redraw_window();  // from its first row, as the cursor has it
  // A typed phrase validated against the pair table; while a character is refused, the bell
  // and the phrase editor on it.
  std::string validated(std::string text);

  platform::Platform& p_;
  EditorState& st_;
};

}  // namespace loe
