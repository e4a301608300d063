// Tests of the menu screen (rows, columns, attributes), the choice loop with keys and the
// mouse, the composition of the command line and the date and time on the bottom bar.
#include "shell/menu.h"

#include <gtest/gtest.h>

#include "screenlib/boxes.h"
#include "testsupport/headless_fixture.h"

namespace shell {
namespace {
using namespace screenlib::glyph;

constexpr uint8_t kMenu = 31, kBarre = 112, kGuida = 48, kShadow = 0x08;

class MenuTest : public testsupport::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    env = common::environment_setup(p());
    tables = read_menu_file(*p().files);
  }
  std::string command() { return get_command_line(p(), env, mouse); }
  void click(int row, int col) {
    console().push_mouse({row, col, true, false, false});
    console().push_mouse({row, col, false, false, false});
  }
  common::Environment env;
  MenuTables tables;
  screenlib::MouseDriver mouse;
};

TEST_F(MenuTest, MenuScreenRowsColumnsAndAttributes) {
  env.work_file = "DEMO";
  draw_menu_screen(p(), env, tables);
  // Top bar: blank in Barre, the titles at 4, 17, 30; the open menu's title in Menu.
  EXPECT_EQ(text(1, 1, 40), "   File         Programma    Sistema    ");
  EXPECT_TRUE(attrs(1, 1, 3, kBarre));
  EXPECT_TRUE(attrs(1, 4, 7, kMenu));
  EXPECT_TRUE(attrs(1, 8, 80, kBarre));
  // The desk, rows 2 to 24, with the box of menu 1 at column 4 over it.
  const std::string shade(78, kLightShade);
  EXPECT_EQ(text(24), kVertical + shade + kVertical);
  EXPECT_TRUE(attrs(24, 1, 80, kMenu));
  EXPECT_EQ(text(2, 1, 3), kVertical + std::string(2, kLightShade));
  EXPECT_EQ(text(2, 4, 21), kTopLeft + std::string(16, kHorizontal) + kTopRight);
  EXPECT_EQ(text(3, 4, 21), kVertical + std::string(" Lavoro ...     ") + kVertical);
  EXPECT_EQ(text(9, 4, 21), kVertical + std::string(" Esegui ...     ") + kVertical);
  EXPECT_EQ(text(10, 4, 21), kBottomLeft + std::string(16, kHorizontal) + kBottomRight);
  // Item 1 is selected (Barre); the others and the frame are in Menu.
  EXPECT_TRUE(attrs(3, 5, 20, kBarre));
  EXPECT_TRUE(attrs(4, 5, 20, kMenu));
  EXPECT_EQ(attr(3, 4), kMenu);
  EXPECT_EQ(attr(3, 21), kMenu);
  // Shadows: right of every row but the top one, and under the box from column 6 to 23.
  EXPECT_TRUE(attrs(2, 22, 23, kMenu));
  for (int r = 3; r <= 10; ++r) EXPECT_TRUE(attrs(r, 22, 23, kShadow)) << r;
  EXPECT_EQ(text(3, 22, 23), std::string(2, kLightShade));
  EXPECT_TRUE(attrs(11, 6, 23, kShadow));
  EXPECT_EQ(attr(11, 5), kMenu);
  EXPECT_EQ(attr(11, 24), kMenu);
  // Bottom bar: message 1, the work file at 51 in 8 columns, all in Barre.
  const std::string bar = text(25);
  EXPECT_EQ(bar.substr(0, 50), (env.message(1) + std::string(50, ' ')).substr(0, 50));
  EXPECT_EQ(bar.substr(50, 8), "DEMO    ");
  EXPECT_TRUE(attrs(25, 1, 80, kBarre));
  EXPECT_EQ(screen().lines(), 25);
}

TEST_F(MenuTest, FiftyLineScreenAndTheDateAndTime) {
  env.lines = 50;
  draw_menu_screen(p(), env, tables);
  EXPECT_EQ(screen().lines(), 50);
  EXPECT_EQ(text(49, 1, 1), std::string(1, kVertical));
  EXPECT_EQ(text(50, 51, 58), "        ");
  screen().locate(7, 9);
  show_date_time(p(), env);
  EXPECT_EQ(text(50, 59, 80), " 14-03-2027  10:05:09 ");
  EXPECT_TRUE(attrs(50, 59, 80, kGuida));
  EXPECT_EQ(screen().cursor_row(), 7);
  EXPECT_EQ(screen().cursor_col(), 9);
  EXPECT_EQ(screen().fg(), 15);  // Menu selected afterwards
  EXPECT_EQ(screen().bg(), 1);
}

