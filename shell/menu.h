// The menu screen of DAVO21: the menu tables read from davo.mnu, the top bar with the
// titles, the desk, the pull-down box of the current menu, the bottom bar with message 1,
// the work file, the date and the time; the choice loop (keys and mouse) and the
// composition of the command line from the chosen item.
#pragma once
#include <array>
#include <string>

#include "platform/platform.h"
#include "screenlib/mouse.h"
#include "common/environment.h"

namespace shell {

constexpr int kMaxMenus = 3;
constexpr int kMaxItems = 8;
constexpr int kLabelWidth = 16;

struct MenuTables {
  int count = 0;                                  // menus, 1..3
  std::array<std::string, kMaxMenus + 1> titles{};  // 1..3
  std::array<int, kMaxMenus + 1> items{};           // item count of each menu, 0..8
  // labels[m][j], commands[m][j]: menus 1..3, items 1..8 (index 0 stays empty).
  std::array<std::array<std::string, kMaxItems + 1>, kMaxMenus + 1> labels{}, commands{};
};

// Reads davo.mnu; DataFileError when it is missing or malformed (no menus or more than 3,
// more than 8 items in a menu, a count that is not a number, a file that ends too soon).
MenuTables read_menu_file(platform::Files& files);

// Left column of menu m on the top bar: 4, 17, 30.
inline int menu_column(int m) { return 13 * m - 9; }

void draw_menu_screen(platform::Platform& p, common::Environment& env, const MenuTables& t);
void draw_titles(platform::Platform& p, common::Environment& env, const MenuTables& t);
void draw_box(platform::Platform& p, common::Environment& env, const MenuTables& t, int m);
void draw_items(platform::Platform& p, common::Environment& env, const MenuTables& t, int m);
void erase_box(platform::Platform& p, common::Environment& env, const MenuTables& t, int m);
// The date and the time at the last row, columns 59 to 80, in Guida; the cursor is kept.
void show_date_time(platform::Platform& p, common::Environment& env);

// The choice loop: keys and mouse until Enter or a click on an item. Returns the command
// text of the chosen item; the current menu and item are left on it.
std::string choose_item(platform::Platform& p, common::Environment& env, screenlib::MouseDriver& mouse,
                        const MenuTables& t);
// Completes the command text of the current item with the work file or a typed name.
std::string compose_command(platform::Platform& p, common::Environment& env, const MenuTables& t,
                            std::string command);
// Reads davo.mnu, draws the menu screen, lets the user choose and composes the line.
std::string get_command_line(platform::Platform& p, common::Environment& env,
                             screenlib::MouseDriver& mouse);

}  // namespace shell
