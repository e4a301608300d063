// Tests of DAVO2CFG on the headless backend: the start screen, the cursor and its wrap,
// the item keys and the bright question, "c", Esc and the save question, the exact bytes
// of davo.ini, and the failures that must leave davo.ini as it was.
#include "config/colour_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/environment.h"
#include "config/picture.h"
#include "platform/basic_error.h"
#include "platform/headless.h"
#include "testsupport/hostile_files.h"
#include "testsupport/test_folder.h"

namespace config {
namespace {

namespace fs = std::filesystem;
using platform::key::ext;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string description() {
  return read_file(fs::path(DAVO_SOURCE_DIR) / "config/pictures/colour_picture.txt");
}

const char kStartIni[] = "23,79,30,7,71\r\n";

// The program's folder is in memory; a test of modes, times, a full disk, links or hostile
// files asks for a real one.
class ColourConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::TestFolder::in_memory("/davo-memory/colours");
    prepare();
  }
  void use_real_disk() {
    hp_.reset();
    folder_ = testsupport::TestFolder::on_disk("colour_config_test_");
    prepare();
  }
  // The machine in the folder with the messages, davo.ini and both pictures.
  void prepare() {
    dir_ = folder_->path();
    hp_ = std::make_unique<platform::HeadlessPlatform>(folder_->file_system(), dir_);
    std::string msg;
    for (int i = 0; i < 51; ++i) msg += "messaggio " + std::to_string(i) + "\r\n";
    write("davo.msg", msg);
    write("davo.ini", kStartIni);
    write(kColourPicture, picture_image(description(), false));
    write(kMonoPicture, picture_image(description(), true));
  }
  void TearDown() override {
    hp_.reset();
    folder_.reset();
  }

  void write(const std::string& name, const std::string& bytes) { folder_->write(name, bytes); }
  std::string ini() { return read("davo.ini"); }
  std::string read(const std::string& name) { return folder_->read(name); }
  // What the folder holds besides the files the fixture wrote: a scratch file left behind.
  std::vector<std::string> strays() {
    std::vector<std::string> left;
    for (const std::string& n : hp_->p.files->file_system().list(dir_)) {
      if (n != "davo.msg" && n != "davo.ini" && n != kColourPicture && n != kMonoPicture)
        left.push_back(n);
    }
    return left;
  }
  bool run_keys(const std::vector<std::string>& keys) {
    hp_->console.push_keys(keys);
    return run(hp_->p);
  }
  // Snapshots of the screen taken whenever the program polls or waits for a key.
  void record() {
    hp_->console.on_present = [this](const platform::Screen& s) { shots_.push_back(s); };
  }
  // Where the cursor (the triangle pair) stands on a screen, as {row, column}.
  static std::pair<int, int> cursor_of(const platform::Screen& s) {
    for (int r = kGridTop; r <= kGridBottom; ++r)
      for (int c = kGridLeft; c <= kGridRight; c += kCellWidth)
        if (s.char_at(r, c) == 16 && s.char_at(r, c + 7) == 17) return {r, c};
    return {0, 0};
  }

  fs::path dir_;
  std::unique_ptr<testsupport::TestFolder> folder_;
  std::unique_ptr<platform::HeadlessPlatform> hp_;
  std::vector<platform::Screen> shots_;
};

TEST_F(ColourConfigTest, StartScreenShowsPictureMessagesCurrentColoursAndCursor) {
  record();
  EXPECT_FALSE(run_keys({"\x1b"}));
  ASSERT_FALSE(shots_.empty());
  const platform::Screen& s = shots_.front();
  EXPECT_EQ(s.lines(), 25);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s.row_text(19 + k).substr(0, 12), "messaggio " + std::to_string(44 + k)) << k;
    for (int c = 1; c <= 12; ++c) EXPECT_EQ(s.attr_at(19 + k, c), 0x07) << k;  // 7 on 0
  }
  const char* labels[] = {"  Menu    ", "  Barre   ", "  Guida   ", "  Edit    ", " Finestre "};
  const int current[] = {23, 79, 30, 7, 71};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(s.row_text(19 + k).substr(65, 10), labels[k]);
    for (int c = 66; c <= 75; ++c) EXPECT_EQ(s.attr_at(19 + k, c), current[k]) << k;
  }
  // The cursor at row 12, column 42: foreground 3 blinking on background 4.
  EXPECT_EQ(s.row_text(12).substr(41, 8), "\x10 AaBb \x11");
  for (int c = 42; c <= 49; ++c) EXPECT_EQ(s.attr_at(12, c), 0x80 | 3 | 4 << 4);
  // Every other cell of the grid shows its own sample in its own colours.
  for (int f = 0; f < 8; ++f)
    for (int b = 0; b < 8; ++b) {
      if (f == 3 && b == 4) continue;
      EXPECT_EQ(s.row_text(9 + f).substr(9 + 8 * b, 8), kSample) << f << "," << b;
      EXPECT_EQ(s.attr_at(9 + f, 10 + 8 * b), f + 16 * b) << f << "," << b;
    }
  EXPECT_EQ(ini(), kStartIni);
}

