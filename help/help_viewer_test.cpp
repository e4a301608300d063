// Tests of DAVO2HLP on the headless backend: the topic list laid over the caller's screen,
// the selection with keys and mouse, opening a topic, the caller's screen restored exactly
// with no image file left, and the failures that must not leave anything behind.
#include "help/help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/environment.h"
#include "platform/basic_error.h"
#include "platform/headless.h"
#include "platform/memory_file_system.h"
#include "screenlib/help_window.h"
#include "testsupport/hostile_files.h"
#include "testsupport/test_folder.h"

namespace help {
namespace {

namespace fs = std::filesystem;
using platform::key::ext;

// Attributes of the box and of the highlighted row. They are 23 and 79, the first two numbers
// prepare() writes to davo.ini, so a change there must be made here too.
constexpr int kMenu = 0x17, kBarre = 0x4F;

// The viewer's folder is in memory; a test that plants links or hostile files asks for a
// real one.
class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::TestFolder::in_memory("/davo-memory/help");
    prepare();
  }
  // Call this first in a test: it builds a new folder and a new machine, so files, queued keys and
  // callbacks set before it are lost. The old machine goes first because it works on the old
  // folder's file system.
  void use_real_disk() {
    hp_.reset();
    folder_ = testsupport::TestFolder::on_disk("help_viewer_test_");
    prepare();
  }
  // The machine in the folder, its settings and help text, the caller's screen.
  void prepare() {
    dir_ = folder_->path();
    hp_ = std::make_unique<platform::HeadlessPlatform>(folder_->file_system(), dir_);
    hp_->console.set_mouse_present(true);
    std::string msg = "; messaggi\r\n";
    // Exactly 51 messages, numbered 0 to 50; the ";" line above is not counted. Message 41 has a
    // text of its own because the 43-line test looks for it on the last row.
    for (int i = 0; i < 51; ++i) msg += i == 41 ? "Esc: elenco\r\n" : "m" + std::to_string(i) + "\r\n";
    write("davo.msg", msg);
    write("davo.ini", " 23            79            30            7             71 \r\n");
    std::string hlp;
    for (int t = 1; t <= 9; ++t) {
      // A "#" line divides one topic from the next, so topic 1 has none before it and nine topics
      // need eight dividers.
      if (t > 1) hlp += "# argomento " + std::to_string(t) + "\r\n";
      hlp += "Testo dell'argomento " + std::to_string(t) + "\r\nseconda riga\r\n";
    }
    write("davo.hlp", hlp);
    // The caller's screen: every cell different, so that any stray write shows.
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        screen().put_cell(r, c, {uint8_t('A' + (r + c) % 26), uint8_t((r * 5 + c) % 128)});
    // Taken after the fill and before a test runs the viewer: this image is the reference for
    // every later check that the screen came back.
    found_ = screen().save_image();
    p().command_tail = " 25";
  }
  void TearDown() override {
    // The machine goes before the folder whose file system it uses.
    hp_.reset();
    folder_.reset();
  }

  void write(const std::string& name, const std::string& bytes) { folder_->write(name, bytes); }
  platform::FileSystem& disk() { return hp_->p.files->file_system(); }
  bool exists(const std::string& name) {
    // Anything under the name counts, a folder as well as a file.
    return disk().stat(dir_ / name).kind != platform::FileKind::None;
  }
  platform::Platform& p() { return hp_->p; }
  platform::Screen& screen() { return hp_->p.screen; }
  void expect_screen_found_and_no_images() {
    EXPECT_EQ(screen().save_image(), found_);
    EXPECT_FALSE(exists("help1.$$$"));
    EXPECT_FALSE(exists("help2.$$$"));
  }
  // The topic whose row carries the highlight, or 0.
  static int highlighted(const platform::Screen& s) {
    // Gives -1 when more than one row is highlighted, so a bar left behind on its old row is not
    // taken for a valid selection. Both ends of the row, columns 47 and 71, must carry the
    // attribute, so a bar that is too short counts as none.
    int found = 0;
    for (int t = 1; t <= 9; ++t)
      if (s.attr_at(t + 3, 47) == kBarre && s.attr_at(t + 3, 71) == kBarre) found = found ? -1 : t;
    return found;
  }
  // One state of the mouse, not a whole click: a test queues a press and then a second state with
  // the button up.
  platform::MouseState mouse_at(int row, int col, bool left, bool right = false) {
    platform::MouseState m;
    m.row = row, m.col = col, m.left = left, m.right = right;
    return m;
  }

  fs::path dir_;
  std::unique_ptr<testsupport::TestFolder> folder_;
  std::unique_ptr<platform::HeadlessPlatform> hp_;
  std::string found_;
};

