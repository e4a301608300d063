// Tests of the file chooser on real wide listings of our own dir, and of the output-device
// prompt and flag.
#include "common/chooser.h"

#include <gtest/gtest.h>

#include "platform/command_processor_posix.h"
#include "screenlib/boxes.h"
#include "testsupport/headless_fixture.h"

namespace common {
namespace {
using namespace screenlib::glyph;

constexpr uint8_t kMenuAttr = 31, kBarreAttr = 112, kHighlight = 0x70;

class ChooserTest : public testsupport::HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    env = environment_setup(p());
    // The command processor's dir, as the terminal one does it: the wide listing into the
    // file named after ">".
    commands().action = [this](const std::string& line) {
      const std::string pattern = line.substr(4, line.find(" /w") - 4);
      const std::string file = line.substr(line.find("> ") + 2);
      std::string text;
      for (const std::string& l : listing_override.empty()
                                      ? platform::directory_listing(*p().files, pattern, true)
                                      : listing_override)
        text += l + "\r\n";
      write_file(file, text);
      return 0;
    };
  }
  void make_files(int n, const char* ext = ".r") {
    for (int i = 1; i <= n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "f%02d%s", i, ext);
      write_file(name, "x");
    }
  }
  // The text of the highlighted cells, and whether exactly one run of them is lit.
  std::string highlighted() const {
    std::string found;
    int runs = 0;
    for (int r = 13; r <= 22; ++r)
      for (int c = 1; c <= 80; ++c)
        if (attr(r, c) == kHighlight && (c == 1 || attr(r, c - 1) != kHighlight)) {
          int e = c;
          while (e < 80 && attr(r, e + 1) == kHighlight) ++e;
          found = text(r, c, e);
          ++runs;
        }
    return runs == 1 ? found : "<" + std::to_string(runs) + " runs>";
  }
  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  Environment env;
  std::vector<std::string> listing_override;
};

TEST_F(ChooserTest, BoxListingAndEsc) {
  make_files(7);
  write_file("other.txt", "x");
  console().push_key("\x1b");
  ChooserResult r = file_chooser(p(), env, "*.r");
  EXPECT_FALSE(r.chosen);
  EXPECT_EQ(r.device, "");  // no device prompt after Esc
  EXPECT_EQ(console().pending(), 0u);
  ASSERT_EQ(commands().lines.size(), 1u);
  EXPECT_EQ(commands().lines[0], "dir *.r /w > dd.tmp");
  EXPECT_FALSE(exists("dd.tmp"));
  // The box: row 12 to row 23, columns 1 to 77, shadows right and below.
  EXPECT_EQ(text(12, 1, 77), kTopLeft + std::string(75, kHorizontal) + kTopRight);
  EXPECT_EQ(text(23, 1, 77), kBottomLeft + std::string(75, kHorizontal) + kBottomRight);
  EXPECT_EQ(text(22, 1, 1), std::string(1, kVertical));
  EXPECT_EQ(text(22, 77, 77), std::string(1, kVertical));
  for (int r2 = 13; r2 <= 23; ++r2) EXPECT_TRUE(attrs(r2, 78, 79, 0x08)) << r2;
  EXPECT_TRUE(attrs(24, 4, 79, 0x08));
  EXPECT_TRUE(attrs(13, 1, 77, kMenuAttr) || attr(13, 3) == kHighlight);
  // The entry rows from row 13, column 3: five a row, at the listing's positions.
  EXPECT_EQ(text(13, 3, 67), "f01.r          f02.r          f03.r          f04.r          f05.r");
  EXPECT_EQ(text(14, 3, 20), "f06.r          f07");
  EXPECT_EQ(text(15, 2, 76), std::string(75, ' '));  // heading and summary lines not shown
  EXPECT_EQ(highlighted(), "f01.r         ");
}