TEST_F(ColourConfigTest, ItemKeysTakeTheColourUnderTheCursorNormalOrBright) {
  struct Case {
    std::vector<std::string> keys;
    int item;
    int attribute;
  } cases[] = {
      {{"b", "n"}, 1, 67}, {{"b", "s"}, 1, 75}, {{"B", "S"}, 1, 75},
      {{"M", "x"}, 0, 67}, {{"g", "s"}, 2, 75}, {{"e", "\r"}, 3, 67},
      {{"F", "n"}, 4, 67}, {{ext(77), "m", "s"}, 0, 3 + 16 * 5 + 8},
  };
  for (const Case& c : cases) {
    shots_.clear();
    record();
    std::vector<std::string> keys = c.keys;
    keys.push_back("\x1b");
    EXPECT_FALSE(run_keys(keys));
    const platform::Screen& s = shots_.back();
    const char* labels[] = {"  Menu    ", "  Barre   ", "  Guida   ", "  Edit    ",
                            " Finestre "};
    for (int k = 0; k < 5; ++k) {
      int want = k == c.item ? c.attribute : 0;  // not yet given: black on black
      EXPECT_EQ(s.row_text(19 + k).substr(50, 10), labels[k]) << c.keys[0] << " item " << k;
      for (int col = 51; col <= 60; ++col)
        EXPECT_EQ(s.attr_at(19 + k, col), want) << c.keys[0] << " item " << k << " col " << col;
    }
    EXPECT_EQ(s.row_text(25), std::string(80, ' ')) << "the question is wiped";
    EXPECT_EQ(ini(), kStartIni) << "Esc never writes";
  }
}

TEST_F(ColourConfigTest, BrightQuestionUsesMessage43OnTheLastRow) {
  std::string row25;
  hp_->console.on_present = [&](const platform::Screen& s) {
    if (s.char_at(25, 1) != ' ' && row25.empty()) row25 = s.row_text(25);
  };
  run_keys({"g", "n", "\x1b"});
  EXPECT_EQ(row25.substr(0, 13), "messaggio 43 ");
}

TEST_F(ColourConfigTest, CursorMovesAndWrapsAroundTheGrid) {
  struct Step {
    std::string key;
    int row, col;
  } steps[] = {
      {ext(77), 12, 50}, {ext(77), 12, 58}, {ext(77), 12, 66}, {ext(77), 12, 10},
      {ext(75), 12, 66}, {ext(72), 11, 66}, {ext(72), 10, 66}, {ext(72), 9, 66},
      {ext(72), 16, 66}, {ext(80), 9, 66},  {ext(73), 9, 66},  {"x", 9, 66},
  };
  record();
  std::vector<std::string> keys;
  for (const Step& st : steps) keys.push_back(st.key);
  keys.push_back("\x1b");
  run_keys(keys);
  // One poll per key after the first drawing: shot i + 1 follows key i.
  ASSERT_EQ(shots_.size(), std::size(steps) + 1);
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(cursor_of(shots_[i + 1]), std::make_pair(steps[i].row, steps[i].col)) << i;
    // The cell the cursor left is a sample again, in its own colours.
    auto [r, c] = cursor_of(shots_[i]);
    if (std::make_pair(r, c) != cursor_of(shots_[i + 1])) {
      EXPECT_EQ(shots_[i + 1].row_text(r).substr(c - 1, 8), kSample) << i;
      EXPECT_EQ(shots_[i + 1].attr_at(r, c), (r - 9) + 16 * ((c - 10) / 8)) << i;
    }
  }
}

TEST_F(ColourConfigTest, CursorOnASameColourCellIsBlinkingWhiteOnBlack) {
  record();
  run_keys({ext(75), "\x1b"});  // row 12, column 34: foreground 3 on background 3
  const platform::Screen& s = shots_.back();
  EXPECT_EQ(s.row_text(12).substr(33, 8), "\x10      \x11");
  for (int c = 34; c <= 41; ++c) EXPECT_EQ(s.attr_at(12, c), 0x87);
}