// The date and the time come with the keyboard polls of the choice loop, not with the
// menu screen, and each poll writes them afresh.
TEST_F(MenuTest, TheChoiceLoopWritesTheDateAndTimeAfterEveryPoll) {
  env.work_file = "DEMO";
  draw_menu_screen(p(), env, tables);
  EXPECT_EQ(text(25, 59, 80), std::string(22, ' '));
  EXPECT_TRUE(attrs(25, 59, 80, kBarre));
  int presents = 0;
  console().on_present = [&](const platform::Screen&) {
    if (++presents == 2) clock().set(10 * 3600 + 5 * 60 + 10, "03-14-2027");
  };
  keys({down(), "\r"});
  EXPECT_EQ(choose_item(p(), env, mouse, tables), "dir ");
  console().on_present = nullptr;
  EXPECT_EQ(text(25, 59, 80), " 14-03-2027  10:05:10 ");
  EXPECT_TRUE(attrs(25, 59, 80, kGuida));
  EXPECT_EQ(text(25, 51, 58), "DEMO    ");
  EXPECT_TRUE(attrs(25, 1, 58, kBarre));
}

// Keys in, the command text and where the menu stands after the choice.
struct KeyCase {
  std::vector<std::string> keys;
  std::string command;
  int menu, item;
};

TEST_F(MenuTest, ChoiceLoopWithKeys) {
  const std::string d = down(), u = up(), l = left(), r = right();
  const KeyCase cases[] = {
      {{"\r"}, "work ", 1, 1},
      {{d, d, "\r"}, "del ", 1, 3},
      {{u, "\r"}, "", 1, 7},                       // Up on item 1: the last item
      {{u, d, "\r"}, "work ", 1, 1},               // Down on the last: the first
      {{r, "\r"}, "edit ", 2, 1},
      {{r, d, r, "\r"}, "help", 3, 1},              // a new menu starts at item 1
      {{l, "\r"}, "help", 3, 1},                   // Left on the first menu: the last
      {{r, r, r, "\r"}, "work ", 1, 1},            // Right on the last menu: the first
      {{r, d, d, d, d, "\r"}, "xref", 2, 5},
      {{"x", "\x1b", "\t", d, "\r"}, "dir ", 1, 2},  // other keys do nothing
  };
  for (const KeyCase& c : cases) {
    env.current_menu = env.current_item = 1;
    console().push_keys(c.keys);
    EXPECT_EQ(choose_item(p(), env, mouse, tables), c.command);
    EXPECT_EQ(env.current_menu, c.menu);
    EXPECT_EQ(env.current_item, c.item);
    EXPECT_EQ(console().pending(), 0u);
  }
  // The choice survives to the next command: the menu opens where it was left.
  env.current_menu = 2;
  env.current_item = 6;
  draw_menu_screen(p(), env, tables);
  EXPECT_TRUE(attrs(8, 18, 33, kBarre));
  EXPECT_TRUE(attrs(1, 17, 25, kMenu));
  EXPECT_TRUE(attrs(1, 4, 7, kBarre));
}

TEST_F(MenuTest, ChoiceLoopWithTheMouse) {
  console().set_mouse_present(true);
  screenlib::mouse_reset(p(), mouse);
  struct Click {
    int row, col;
  };
  struct MouseCase {
    std::vector<Click> clicks;
    int menu, item;  // after the clicks, then Enter (when the clicks chose nothing)
    std::string command;
  } cases[] = {
      {{{1, 12}}, 1, 1, "work "},
      {{{1, 13}}, 2, 1, "edit "},
      {{{1, 25}}, 2, 1, "edit "},
      {{{1, 26}}, 3, 1, "help"},
      {{{1, 80}}, 3, 1, "help"},
      {{{5, 5}}, 1, 3, "del "},           // on an item of the open menu: chosen at once
      {{{5, 13}, {4, 12}}, 1, 2, "dir "},  // column 13 belongs to menu 2: ignored
      {{{1, 30}, {7, 30}}, 3, 5, "exit"},
      {{{1, 30}, {8, 30}}, 3, 1, "help"},  // below the last item: ignored
      {{{20, 70}, {1, 13}, {10, 17}}, 2, 8, "edlin "},
  };
  for (const MouseCase& c : cases) {
    env.current_menu = env.current_item = 1;
    for (const Click& k : c.clicks) click(k.row, k.col);
    console().push_key("\r");
    EXPECT_EQ(choose_item(p(), env, mouse, tables), c.command);
    EXPECT_EQ(env.current_menu, c.menu);
    EXPECT_EQ(env.current_item, c.item);
    // A click that chose an item leaves the Enter unread.
    while (console().pending()) (void)p().inkey(), (void)console().mouse();
  }
}