TEST_F(ChooserTest, SelectionMovesAndTheHighlightIsTheReturnedName) {
  make_files(7);
  struct Case {
    std::vector<std::string> moves;
    std::string name;
    int row;  // where the highlight stands
  } cases[] = {
      {{}, "f01.r", 13},
      {std::vector<std::string>(4, right()), "f05.r", 13},  // selection 5: row 1, entry 4
      {std::vector<std::string>(5, right()), "f06.r", 14},  // selection 6: row 2, entry 0
      {std::vector<std::string>(7, right()), "f01.r", 13},  // after the last, the first
      {{left()}, "f07.r", 14},                              // before the first, the last
      {{left(), left(), right(), "x", up()}, "f07.r", 14},  // other keys do nothing
  };
  for (const Case& c : cases) {
    screen().cls();
    std::string lit;
    int lit_row = 0;
    console().on_present = [&](const platform::Screen&) {
      // Snapshots of the chooser only: the device box covers part of the list.
      if (text(11, 29, 45) == " Device di uscita") return;
      lit = highlighted();
      for (int r = 13; r <= 22; ++r)
        if (attr(r, 3) == kHighlight || attr(r, 18) == kHighlight || attr(r, 33) == kHighlight ||
            attr(r, 48) == kHighlight || attr(r, 63) == kHighlight)
          lit_row = r;
    };
    console().push_keys(c.moves);
    console().push_key("\r");
    console().push_key("\r");  // the device prompt: the screen
    ChooserResult r = file_chooser(p(), env, "*.r");
    console().on_present = nullptr;
    EXPECT_TRUE(r.chosen);
    EXPECT_EQ(r.file, c.name);
    EXPECT_EQ(trimmed(lit), c.name);
    EXPECT_EQ(lit_row, c.row) << c.name;
    EXPECT_EQ(r.device, "SCRN:");
    EXPECT_EQ(console().pending(), 0u);
  }
}

TEST_F(ChooserTest, ManyFilesScrollInsideTheBox) {
  make_files(60);  // 12 rows of entries: more than the 10 rows of the box
  std::string lit;
  console().on_present = [&](const platform::Screen&) { lit = highlighted(); };
  keys({left(), "\r", "\r"});
  ChooserResult r = file_chooser(p(), env, "*.r");
  EXPECT_EQ(r.file, "f60.r");
  EXPECT_EQ(trimmed(lit), "f60.r");
  EXPECT_EQ(text(22, 63, 67), "f60.r");  // the last row of entries at the bottom of the box
  EXPECT_EQ(text(13, 3, 7), "f11.r");
  EXPECT_EQ(text(23, 1, 1), std::string(1, kBottomLeft));  // nothing ran over the frame
  EXPECT_EQ(text(25, 1, 3), std::string(3, ' '));
}

TEST_F(ChooserTest, LongNamesAndFolders) {
  write_file("un_nome_molto_lungo.r", "x");  // 21 characters: cut to 14 in the listing
  write_file("breve.r", "x");
  console().on_present = nullptr;
  keys({right(), "\r", "\r"});
  ChooserResult r = file_chooser(p(), env, "*.r");
  EXPECT_EQ(text(13, 18, 31), "un_nome_molto~");  // cut, and marked as cut
  EXPECT_EQ(text(13, 32, 32), " ");
  EXPECT_TRUE(r.chosen);
  EXPECT_EQ(r.file, "un_nome_molto_lungo.r");
}