TEST_F(ColourConfigTest, EnterWritesTheNewColoursInPrintZones) {
  struct Case {
    std::vector<std::string> keys;
    std::string ini;
  } cases[] = {
      // Any answer but "n" saves.
      {{"c", "\r", "x"},
       " 23           " " 79           " " 30           " " 7            " " 71 \r\n"},
      {{"c", "\r", "S"},
       " 23           " " 79           " " 30           " " 7            " " 71 \r\n"},
      {{"c", "b", "s", ext(72), "F", "n", "\r", "\r"},
       " 23           " " 75           " " 30           " " 7            " " 66 \r\n"},
      // "c" takes the current colours, an item key then changes one of them.
      {{"c", "e", "n", "\r", "y"},
       " 23           " " 79           " " 30           " " 67           " " 71 \r\n"},
  };
  for (const Case& c : cases) {
    write("davo.ini", kStartIni);
    EXPECT_TRUE(run_keys(c.keys)) << c.keys[0];
    EXPECT_EQ(ini(), c.ini);
    EXPECT_EQ(strays(), std::vector<std::string>{});
  }
}

// Right after start every new colour is 0, black on black: Enter must not write that, or
// DAVO21 becomes unreadable with no way back through its menus. The items whose text would
// vanish are named on the last row, the grid goes on, and the next key acts as usual.
TEST_F(ColourConfigTest, UnreadableColoursAreNeverSaved) {
  const std::string all = "Colori illeggibili (testo come lo sfondo): Menu Barre Guida Edit Finestre";
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> warnings;  // the last row each time Enter refused
    bool written;
    std::string ini;
  } cases[] = {
      {{"\r", ext(77), "\r", "\x1b"}, {all, all}, false, kStartIni},
      // Enter, then "c" (taken at once, not swallowed by the warning), Enter, save.
      {{"\r", "c", "\r", "s"}, {all}, true, ini_line({23, 79, 30, 7, 71})},
      // The cell 4 on 4 given to Menu, plain and then bright (12 on 4): both refused; the
      // cell above it (3 on 4) is saved.
      {{"c", ext(80), "m", "n", "\r", "m", "s", "\r", ext(72), "m", "n", "\r", "s"},
       {"Colori illeggibili (testo come lo sfondo): Menu",
        "Colori illeggibili (testo come lo sfondo): Menu"},
       true, ini_line({67, 79, 30, 7, 71})},
      {{"c", ext(80), "f", "n", "e", "s", "\r", "\x1b"},
       {"Colori illeggibili (testo come lo sfondo): Edit Finestre"}, false, kStartIni},
  };
  for (const Case& c : cases) {
    write("davo.ini", kStartIni);
    hp_->console = platform::HeadlessConsole();
    std::vector<std::string> warnings;
    bool shown = false;
    hp_->console.on_present = [&](const platform::Screen& sc) {
      std::string row = sc.row_text(25);
      row.erase(row.find_last_not_of(' ') + 1);
      const bool warning = row.rfind("Colori illeggibili", 0) == 0;
      if (warning && !shown) warnings.push_back(row);
      shown = warning;
    };
    EXPECT_EQ(run_keys(c.keys), c.written) << c.keys.size();
    EXPECT_EQ(hp_->console.pending(), 0u);
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(ini(), c.ini);
  }
}

TEST_F(ColourConfigTest, UnreadableAttributes) {
  for (int a : {0x00, 0x08, 0x11, 0x44, 0x4C, 0x77, 0xFF, 0x80}) EXPECT_TRUE(unreadable(a)) << a;
  for (int a : {0x07, 0x0F, 0x17, 0x47, 0x4F, 0x70, 0x78, 0x1E}) EXPECT_FALSE(unreadable(a)) << a;
}