TEST_F(HelpViewerTest, LaysTheTopicBoxOverTheFoundScreen) {
  // A second screen loaded from the saved image, because the viewer draws over the real one while
  // the callback compares.
  platform::Screen before;
  before.load_image(found_);
  bool checked = false;
  hp_->console.on_present = [&](const platform::Screen& s) {
    if (checked) return;
    // Set before the checks: a failing ASSERT leaves only this callback, and the next present
    // would otherwise repeat the failures on a later picture.
    checked = true;
    const std::vector<std::string> titles = topic_titles();
    const std::string rule(25, '\xC4');
    // Offset 45 is column 46; the 27 characters are the 25 inside the box and its two borders, up
    // to column 72.
    EXPECT_EQ(s.row_text(3).substr(45, 27), "\xDA" + rule + "\xBF");
    for (int t = 1; t <= 9; ++t) {
      // Padded to the inner width. A title longer than 25 would make the subtraction wrap round,
      // so 25 is the limit for titles.
      std::string title = titles[t] + std::string(25 - titles[t].size(), ' ');
      EXPECT_EQ(s.row_text(t + 3).substr(45, 27), "\xB3" + title + "\xB3") << t;
    }
    EXPECT_EQ(s.row_text(13).substr(45, 27), "\xC0" + rule + "\xD9");
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        // Eleven rows, nine topics and two borders. The shadow lies two columns to the right and
        // one row down, so it starts at row 4 on the side and at column 48 below.
        const bool box = r >= 3 && r <= 13 && c >= 46 && c <= 72;
        const bool right_shadow = r >= 4 && r <= 13 && (c == 73 || c == 74);
        const bool bottom_shadow = r == 14 && c >= 48 && c <= 74;
        uint8_t want;
        if (box)
          want = r == 4 && c >= 47 && c <= 71 ? kBarre : kMenu;
        else if (right_shadow || bottom_shadow)
          want = 0x08;
        else
          want = before.attr_at(r, c);
        ASSERT_EQ(s.attr_at(r, c), want) << r << "," << c;
        if (!box) {
          // The shadow changes only the attribute: the caller's characters must still show through
          // it.
          ASSERT_EQ(s.char_at(r, c), before.char_at(r, c)) << r << "," << c;
        }
      }
  };
  hp_->console.push_key("\x1b");
  run(p());
  // Without this the test would pass if nothing had ever been presented.
  EXPECT_TRUE(checked);
  expect_screen_found_and_no_images();
}

TEST_F(HelpViewerTest, SelectionMovesAndWrapsBothWays) {
  std::vector<int> seen;
  hp_->console.on_present = [&](const platform::Screen& s) {
    int h = highlighted(s);
    // Only changes are kept, so a redraw or the ignored "z" adds nothing. A present without a
    // highlighted row would add 0 and fail the comparison.
    if (seen.empty() || seen.back() != h) seen.push_back(h);
  };
  // From topic 1, up wraps to 9 and goes on to 8; down gives 9 and wraps to 1; "z" does nothing;
  // the last down gives 2.
  hp_->console.push_keys({ext(72), ext(72), ext(80), ext(80), "z", ext(80), "\x1b"});
  run(p());
  EXPECT_EQ(seen, (std::vector<int>{1, 9, 8, 9, 1, 2}));
  expect_screen_found_and_no_images();
}

TEST_F(HelpViewerTest, LeftClickOnRowEightOpensTopicFive) {
  std::vector<std::string> window_rows;
  hp_->console.on_present = [&](const platform::Screen& s) {
    // Three line characters at the start of row 1 mark the help window; with the list up, that row
    // still holds the caller's letters.
    if (s.row_text(1).substr(0, 3) == "\xC4\xC4\xC4") window_rows = {s.row_text(1), s.row_text(2)};
  };
  // Column 3 is far left of the box: the row alone picks the topic, 8 - 3 = 5.
  hp_->console.push_mouse(mouse_at(8, 3, true));
  hp_->console.push_mouse(mouse_at(8, 3, false));
  hp_->console.push_key("\x1b");  // closes the window
  hp_->console.push_key("\x1b");  // ends the viewer
  run(p());
  ASSERT_EQ(window_rows.size(), 2u);
  // The title with its blanks is 25 wide and centred in 80 columns: (80 - 25) / 2 gives 27 columns
  // before it.
  EXPECT_EQ(window_rows[0].substr(27, 25), " Edlin - editor di linea ");
  EXPECT_EQ(window_rows[1].substr(0, 24), "Testo dell'argomento 5  ");
  expect_screen_found_and_no_images();
}