// Names that share their first 14 characters look alike in the wide listing; each entry
// still gives its own full name, and the box's lower edge shows the highlighted one whole.
TEST_F(ChooserTest, CutNamesThatShareTheirStartAreEachChosen) {
  write_file("tabellina_del_3.r", "x");
  write_file("tabellina_del_4.r", "x");
  write_file("tabellina.r", "x");
  make_folder("esercizi_vecchi.r");  // a folder, cut as well
  make_folder("vecchi.r");
  const std::string edge = kBottomLeft + std::string(75, kHorizontal) + kBottomRight;
  struct Case {
    int rights;
    std::string name, highlighted, lower_edge;
  } cases[] = {
      {0, "esercizi_vecchi.r", "[esercizi_ve~]",
       kBottomLeft + (kHorizontal + (" esercizi_vecchi.r " + std::string(55, kHorizontal))) +
           kBottomRight},
      {1, "tabellina.r", "tabellina.r   ", edge},
      {2, "tabellina_del_3.r", "tabellina_del~",
       kBottomLeft + (kHorizontal + (" tabellina_del_3.r " + std::string(55, kHorizontal))) +
           kBottomRight},
      {3, "tabellina_del_4.r", "tabellina_del~",
       kBottomLeft + (kHorizontal + (" tabellina_del_4.r " + std::string(55, kHorizontal))) +
           kBottomRight},
      {4, "vecchi.r", "[vecchi.r]    ", edge},
  };
  for (const Case& c : cases) {
    screen().cls();
    std::string lit, lower;
    console().on_present = [&](const platform::Screen&) {
      if (text(11, 29, 45) == " Device di uscita") return;
      lit = highlighted();
      lower = text(23, 1, 77);
    };
    for (int i = 0; i < c.rights; ++i) keys({right()});
    keys({"\r", "\r"});
    ChooserResult r = file_chooser(p(), env, "*.r");
    console().on_present = nullptr;
    EXPECT_TRUE(r.chosen);
    EXPECT_EQ(r.file, c.name);
    EXPECT_EQ(lit, c.highlighted) << c.name;
    EXPECT_EQ(lower, c.lower_edge) << c.name;
  }
  EXPECT_EQ(text(13, 3, 72), "[esercizi_ve~] tabellina.r    tabellina_del~ tabellina_del~ [vecchi.r]");
  EXPECT_EQ(shown_name("abcdefghijklmn", false), "abcdefghijklmn");  // 14 fit
  EXPECT_EQ(shown_name("abcdefghijkl", true), "[abcdefghijkl]");
  EXPECT_EQ(shown_name("abcdefghijklm", true), "[abcdefghijk~]");
}

// A term's exercises in one folder: 150 files, 30 rows of entries, all reachable.
TEST_F(ChooserTest, AHundredAndFiftyFiles) {
  for (int i = 1; i <= 150; ++i)
    write_file("esercizio" + std::to_string(1000 + i).substr(1) + ".r", "x");
  std::string lit;
  console().on_present = [&](const platform::Screen&) {
    if (text(11, 29, 45) != " Device di uscita") lit = highlighted();
  };
  keys({left(), "\r", "\r"});
  ChooserResult r = file_chooser(p(), env, "*.r");
  EXPECT_EQ(r.file, "esercizio150.r");
  EXPECT_EQ(trimmed(lit), "esercizio150.r");
  EXPECT_EQ(text(22, 63, 76), "esercizio150.r");  // the last row at the bottom of the box
  EXPECT_EQ(text(13, 3, 16), "esercizio101.r");   // rows 21 to 30 shown
  // 72 steps right: entry 73, row 15, scrolled into the box from the top.
  screen().cls();
  for (int i = 0; i < 72; ++i) keys({right()});
  keys({"\r", "\r"});
  r = file_chooser(p(), env, "*.r");
  EXPECT_EQ(r.file, "esercizio073.r");
  EXPECT_EQ(trimmed(lit), "esercizio073.r");
  EXPECT_FALSE(exists("dd.tmp"));
}

TEST_F(ChooserTest, EmptyListingCodeOneAndTheLimit) {
  // No file: count 0, the arrows do nothing, Enter picks nothing but still asks the device.
  keys({right(), left(), "\r"});
  console().push_text("lpt1:\r");
  ChooserResult r = file_chooser(p(), env, "*.r");
  EXPECT_FALSE(r.chosen);
  EXPECT_EQ(r.file, "");
  EXPECT_EQ(r.device, "LPT1:");

  // Code 1 shows as a blank and never becomes part of a name.
  listing_override = {" Volume", " Directory of x", "", "ab.r\x01\x01         cd.r\x01",
                      "        2 file(s)              2 bytes", "      1 bytes free"};
  keys({"\r", "\r"});
  r = file_chooser(p(), env, "*.r");
  EXPECT_EQ(r.file, "ab.r");
  EXPECT_EQ(text(13, 3, 8), "ab.r  ");
  keys({right(), "\r", "\r"});
  EXPECT_EQ(file_chooser(p(), env, "*.r").file, "cd.r");

  // A listing longer than the chooser's bound is run-time error 9, for the calling tool's
  // handler; dd.tmp does not stay behind.
  listing_override.assign(size_t(kChooserMaxLines) + 1, "x.r");
  try {
    file_chooser(p(), env, "*.r");
    FAIL() << "a listing beyond the bound accepted";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), platform::err::kSubscriptOutOfRange);
  }
  EXPECT_FALSE(exists("dd.tmp"));
  EXPECT_FALSE(p().files->is_open(1));
}