TEST_F(ColourConfigTest, WritingKeepsThePermissionsAndTheCaseOfTheOldFile) {
  use_real_disk();
  fs::remove(dir_ / "davo.ini");
  write("DAVO.INI", kStartIni);  // names are case-blind, as on DOS
  fs::permissions(dir_ / "DAVO.INI", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(run_keys({"c", "\r", "s"}));
  int ini_files = 0;
  for (const auto& e : fs::directory_iterator(dir_))
    ini_files += e.path().filename() == "DAVO.INI" || e.path().filename() == "davo.ini";
  EXPECT_EQ(ini_files, 1) << "the old file was replaced, not joined by a second one";
  EXPECT_EQ(read_file(dir_ / "DAVO.INI"), ini_line({23, 79, 30, 7, 71}));
  EXPECT_EQ(fs::status(dir_ / "DAVO.INI").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ColourConfigTest, SaveQuestionAnsweredNoAndEscLeaveDavoIniAlone) {
  use_real_disk();  // the file's time to the nanosecond
  const fs::file_time_type before = fs::last_write_time(dir_ / "davo.ini");
  for (auto keys : {std::vector<std::string>{"c", "b", "s", "\r", "n"},
                    std::vector<std::string>{"c", "\r", "N"},
                    std::vector<std::string>{"c", "b", "n", "\r", "\x1b"},
                    std::vector<std::string>{ext(80), "m", "s", "\x1b"}}) {
    EXPECT_FALSE(run_keys(keys));
    EXPECT_EQ(ini(), kStartIni);
    EXPECT_EQ(fs::last_write_time(dir_ / "davo.ini"), before);
  }
}

TEST_F(ColourConfigTest, IniLineTable) {
  struct Case {
    Colours colours;
    std::string line;
  } cases[] = {
      {{0, 0, 0, 0, 0}, " 0             0             0             0             0 \r\n"},
      {{127, 7, 112, 15, 1},
       " 127           7             112           15            1 \r\n"},
      {{-1, 32767, -32768, 0, -5},
       "-1             32767        -32768         0            -5 \r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ini_line(c.colours), c.line);
}

TEST_F(ColourConfigTest, MonochromeDisplayUsesTheMonochromePicture) {
  write(kColourPicture, "not a picture");
  hp_->console.set_colours(false);
  record();
  run_keys({"\x1b"});
  const platform::Screen mono = [] {
    platform::Screen s;
    s.load_image(picture_image(description(), true));
    return s;
  }();
  EXPECT_EQ(hp_->p.screen.segment(), platform::kMonoSegment);
  EXPECT_EQ(shots_.front().row_text(1), mono.row_text(1));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(shots_.front().attr_at(1, c), mono.attr_at(1, c));
}

TEST_F(ColourConfigTest, FailuresEndTheProgramAndLeaveDavoIniAsItWas) {
  use_real_disk();  // modes and a full disk of the system's own
  // A missing picture.
  fs::remove(dir_ / kColourPicture);
  try {
    run_keys({"\r", "s"});
    FAIL() << "no error";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), platform::err::kFileNotFound);
    EXPECT_NE(std::string(e.what()).find(kColourPicture), std::string::npos);
  }
  EXPECT_EQ(ini(), kStartIni);
  // A picture that is no screen image.
  write(kColourPicture, "GIF89a");
  hp_->console = platform::HeadlessConsole();
  EXPECT_THROW(run_keys({"\r", "s"}), platform::BasicError);
  EXPECT_EQ(ini(), kStartIni);
  // A davo.ini that may not be written (root too): refused, the old one stays as it was.
  write(kColourPicture, picture_image(description(), false));
  hp_->console = platform::HeadlessConsole();
  fs::permissions(dir_ / "davo.ini", fs::perms::owner_read);
  EXPECT_THROW(run_keys({"c", "b", "s", "\r", "s"}), platform::BasicError);
  fs::permissions(dir_ / "davo.ini", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ini(), kStartIni);
  // A full disk: the same.
  hp_->console = platform::HeadlessConsole();
  {
    testsupport::DiskFullAfter full(16);
    EXPECT_THROW(run_keys({"c", "b", "s", "\r", "s"}), platform::BasicError);
  }
  EXPECT_EQ(ini(), kStartIni);
  EXPECT_EQ(strays(), std::vector<std::string>{});
  // davo.ini itself is a folder: renaming over it fails, nothing is left behind.
  fs::remove(dir_ / "davo.ini");
  fs::create_directories(dir_ / "davo.ini" / "inside");
  hp_->p.files = std::make_unique<platform::Files>(dir_);
  EXPECT_THROW(write_ini(*hp_->p.files, {1, 2, 3, 4, 5}), platform::BasicError);
  EXPECT_TRUE(fs::is_directory(dir_ / "davo.ini" / "inside"));
  EXPECT_EQ(strays(), std::vector<std::string>{});
}

// A picture that is a FIFO, a link to /dev/zero or bigger than a screen image: the
// missing-picture error, not a hang.
TEST_F(ColourConfigTest, AHostilePictureIsNoPicture) {
  use_real_disk();
  for (testsupport::Hostile h : testsupport::kHostileKinds) {
    ASSERT_TRUE(testsupport::plant(dir_ / kColourPicture, h, platform::kMaxScreenImage + 1));
    const int code = testsupport::run_in_child([&] {
      try {
        run_keys({"\r", "s"});
      } catch (const platform::BasicError& e) {
        return e.code();
      }
      return 0;
    });
    EXPECT_EQ(code, platform::err::kFileNotFound) << testsupport::hostile_name(h);
  }
  EXPECT_EQ(ini(), kStartIni);
}

// The scratch name that the save once used, planted by another user of the folder as a
// link to a file of ours: the save goes through and the file is untouched.
TEST_F(ColourConfigTest, APlantedScratchLinkIsNeverFollowed) {
  use_real_disk();
  write("precious.txt", "mine");
  fs::create_symlink(dir_ / "precious.txt", dir_ / "davoini.$$$");
  write_ini(*hp_->p.files, {1, 2, 3, 4, 5});
  EXPECT_EQ(ini(), " 1            " " 2            " " 3            " " 4            " " 5 \r\n");
  EXPECT_EQ(read("precious.txt"), "mine");
  EXPECT_TRUE(fs::is_symlink(dir_ / "davoini.$$$"));
}

TEST(PictureTest, GridSamplesAndHeaderOfBothPictures) {
  for (bool mono : {false, true}) {
    const std::string img = picture_image(description(), mono);
    ASSERT_EQ(img.size(), 7u + 4000u);
    EXPECT_EQ(uint8_t(img[0]), 0xFD);
    EXPECT_EQ(uint8_t(img[1]) | uint8_t(img[2]) << 8, mono ? 0xB000 : 0xB800);
    EXPECT_EQ(uint8_t(img[3]) | uint8_t(img[4]) << 8, 0);
    EXPECT_EQ(uint8_t(img[5]) | uint8_t(img[6]) << 8, 4000);
    platform::Screen s;
    s.load_image(img);
    for (int f = 0; f < 8; ++f)
      for (int b = 0; b < 8; ++b)
        for (int i = 0; i < 8; ++i) {
          ASSERT_EQ(s.char_at(9 + f, 10 + 8 * b + i), uint8_t(kSample[i]));
          ASSERT_EQ(s.attr_at(9 + f, 10 + 8 * b + i), f + 16 * b);
        }
    // The places the program writes into are blank.
    for (int r = 19; r <= 22; ++r) EXPECT_EQ(s.row_text(r).substr(0, 50), std::string(50, ' '));
    for (int r = 19; r <= 23; ++r) {
      EXPECT_EQ(s.row_text(r).substr(50, 10), std::string(10, ' ')) << r;
      EXPECT_EQ(s.row_text(r).substr(65, 10), std::string(10, ' ')) << r;
    }
    EXPECT_EQ(s.row_text(25), std::string(80, ' '));
  }
}

TEST(PictureTest, MalformedDescriptionNamesTheLine) {
  struct Case {
    const char* text;
    const char* line;
  } cases[] = {
      {"attr 7 7\nwobble 1 2\n", "line 2"},
      {"text 1 1 \"open\n", "line 1"},
      {"text 26 1 \"x\"\n", "line 1"},
      {"\n\nfill 1 2 3\n", "line 3"},
      {"grid 10 10\n", "line 1"},
      {"text 1 79 \"abc\"\n", "line 1"},
  };
  for (const Case& c : cases) {
    try {
      picture_image(c.text, false);
      ADD_FAILURE() << c.text;
    } catch (const PictureError& e) {
      EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace config

namespace config {
namespace {

// The installation's messages must fit the places the picture leaves for them: the key
// messages left of the column of new colours, the questions on one row.
TEST(InstalledMessagesTest, FitTheirPlacesOnThePicture) {
  platform::Files files(std::filesystem::path(DAVO_SOURCE_DIR) / "data");
  const auto messages = common::read_message_file(files);
  for (int m = kFirstKeyMessage; m < kFirstKeyMessage + kKeyMessages; ++m) {
    EXPECT_FALSE(messages[m].empty()) << m;
    EXPECT_LT(int(messages[m].size()), kNewColumn) << m;
  }
  for (int m : {kSaveMessage, kBrightMessage}) {
    EXPECT_FALSE(messages[m].empty()) << m;
    EXPECT_LE(int(messages[m].size()), platform::kColumns) << m;
  }
}

}  // namespace
}  // namespace config