TEST_F(HelpViewerTest, EnterOpensTheSelectedTopicAndTheListComesBack) {
  std::vector<std::string> firsts;
  int last_highlight = 0;
  hp_->console.on_present = [&](const platform::Screen& s) {
    firsts.push_back(s.row_text(2));
    last_highlight = highlighted(s);
  };
  // Two downs select topic 3 and Enter opens it. The window takes ext(81) and the first Esc, so
  // the next down moves the list from 3 to 4.
  hp_->console.push_keys({ext(80), ext(80), "\r", ext(81), "\x1b", ext(80), "\x1b"});
  run(p());
  // The window showed topic 3; afterwards the list is back with topic 4 highlighted.
  bool showed = false;
  for (auto& r : firsts) showed |= r.substr(0, 22) == "Testo dell'argomento 3";
  EXPECT_TRUE(showed);
  EXPECT_EQ(last_highlight, 4);
  expect_screen_found_and_no_images();
}

TEST_F(HelpViewerTest, RightButtonEndsAndClicksOutsideTheListDoNothing) {
  int presents_with_list = 0;
  hp_->console.on_present = [&](const platform::Screen& s) {
    presents_with_list += s.char_at(3, 46) == 0xDA;
  };
  hp_->console.push_mouse(mouse_at(2, 50, true));   // above the list
  hp_->console.push_mouse(mouse_at(14, 50, true));  // below the list
  hp_->console.push_mouse(mouse_at(14, 50, false));
  hp_->console.push_mouse(mouse_at(20, 10, false, true));
  run(p());
  EXPECT_GT(presents_with_list, 0);
  // All four events were used, so neither click outside the list ended the loop early; the right
  // button did, as the last one.
  EXPECT_EQ(hp_->console.pending(), 0u);
  expect_screen_found_and_no_images();
}

TEST_F(HelpViewerTest, MissingHelpTextEndsWithTheScreenBackAndNoImages) {
  // The viewer notices this file's absence only when a topic is opened, so the error comes with
  // the screen already saved and drawn over.
  disk().remove(dir_ / "davo.hlp");
  hp_->console.push_keys({ext(80), "\r"});
  try {
    run(p());
    FAIL() << "no error";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), platform::err::kFileNotFound);
  }
  expect_screen_found_and_no_images();
}

TEST_F(HelpViewerTest, MissingOrMalformedSettingsFailBeforeTheScreenIsTouched) {
  std::string too_many;  // 52 messages: one more than the table holds
  for (int i = 0; i < 52; ++i) too_many += "m\r\n";
  struct Case {
    const char* file;
    std::string bytes;  // empty: the file is removed
  } cases[] = {
      {"davo.msg", ""},
      {"davo.ini", ""},
      {"davo.ini", "23,79,30\r\n"},
      {"davo.ini", "1e9 1 2 3 4\r\n"},
      {"davo.msg", too_many},
  };
  const std::string msg = hp_->p.files->read_all("davo.msg");
  const std::string ini = hp_->p.files->read_all("davo.ini");
  for (const Case& c : cases) {
    // Both good files are put back first, so that each case has a single fault.
    write("davo.msg", msg);
    write("davo.ini", ini);
    if (c.bytes.empty())
      disk().remove(dir_ / c.file);
    else
      write(c.file, c.bytes);
    // If the list did appear, this Esc would end it instead of leaving the test waiting; still
    // pending, it shows that no key was read.
    hp_->console.push_key("\x1b");
    EXPECT_THROW(run(p()), platform::BasicError) << c.file << " " << c.bytes.substr(0, 10);
    EXPECT_EQ(hp_->console.pending(), 1u) << "the list must not be shown";
    // Takes the unused Esc out of the queue, or the next case would count two.
    hp_->console.wait_key(screen());
    expect_screen_found_and_no_images();
  }
}

TEST_F(HelpViewerTest, ScreenThatCannotBeSavedEndsBeforeAnythingIsDrawn) {
  folder_->make_folder("help1.$$$");  // the name is taken: the image cannot be written
  hp_->console.push_key("\x1b");
  try {
    run(p());
    FAIL() << "no error";
  } catch (const platform::BasicError& e) {
    EXPECT_NE(std::string(e.what()).find("help1.$$$"), std::string::npos) << e.what();
  }
  // The shared check does not fit here, since the folder itself holds the name help1.$$$. It must
  // still be there at the end: the cleanup may not remove what the viewer did not write.
  EXPECT_EQ(screen().save_image(), found_);
  EXPECT_EQ(hp_->console.pending(), 1u);
  EXPECT_EQ(disk().stat(dir_ / "help1.$$$").kind, platform::FileKind::Folder);
}