TEST_F(MenuTest, ClickOnAnUndefinedMenuGivesAnEmptyBox) {
  write_file("davo.mnu", "1\r\n\"Uno\"\r\n1\r\n\"voce\",\"dir \"\r\n");
  tables = read_menu_file(*p().files);
  console().set_mouse_present(true);
  screenlib::mouse_reset(p(), mouse);
  draw_menu_screen(p(), env, tables);
  click(1, 40);
  console().push_key("\r");
  EXPECT_EQ(choose_item(p(), env, mouse, tables), "");
  EXPECT_EQ(env.current_menu, 3);
  // The empty box of menu 3: top and bottom edges only; menu 1's box is gone.
  EXPECT_EQ(text(2, 30, 47), kTopLeft + std::string(16, kHorizontal) + kTopRight);
  EXPECT_EQ(text(3, 30, 47), kBottomLeft + std::string(16, kHorizontal) + kBottomRight);
  EXPECT_EQ(text(2, 4, 23), std::string(20, kLightShade));
  EXPECT_EQ(text(1, 4, 6), "Uno");
  EXPECT_TRUE(attrs(1, 4, 6, kBarre));  // no longer the open menu
}

TEST_F(MenuTest, NoMouseDriverMeansKeysOnly) {
  console().set_mouse_present(false);
  screenlib::mouse_reset(p(), mouse);
  console().push_key("\r");
  click(1, 30);
  EXPECT_EQ(choose_item(p(), env, mouse, tables), "work ");
  EXPECT_EQ(console().pending(), 2u);  // nothing reads the mouse without a driver
}

struct ComposeCase {
  int menu, item;
  std::string work_file, typed;
  std::string line;
  bool asks;
};

TEST_F(MenuTest, Composition) {
  const ComposeCase cases[] = {
      {2, 1, "DEMO", "", "edit DEMO", false},
      {2, 1, "", "prova", "edit prova", true},
      {2, 3, "DEMO", "", "DEMO", false},
      {2, 3, "", "x", "x", true},
      {2, 8, "DEMO", "", "edlin DEMO", false},
      {2, 2, "DEMO", "", "compil", false},
      {2, 5, "", "", "xref", false},
      {3, 4, "DEMO", "a.r", "pagedt a.r", true},
      {3, 1, "", "", "help", false},
      {1, 2, "DEMO", "", "dir ", true},  // an empty name leaves the text alone
      {1, 6, "", "a b", "ren a b", true},
      {1, 7, "", "prog", "prog", true},
  };
  for (const ComposeCase& c : cases) {
    env.work_file = c.work_file;
    env.current_menu = c.menu;
    env.current_item = c.item;
    draw_menu_screen(p(), env, tables);
    if (c.asks) console().push_text(c.typed + "\r");
    EXPECT_EQ(compose_command(p(), env, tables, tables.commands[size_t(c.menu)][size_t(c.item)]),
              c.line)
        << c.menu << "/" << c.item;
    EXPECT_EQ(console().pending(), 0u);
    // The file-name box stands under the menu box: rows count + 5 to count + 7.
    const int count = tables.items[size_t(c.menu)];
    const std::string top = text(count + 5, 2, 3);
    if (c.asks) {
      EXPECT_EQ(top, kTopLeft + std::string(1, kHorizontal));
      EXPECT_EQ(text(count + 6, 2, 14), kVertical + std::string(" Nome file: "));
      EXPECT_EQ(text(count + 6, 15, 14 + int(c.typed.size())), c.typed);
      EXPECT_TRUE(attrs(count + 6, 2, 75, kBarre));
    } else {
      EXPECT_NE(top, kTopLeft + std::string(1, kHorizontal));
    }
  }
}

TEST_F(MenuTest, TheMenuIsReadAgainOnEveryEntry) {
  keys({"\r", "a", "\r"});  // menu 1 asks for a name
  EXPECT_EQ(command(), "work a");
  write_file("davo.mnu", "1\r\n\"Nuovo\"\r\n1\r\n\" Fine\",\"exit\"\r\n");
  keys({"\r", "\r"});
  EXPECT_EQ(command(), "exit");
  EXPECT_EQ(text(1, 4, 8), "Nuovo");
}

}  // namespace
}  // namespace shell
