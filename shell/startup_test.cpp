// The shell's start on the installed data files: the menu file as installed, and the clear
// one-line complaint when a shared data file is missing or malformed.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/environment.h"
#include "shell/commands.h"
#include "shell/menu.h"
#include "testsupport/headless_fixture.h"

namespace shell {
namespace {

class StartupTest : public testsupport::HeadlessFixture {};

TEST_F(StartupTest, InstalledMenu) {
  platform::Files installed(testsupport::installed_data());
  MenuTables t = read_menu_file(installed);
  ASSERT_EQ(t.count, 3);
  EXPECT_EQ(t.titles[1], "File");
  EXPECT_EQ(t.titles[2], "Programma");
  EXPECT_EQ(t.titles[3], "Sistema");
  // Menu 1: every item takes a typed name, so each command text ends with its blank.
  EXPECT_EQ(t.items[1], 7);
  const char* m1[] = {"work ", "dir ", "del ", "type ", "print ", "ren ", ""};
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(t.commands[1][size_t(j)], m1[j - 1]) << j;
  // Menu 2: items 1, 3 and 8 take the work file; item 5 is the identifier xref.
  EXPECT_EQ(t.items[2], 8);
  const char* m2[] = {"edit ", "compil", "", "xref", "xref", "format", "loe", "edlin "};
  for (int j = 1; j <= 8; ++j) EXPECT_EQ(t.commands[2][size_t(j)], m2[j - 1]) << j;
  // Menu 3: item 4 takes a typed name.
  EXPECT_EQ(t.items[3], 5);
  const char* m3[] = {"help", "colors", "dos", "pagedt ", "exit"};
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(t.commands[3][size_t(j)], m3[j - 1]) << j;
  for (int m = 1; m <= 3; ++m)
    for (int j = 1; j <= t.items[size_t(m)]; ++j)
      EXPECT_LE(t.labels[size_t(m)][size_t(j)].size(), size_t(kLabelWidth));
}

struct BadFile {
  const char* file;
  const char* content;  // nullptr: the file is missing (and there is no data folder)
  const char* says;
};
const BadFile kBadFiles[] = {
    {"davo.msg", nullptr, "mancante"},
    {"davo.msg", "", "nessun messaggio"},
    {"davo.ini", nullptr, "mancante"},
    {"davo.ini", "", "solo 0 colori"},
    {"davo.ini", "1 2 3\r\n", "solo 3 colori"},
    {"davo.ini", "1 2 blu 4 5\r\n", "\"blu\" non e' un numero"},
    {"davo.mnu", nullptr, "mancante"},
    {"davo.mnu", "", "il numero dei menu"},
    {"davo.mnu", "4\r\nA,B,C,D\r\n", "piu' di 3 menu"},
    {"davo.mnu", "0\r\n", "da 1 a 3"},
    {"davo.mnu", "x\r\n", "non e' un numero"},
    {"davo.mnu", "1\r\nA\r\n9\r\n", "9 voci"},
    {"davo.mnu", "1\r\nA\r\n2\r\n\"l1\",\"c1\"\r\n\"l2\"\r\n", "comando della voce 2 del menu 1"},
};

class BadDataFile : public StartupTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadDataFile, EndsWithAClearMessage) {
  const BadFile& bad = GetParam();
  for (const char* f : {"davo.msg", "davo.ini", "davo.prj", "davo.mnu"})
    write_file(f, file_system().read(testsupport::installed_data() / f, platform::kMaxDataFile));
  if (bad.content)
    write_file(bad.file, bad.content);
  else
    remove_file(bad.file);
  platform::HeadlessPlatform bare(file_system(), dir());  // no data folder to fall back on
  bare.p.screen.set_width(80, 25);
  ShellExit out = run_davo21(bare.p, {});
  EXPECT_NE(out.status, 0);
  EXPECT_EQ(out.message.rfind(std::string(bad.file) + ": ", 0), 0u) << out.message;
  EXPECT_NE(out.message.find(bad.says), std::string::npos) << out.message;
}

INSTANTIATE_TEST_SUITE_P(Files, BadDataFile, ::testing::ValuesIn(kBadFiles));

}  // namespace
}  // namespace shell