// The screen-image names planted as links by another user of the folder: the images are
// written as files of the viewer's own, the files the links point to stay as they were,
// and both names are gone at the end.
TEST_F(HelpViewerTest, PlantedImageLinksAreNeverFollowed) {
  use_real_disk();
  write("precious.txt", "mine");
  fs::create_symlink(dir_ / "precious.txt", dir_ / "help1.$$$");
  fs::create_symlink(dir_ / "precious.txt", dir_ / "help2.$$$");
  // Opening a topic brings the second image name, help2.$$$, into use as well.
  hp_->console.push_keys({"\r", "\x1b", "\x1b"});  // a topic and back, then the end
  run(p());
  std::ifstream in(dir_ / "precious.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
  // symlink_status looks at the name itself. Plain exists() would follow a link and report a
  // dangling one as absent.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "help1.$$$")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "help2.$$$")));
  EXPECT_EQ(screen().save_image(), found_);
}

// An image to load back that is a FIFO, a device or too big: an error, not a hang.
TEST_F(HelpViewerTest, AHostileImageIsRefused) {
  use_real_disk();
  for (testsupport::Hostile h : testsupport::kHostileKinds) {
    // The size given is one byte over the largest image accepted.
    ASSERT_TRUE(testsupport::plant(dir_ / "help1.$$$", h, platform::kMaxScreenImage + 1));
    const int code = testsupport::run_in_child([&] {
      try {
        screenlib::load_screen_image(p(), "help1.$$$");
      } catch (const platform::BasicError& e) {
        return e.code();
      }
      // 0 means the image was loaded, which fails the comparison for every kind.
      return 0;
    });
    EXPECT_EQ(code, platform::err::kPathFileAccessError) << testsupport::hostile_name(h);
  }
}

TEST_F(HelpViewerTest, LineCountFromTheCommandTail) {
  struct Case {
    // Reading stops at the first character that is not part of a number, so " 50X" is 50 while
    // "/43" yields no number. " 430" is read whole, is neither 43 nor 50, and falls back to 25.
    const char* tail;
    int lines;
  } cases[] = {{" 25", 25}, {" 43", 43}, {" 50", 50}, {"", 25},   {"43", 43},
               {" 30", 25}, {"/43", 25}, {" 430", 25}, {" 50X", 50}, {"   ", 25}};
  for (const Case& c : cases) EXPECT_EQ(line_count_from_tail(c.tail), c.lines) << c.tail;
}

TEST_F(HelpViewerTest, FortyThreeLinesKeepTheFoundScreenAndUseAllRows) {
  p().command_tail = " 43";
  std::string last_row;
  hp_->console.on_present = [&](const platform::Screen& s) {
    if (s.char_at(1, 1) == 0xC4) last_row = s.row_text(43);
  };
  hp_->console.push_keys({"\r", "\x1b", "\x1b"});
  run(p());
  EXPECT_EQ(screen().lines(), 43);
  EXPECT_EQ(last_row.substr(0, 11), "Esc: elenco");
  // The screen has 43 lines now, so the first 25 rows are checked against the formula of the fill
  // instead of the saved image.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      ASSERT_EQ(screen().char_at(r, c), uint8_t('A' + (r + c) % 26)) << r << "," << c;
  EXPECT_FALSE(exists("help1.$$$"));
}

TEST(HelpSettingsTest, ReadsMessagesAndColoursInEitherLayout) {
  platform::MemoryFileSystem memory;
  const fs::path dir = "/davo-memory/help-settings";
  std::string rest;  // messages 3..50: a davo.msg holds them all
  for (int i = 3; i < 51; ++i) rest += "m" + std::to_string(i) + "\r\n";
  // A ";" line is skipped wherever it stands and takes no number, an empty line is an empty
  // message, and blanks around a text are kept: "due" is therefore message 2.
  memory.put(dir / "davo.msg", "; c\r\nzero\r\n\r\n;x\r\n  due  \r\n" + rest);
  memory.put(dir / "davo.ini", "23,79,30,7,71\r\n");
  platform::Files files(memory, dir);
  common::Settings s = common::read_settings(files);
  ASSERT_EQ(s.messages.size(), 51u);
  EXPECT_EQ(s.messages[0], "zero");
  EXPECT_EQ(s.messages[1], "");
  EXPECT_EQ(s.messages[2], "  due  ");
  EXPECT_EQ(s.colours, (std::array<int, 5>{23, 79, 30, 7, 71}));
  // The same Files object must see the new contents, now separated by blanks instead of commas.
  memory.put(dir / "davo.ini", " 23            79            30            7             71 \r\n");
  EXPECT_EQ(common::read_colour_file(files), (std::array<int, 5>{23, 79, 30, 7, 71}));
}

}  // namespace
}  // namespace help
