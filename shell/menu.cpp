// The pull-down menu of DAVO21. The loop polls the mouse and the keyboard; the console's
// keyboard poll waits a few tens of milliseconds when no key is pending, and the only other
// pass without a keyboard poll pauses, so the menu idles without spinning.
#include "shell/menu.h"

#include <algorithm>

#include "screenlib/boxes.h"
#include "screenlib/waits.h"
#include "common/data_fields.h"

namespace shell {
namespace {
namespace err = platform::err;
using screenlib::glyph::kBottomLeft;
using screenlib::glyph::kBottomRight;
using screenlib::glyph::kHorizontal;
using screenlib::glyph::kLightShade;
using screenlib::glyph::kTopLeft;
using screenlib::glyph::kTopRight;
using screenlib::glyph::kVertical;

const char* const kMenuFile = "davo.mnu";
constexpr int kBoxInner = 16;     // the dashes of a menu box
// The frame takes 18 columns (16 dashes and two corners) and the right shadow 2 more.
constexpr int kEraseWidth = 20;   // a box with its shadows
// The work file fills columns 51 to 58 in an 8-column field, so it ends just before the date at
// column 59.
constexpr int kWorkFileCol = 51;
constexpr int kDateCol = 59;
constexpr int kNameBoxCol = 15;
constexpr double kTitleClickPause = 0.1;
// A held button outside the items would otherwise make passes without any wait.
constexpr double kIdleButtonPause = 0.05;

// Keys are told apart by their second character, so only extended keys match.
bool extended(const std::string& k, int scan) { return k.size() == 2 && uint8_t(k[1]) == scan; }

// Reads the next field as a count. It comes back as a long, so callers can check its range before
// narrowing it to int. The phrase in what names the expected field and goes into the error text.
long read_count(common::FieldReader& in, const std::string& what) {
  long v = 0;
  std::string text;
  switch (in.next_integer(v, text)) {
    case common::FieldReader::Status::End:
      throw common::DataFileError(err::kInputPastEnd, kMenuFile, "il file finisce prima di " + what);
    case common::FieldReader::Status::NotANumber:
      throw common::DataFileError(13, kMenuFile, what + ": \"" + text + "\" non e' un numero");
    case common::FieldReader::Status::Ok:
      break;
  }
  return v;
}

// Only the end of the file is a failure here. An empty field is accepted, as a command text may be
// empty.
std::string read_text(common::FieldReader& in, const std::string& what) {
  std::string s;
  if (in.next_string(s) == common::FieldReader::Status::End)
    throw common::DataFileError(err::kInputPastEnd, kMenuFile, "il file finisce prima di " + what);
  return s;
}

void print_at(platform::Screen& s, int row, int col, const std::string& text) {
  s.locate(row, col);
  s.print(text);
}
}  // namespace

// Fields come in a fixed order: the number of menus, all the titles, then for each menu its item
// count followed by label and command pairs. A minimal file holds 1, "Uno", 1, "voce", "dir ".
MenuTables read_menu_file(platform::Files& files) {
  common::FieldReader in(common::read_data_lines(files, kMenuFile));
  MenuTables t;
  long count = read_count(in, "il numero dei menu");
  // Both range checks come before the cast and the loops, since count bounds the indexes into
  // arrays with room for menus 1 to 3 only.
  if (count > kMaxMenus)
    throw common::DataFileError(err::kSubscriptOutOfRange, kMenuFile,
                        "piu' di 3 menu (" + std::to_string(count) + ")");
  if (count < 1)
    throw common::DataFileError(err::kSubscriptOutOfRange, kMenuFile,
                        "il numero dei menu deve essere da 1 a 3 (" + std::to_string(count) + ")");
  t.count = int(count);
  for (int m = 1; m <= t.count; ++m)
    t.titles[size_t(m)] = read_text(in, "il titolo del menu " + std::to_string(m));
  for (int m = 1; m <= t.count; ++m) {
    const std::string menu = "menu " + std::to_string(m);
    long items = read_count(in, "il numero delle voci del " + menu);
    // Zero items is valid and gives a box with only its top and bottom edges.
    if (items > kMaxItems || items < 0)
      throw common::DataFileError(err::kSubscriptOutOfRange, kMenuFile,
                          "il " + menu + " ha " + std::to_string(items) +
                              " voci (da 0 a 8)");
    t.items[size_t(m)] = int(items);
    for (int j = 1; j <= items; ++j) {
      const std::string item = "voce " + std::to_string(j) + " del " + menu;
      t.labels[size_t(m)][size_t(j)] = read_text(in, "la " + item);
      t.commands[size_t(m)][size_t(j)] = read_text(in, "il comando della " + item);
    }
  }
  return t;
}

// Paints over the bar that draw_menu_screen has blanked. The open menu's title takes the colour of
// its box, and the other titles keep that of the bar.
void draw_titles(platform::Platform& p, common::Environment& env, const MenuTables& t) {
  for (int m = 1; m <= t.count; ++m) {
    common::set_colour(p, env, m == env.current_menu ? common::Menu : common::Barre);
    print_at(p.screen, 1, menu_column(m), t.titles[size_t(m)]);
  }
}

// The top edge is on row 2, the items start on row 3, the bottom edge is on row c + 3 and the
// shadow on row c + 4. With 7 items these last two are rows 10 and 11. Every label is painted
// unselected, so draw_items must follow to show the current one.
void draw_box(platform::Platform& p, common::Environment& env, const MenuTables& t, int m) {
  platform::Screen& s = p.screen;
  const int x = menu_column(m), c = t.items[size_t(m)];
  common::set_colour(p, env, common::Menu);
  print_at(s, 2, x, kTopLeft + std::string(kBoxInner, kHorizontal) + kTopRight);
  for (int j = 1; j <= c; ++j) {
    s.locate(j + 2, x);
    s.print(std::string(1, kVertical));
    s.print_using(env.field(common::Field16), t.labels[size_t(m)][size_t(j)]);
    s.print(std::string(1, kVertical));
    // No position is passed, so this must come right after the row's right edge is printed, while
    // the cursor still stands there.
    screenlib::right_shadow(p, env.fg, env.bg);
  }
  print_at(s, c + 3, x, kBottomLeft + std::string(kBoxInner, kHorizontal) + kBottomRight);
  screenlib::right_shadow(p, env.fg, env.bg);
  screenlib::bottom_shadow(p, c + 4, x + 2, kBoxInner + 1);
  common::set_colour(p, env, common::Menu);
}

// Repaints only the inside of the frame. The 16-column field pads short labels, so the highlight
// spans the full width of the box.
void draw_items(platform::Platform& p, common::Environment& env, const MenuTables& t, int m) {
  const int x = menu_column(m);
  for (int j = 1; j <= t.items[size_t(m)]; ++j) {
    common::set_colour(p, env, j == env.current_item ? common::Barre : common::Menu);
    p.screen.locate(j + 2, x + 1);
    p.screen.print_using(env.field(common::Field16), t.labels[size_t(m)][size_t(j)]);
  }
  common::set_colour(p, env, common::Menu);
}

// Restores the desk shading under the box and its shadows. Menu 1 with 7 items clears rows 2 to
// 11, columns 4 to 23. The row limit keeps the bottom bar intact.
void erase_box(platform::Platform& p, common::Environment& env, const MenuTables& t, int m) {
  common::set_colour(p, env, common::Menu);
  const int x = menu_column(m);
  const int last = std::min(t.items[size_t(m)] + 4, p.screen.lines() - 1);
  for (int r = 2; r <= last; ++r) print_at(p.screen, r, x, std::string(kEraseWidth, kLightShade));
}

// Paints from back to front: the bars, the desk, then the titles and the box, which the desk would
// otherwise cover. The date is left to the first keyboard poll of choose_item.
void draw_menu_screen(platform::Platform& p, common::Environment& env, const MenuTables& t) {
  platform::Screen& s = p.screen;
  s.set_width(platform::kColumns, env.lines);
  s.cls();
  const int last = env.lines;
  common::set_colour(p, env, common::Barre);
  print_at(s, 1, 1, env.blank_line);
  s.locate(last, 1);
  s.print_using(env.field(common::Field80), env.message(common::msg::kBottomBar));
  s.locate(last, kWorkFileCol);
  s.print_using(env.field(common::Field8), env.work_file);
  common::set_colour(p, env, common::Menu);
  const std::string desk =
      kVertical + std::string(platform::kColumns - 2, kLightShade) + kVertical;
  for (int r = 2; r <= last - 1; ++r) print_at(s, r, 1, desk);
  draw_titles(p, env, t);
  draw_box(p, env, t, env.current_menu);
  draw_items(p, env, t, env.current_menu);
}

void show_date_time(platform::Platform& p, common::Environment& env) {
  platform::Screen& s = p.screen;
  common::set_colour(p, env, common::Guida);
  const int row = s.cursor_row(), col = s.cursor_col();
  const std::string d = p.clock->date();  // MM-DD-YYYY
  // Turns month-day-year into day-month-year: 03-14-2027 becomes 14-03-2027. With the time and the
  // spaces the text is 22 columns, which exactly fills columns 59 to 80.
  const std::string text = " " + d.substr(3, 2) + "-" + d.substr(0, 2) + "-" + d.substr(6, 4) +
                           "  " + p.clock->time() + " ";
  print_at(s, env.lines, kDateCol, text);
  common::set_colour(p, env, common::Menu);
  s.locate(row, col);
}

std::string choose_item(platform::Platform& p, common::Environment& env, screenlib::MouseDriver& mouse,
                        const MenuTables& t) {
  // References into env, so the drawing functions see each move at once and the choice outlasts
  // this call.
  int& menu = env.current_menu;
  int& item = env.current_item;
  auto switch_to = [&](int m) {
    // Erasing must come before menu changes, because the old menu's column and item count give the
    // area to clear.
    erase_box(p, env, t, menu);
    menu = m;
    draw_box(p, env, t, menu);
    item = 1;
  };
  for (;;) {
    screenlib::MouseStatus ms = screenlib::mouse_status(p, mouse);
    std::string key;
    bool chosen = false;
    if (ms.left) {
      if (ms.row == 1) {
        // Columns 1 to 12 give menu 1, 13 to 25 menu 2, and the rest are capped to 3. The cap is
        // not t.count, so a click can open a menu the file does not define: its box is empty and
        // Enter returns an empty text.
        switch_to(std::min(ms.col / 13 + 1, kMaxMenus));
        screenlib::pause(p, kTitleClickPause);
      } else if (ms.col / 13 + 1 == menu && ms.row >= 3 && ms.row <= t.items[size_t(menu)] + 2) {
        // Items start on row 3, so a click on row 5 chooses item 3.
        item = ms.row - 2;
        chosen = true;
      } else {
        screenlib::pause(p, kIdleButtonPause);
      }
    } else {
      key = p.inkey();
      // Runs even when no key came, so the clock advances while the menu idles. The continue below
      // then skips the redraw.
      show_date_time(p, env);
      if (key.empty()) continue;
    }
    if (chosen || key == "\r") return t.commands[size_t(menu)][size_t(item)];
    const int items = t.items[size_t(menu)];
    if (extended(key, platform::key::kRight)) {
      switch_to(menu + 1 > t.count ? 1 : menu + 1);
    } else if (extended(key, platform::key::kLeft)) {
      switch_to(menu - 1 < 1 ? t.count : menu - 1);
    } else if (extended(key, platform::key::kUp)) {
      // Up on item 1 wraps to the last one. In an empty menu this gives item 0, whose command slot
      // exists and is empty.
      item = item - 1 < 1 ? items : item - 1;
    } else if (extended(key, platform::key::kDown)) {
      item = item + 1 > items ? 1 : item + 1;
    }
    // The order matters: draw_box paints all labels unselected and draw_items then puts the
    // highlight back.
    draw_titles(p, env, t);
    draw_box(p, env, t, menu);
    draw_items(p, env, t, menu);
  }
}

// Works from the current menu and item, so it must follow choose_item. The positions that take a
// name are fixed here, not in davo.mnu: reordering the items there changes which ones get one.
// Command texts carry their own trailing space, so "edit " and DEMO give "edit DEMO".
std::string compose_command(platform::Platform& p, common::Environment& env, const MenuTables& t,
                            std::string command) {
  const int menu = env.current_menu, item = env.current_item;
  bool ask = false;
  if (menu == 2) {
    if (item == 1 || item == 3 || item == 8) {
      if (env.work_file.empty())
        ask = true;
      else
        command += env.work_file;
    }
  } else if (menu == 3) {
    // The work file is not used in menu 3: item 4 asks for a name even when one is set.
    ask = item == 4;
  } else {
    ask = true;
  }
  if (!ask) return command;
  const int count = t.items[size_t(menu)];
  common::set_colour(p, env, common::Barre);
  screenlib::file_name_box(p, count, env.fg, env.bg);
  common::set_colour(p, env, common::Barre);
  // The box hangs below the menu box, so its row depends on the item count: with 7 items the name
  // is typed on row 13, just after the prompt.
  p.screen.locate(count + 6, kNameBoxCol);
  std::string name = screenlib::read_field(p, screenlib::kNameWidth);
  if (!name.empty()) command += name;
  return command;
}

std::string get_command_line(platform::Platform& p, common::Environment& env,
                             screenlib::MouseDriver& mouse) {
  // Read on every call, so a changed davo.mnu shows at the next command, and before any drawing,
  // so a malformed file throws with the screen untouched.
  MenuTables t = read_menu_file(*p.files);
  draw_menu_screen(p, env, t);
  std::string command = choose_item(p, env, mouse, t);
  return compose_command(p, env, t, command);
}

}  // namespace shell