TEST_F(ChooserTest, WithThePlatformsOwnDirCommand) {
  use_real_disk();  // the platform's own dir writes dd.tmp into a real folder
  make_files(12, ".loe");
  make_files(3, ".r");
  platform::PosixCommandProcessor posix(p(), dir());
  p().commands = &posix;
  keys({right(), right(), right(), right(), right(), right(), "\r"});
  console().push_text("out.prn\r");
  ChooserResult r = file_chooser(p(), env, "*.loe");
  EXPECT_EQ(r.file, "f07.loe");
  EXPECT_EQ(r.device, "OUT.PRN");
  EXPECT_EQ(text(15, 3, 9), "f11.loe");
  EXPECT_EQ(text(16, 2, 76), std::string(75, ' '));
  EXPECT_FALSE(exists("dd.tmp"));
}

TEST(WideListing, CountFromTheSummaryOrFromTheEntries) {
  WideListing w = parse_wide_listing({" h", "", "a.r  ", "      3 file(s) 0 bytes", " free"});
  EXPECT_EQ(w.rows.size(), 1u);
  EXPECT_EQ(w.file_count, 1);  // never more than the entries shown
  w = parse_wide_listing({"a.r            b.r", "c.r"});  // no summary lines
  EXPECT_EQ(w.file_count, 0);  // the last two lines are taken as the summary
  // Without a count on the summary line, up to the last entry present.
  w = parse_wide_listing({"a.r            b.r", "c.r", "sum", "free"});
  EXPECT_EQ(w.file_count, 6);
  EXPECT_EQ(w.entry(2), "b.r");
  EXPECT_EQ(w.entry(3), "");
  EXPECT_EQ(w.entry(6), "c.r");
  EXPECT_EQ(entry_column(0), 3);
  EXPECT_EQ(entry_column(4), 63);
}

struct DeviceCase {
  std::vector<std::string> answers;  // each ended by Enter
  std::string device;
  unsigned bells;
};

TEST_F(ChooserTest, OutputDevicePrompt) {
  const DeviceCase cases[] = {
      {{""}, "SCRN:", 0},
      {{"scrn:"}, "SCRN:", 0},
      {{"lpt1:"}, "LPT1:", 0},
      {{"Lpt2:"}, "LPT2:", 0},
      {{"out.prn"}, "OUT.PRN", 0},
      {{"LPT3:", "prn", "out.prn"}, "OUT.PRN", 2},
      {{"con", ""}, "SCRN:", 1},
  };
  for (const DeviceCase& c : cases) {
    for (const std::string& a : c.answers) console().push_text(a + "\r");
    const unsigned before = screen().beep_count();
    EXPECT_EQ(output_device_prompt(p(), env), c.device);
    EXPECT_EQ(screen().beep_count() - before, c.bells);
    EXPECT_EQ(screen().fg(), 7);
    EXPECT_EQ(screen().bg(), 0);
    EXPECT_TRUE(attrs(11, 28, 56, kBarreAttr));
    // The box stays; a refused answer is wiped before the next read.
    EXPECT_EQ(text(11, 29, 56), " Device di uscita [SCRN:] : ");
    EXPECT_EQ(trimmed(text(11, 57, 76)), c.answers.back());
  }
  EXPECT_FALSE(output_device_flag("SCRN:"));
  EXPECT_TRUE(output_device_flag("LPT1:"));
  EXPECT_TRUE(output_device_flag("OUT.PRN"));
}

}  // namespace
}  // namespace common
