// Tests of the channels, BASIC's reading rules, the devices, delete, rename and the
// directory listing, and the bounded reads and whole writes, each in a fresh temporary folder.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/basic_error.h"
#include "platform/command_processor_posix.h"
#include "platform/headless.h"
#include "testsupport/hostile_files.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using testsupport::Hostile;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/davo-files-XXXXXX";
    dir_ = mkdtemp(tmpl);
    files_ = std::make_unique<Files>(dir_, dir_ / "data");
  }
  void TearDown() override {
    files_.reset();
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int code_of(const std::function<void()>& f) {
    try {
      f();
    } catch (const BasicError& e) {
      return e.code();
    }
    return 0;
  }
  fs::path dir_;
  std::unique_ptr<Files> files_;
};

TEST_F(FilesTest, LineInputAcceptsEveryLineEnd) {
  for (const char* text : {"one\r\ntwo\r\n\r\nlast", "one\ntwo\n\nlast\n", "one\rtwo\r\rlast\r"}) {
    write("t.txt", text);
    files_->open(1, "t.txt", OpenMode::Input);
    EXPECT_EQ(files_->line_input(1), "one");
    EXPECT_EQ(files_->line_input(1), "two");
    EXPECT_EQ(files_->line_input(1), "");
    EXPECT_FALSE(files_->eof(1));
    EXPECT_EQ(files_->line_input(1), "last");
    EXPECT_TRUE(files_->eof(1));
    EXPECT_EQ(code_of([&] { files_->line_input(1); }), 62);
    files_->close(1);
  }
}

TEST_F(FilesTest, StringFields) {
  write("f.txt", "  alpha , beta\r\n\"q, uoted\" junk,next\r\n\r\nx\r\n");
  files_->open(1, "f.txt", OpenMode::Input);
  EXPECT_EQ(files_->input_string(1), "alpha");
  EXPECT_EQ(files_->input_string(1), "beta");
  EXPECT_EQ(files_->input_string(1), "q, uoted");
  EXPECT_EQ(files_->input_string(1), "next");
  EXPECT_EQ(files_->input_string(1), "");  // an empty line is an empty field (davo.prj)
  EXPECT_EQ(files_->input_string(1), "x");
  EXPECT_TRUE(files_->eof(1));
  EXPECT_EQ(code_of([&] { files_->input_string(1); }), 62);
}

TEST_F(FilesTest, EmptyFileFailsWith62) {
  write("davo.prj", "");
  files_->open(1, "davo.prj", OpenMode::Input);
  EXPECT_TRUE(files_->eof(1));
  EXPECT_EQ(code_of([&] { files_->input_string(1); }), 62);
}

TEST_F(FilesTest, NumberFieldsInZonesCommasAndLines) {
  // davo.ini as the configuration program writes it, and with single commas.
  std::string zoned = " 23           112           14            7             79 \r\n";
  for (const std::string& text : {zoned, std::string("23,112,14,7,79\r\n"),
                                  std::string("23\n112 , 14\r\n\r\n7\t79")}) {
    write("davo.ini", text);
    files_->open(1, "davo.ini", OpenMode::Input);
    for (double want : {23, 112, 14, 7, 79}) EXPECT_EQ(files_->input_number(1), want) << text;
    EXPECT_TRUE(files_->eof(1)) << text;
    files_->close(1);
  }
  write("n.txt", "-1.5E2 &H1F 2D1 abc");
  files_->open(1, "n.txt", OpenMode::Input);
  EXPECT_EQ(files_->input_number(1), -150);
  EXPECT_EQ(files_->input_number(1), 31);
  EXPECT_EQ(files_->input_number(1), 20);
  EXPECT_EQ(files_->input_number(1), 0);
  EXPECT_EQ(code_of([&] { files_->input_number(1); }), 62);
}

TEST_F(FilesTest, InputBytesAndEof) {
  write("b.txt", "ab\r\n");
  files_->open(1, "b.txt", OpenMode::Input);
  std::string got;
  while (!files_->eof(1)) got += files_->input_bytes(1, 1);
  EXPECT_EQ(got, "ab\r\n");
  EXPECT_EQ(code_of([&] { files_->input_bytes(1, 1); }), 62);
}

TEST_F(FilesTest, Utf8OnDiskIsCp437Inside) {
  write("u.r", "perché è\n");
  files_->open(1, "u.r", OpenMode::Input);
  EXPECT_EQ(files_->line_input(1), "perch\x82 \x8A");
  files_->close(1);
  write("c.r", "perch\x82\n");  // not UTF-8: already code page 437
  EXPECT_EQ(files_->read_all("c.r"), "perch\x82\n");

  files_->open(2, "out.txt", OpenMode::Output);
  files_->print(2, "\x85");
  files_->print_line(2, "!");
  files_->print_number(2, 5);
  files_->close(2);
  EXPECT_EQ(read("out.txt"), "à!\r\n 5 ");

  files_->open(2, "P.BAS", OpenMode::Output, Encoding::Cp437);
  files_->print_line(2, "0PRINT\"\x85\"");
  files_->close(2);
  EXPECT_EQ(read("P.BAS"), "0PRINT\"\x85\"\r\n");

  files_->open(2, "out.txt", OpenMode::Append);
  files_->print(2, "+");
  files_->close(2);
  EXPECT_EQ(read("out.txt"), "à!\r\n 5 +");
}

// Every byte below 128 (control codes included) is read and written unchanged in both
// encodings, alone and next to a converted letter.
TEST_F(FilesTest, AsciiBytesPassUnchangedBesideConvertedOnes) {
  std::string ascii;
  for (int c = 1; c < 128; ++c) ascii += static_cast<char>(c);
  write("a.r", ascii);
  EXPECT_EQ(files_->read_all("a.r"), ascii);
  write("b.r", ascii + "\xC3\xA8");  // and an UTF-8 è
  EXPECT_EQ(files_->read_all("b.r"), ascii + "\x8A");
  files_->open(3, "w.txt", OpenMode::Output);
  files_->print(3, ascii);
  files_->print(3, "\x8A" + ascii);
  files_->close(3);
  EXPECT_EQ(read("w.txt"), ascii + "\xC3\xA8" + ascii);
}

TEST_F(FilesTest, ChannelErrors) {
  write("a.txt", "x");
  EXPECT_EQ(code_of([&] { files_->open(1, "missing.txt", OpenMode::Input); }), 53);
  EXPECT_EQ(code_of([&] { files_->open(1, "", OpenMode::Input); }), 64);
  EXPECT_EQ(code_of([&] { files_->open(1, "a*.txt", OpenMode::Output); }), 64);
  EXPECT_EQ(code_of([&] { files_->open(1, "nodir/x.txt", OpenMode::Output); }), 76);
  EXPECT_EQ(code_of([&] { files_->line_input(3); }), 52);
  files_->open(1, "a.txt", OpenMode::Input);
  EXPECT_EQ(code_of([&] { files_->open(1, "a.txt", OpenMode::Input); }), 55);
  EXPECT_EQ(code_of([&] { files_->print(1, "x"); }), 54);
  files_->open(2, "o.txt", OpenMode::Output);
  EXPECT_EQ(code_of([&] { files_->line_input(2); }), 54);
  files_->close_all();
  EXPECT_FALSE(files_->is_open(1));
  EXPECT_NO_THROW(files_->close(1));
}

TEST_F(FilesTest, CaseBlindOpenAndDataFallback) {
  write("Demo.R", "hello\r\n");
  files_->open(1, "demo.r", OpenMode::Input);
  EXPECT_EQ(files_->line_input(1), "hello");
  files_->close(1);
  EXPECT_EQ(files_->resolve("DEMO.r"), dir_ / "Demo.R");
  EXPECT_TRUE(files_->exists("dEmO.r"));

  write("data/davo.msg", "from data\r\n");
  files_->open_data(1, "davo.msg");
  EXPECT_EQ(files_->line_input(1), "from data");
  files_->close(1);
  write("davo.msg", "local\r\n");
  files_->open_data(1, "DAVO.MSG");
  EXPECT_EQ(files_->line_input(1), "local");
  files_->close(1);
  EXPECT_EQ(code_of([&] { files_->open_data(1, "none.dat"); }), 53);
}

TEST_F(FilesTest, NamesAreCp437InsideAndUtf8OnDisk) {
  write("città.r", "x\r\n");
  EXPECT_TRUE(files_->exists("citt\x85.r"));
  files_->open(1, "CITT\x85.R", OpenMode::Input);  // case-blind on the ASCII letters
  EXPECT_EQ(files_->line_input(1), "x");
  files_->close(1);
  auto lines = directory_listing(*files_, "*.r", true);
  EXPECT_EQ(lines[3], "citt\x85.r");
  files_->rename("citt\x85.r", "perch\x8A.r");
  EXPECT_TRUE(fs::exists(dir_ / "perchè.r"));
  files_->kill("perch?.r");
  EXPECT_FALSE(fs::exists(dir_ / "perchè.r"));
}

TEST_F(FilesTest, KillWithWildcards) {
  for (const char* n : {"a.r", "b.R", "c.bas", "ab.r.bak", "x1.tmp", "x22.tmp"}) write(n, "");
  files_->kill("*.r");
  EXPECT_FALSE(fs::exists(dir_ / "a.r"));
  EXPECT_FALSE(fs::exists(dir_ / "b.R"));
  EXPECT_TRUE(fs::exists(dir_ / "ab.r.bak"));
  files_->kill("x?.tmp");
  EXPECT_FALSE(fs::exists(dir_ / "x1.tmp"));
  EXPECT_TRUE(fs::exists(dir_ / "x22.tmp"));
  EXPECT_EQ(code_of([&] { files_->kill("*.zzz"); }), 53);
  EXPECT_EQ(code_of([&] { files_->kill("gone.txt"); }), 53);
  files_->kill("C.BAS");
  EXPECT_FALSE(fs::exists(dir_ / "c.bas"));
}

TEST_F(FilesTest, Rename) {
  write("old.r", "1");
  write("taken.r", "2");
  EXPECT_EQ(code_of([&] { files_->rename("nope.r", "x.r"); }), 53);
  EXPECT_EQ(code_of([&] { files_->rename("old.r", "TAKEN.R"); }), 58);
  files_->rename("OLD.R", "new.r");
  EXPECT_EQ(read("new.r"), "1");
  files_->rename("new.r", "NEW.R");  // a change of case only
  EXPECT_EQ(read("NEW.R"), "1");
  EXPECT_FALSE(fs::exists(dir_ / "new.r"));
}

TEST_F(FilesTest, ScreenDeviceEndsLinesAtCrAndLf) {
  Screen s;
  files_->attach_screen(&s);
  files_->open(2, "scrn:", OpenMode::Output);
  files_->print(2, "one\rtwo\r\nthree\nfour");
  files_->print_line(2, "!");
  files_->close(2);
  EXPECT_EQ(s.row_text(1).substr(0, 4), "one ");
  EXPECT_EQ(s.row_text(2).substr(0, 4), "two ");
  EXPECT_EQ(s.row_text(3).substr(0, 6), "three ");
  EXPECT_EQ(s.row_text(4).substr(0, 6), "four! ");
  EXPECT_EQ(s.cursor_row(), 5);
  EXPECT_EQ(code_of([&] { files_->open(2, "SCRN:", OpenMode::Input); }), 54);
}

TEST_F(FilesTest, PrinterDevice) {
  files_->set_print_command("");
  EXPECT_EQ(code_of([&] { files_->open(3, "LPT1:", OpenMode::Output); }), 25);
  // The command line is the shell's: one that names no program fails as the shell ends,
  // at the latest when the channel closes.
  EXPECT_EQ(code_of([&] { files_->set_print_command("no-such-printer-cmd");
                          files_->open(3, "LPT2:", OpenMode::Output);
                          files_->print_line(3, "x");
                          files_->close(3); }), 25);
  EXPECT_FALSE(files_->is_open(3));
  // A print command that takes the text: tee into a file.
  files_->set_print_command("tee printed.txt");  // runs in the Files folder
  files_->open(3, "lpt1:", OpenMode::Output);
  files_->print_line(3, "riga \x85");
  // The copy of "print" drops the LFs and sends CRs: each still ends its line.
  for (char c : std::string("a\r\nb\nc\rd")) files_->print(3, std::string(1, c));
  files_->close(3);
  EXPECT_EQ(read("printed.txt"), "riga à\na\nb\nc\nd");
  // A print command that fails is a device fault when the channel closes.
  files_->set_print_command("false");
  files_->open(3, "LPT1:", OpenMode::Output);
  EXPECT_EQ(code_of([&] { files_->close(3); }), 25);
}

// DAVO_PRINTER is a command line for the shell: redirections, pipes and appends work, and
// the text arrives on its standard input.
TEST_F(FilesTest, ThePrintCommandIsAShellCommandLine) {
  const struct { const char* command; const char* file; const char* printed; } cases[] = {
      {"cat >> out.txt", "out.txt", "riga 1\nriga 1\n"},  // run twice: appended
      {"tr a-z A-Z > up.txt", "up.txt", "RIGA 1\n"},
      {"sed s/riga/RIGA/ | cat > piped.txt", "piped.txt", "RIGA 1\n"},
      {"X='a b'; test \"$X\" = 'a b' && cat > quoted.txt", "quoted.txt", "riga 1\n"},
  };
  for (const auto& c : cases) {
    files_->set_print_command(c.command);
    for (int run = 0; run < (std::string(c.file) == "out.txt" ? 2 : 1); ++run) {
      files_->open(3, "LPT1:", OpenMode::Output);
      files_->print_line(3, "riga 1");
      files_->close(3);
    }
    EXPECT_EQ(read(c.file), c.printed) << c.command;
  }
}

TEST_F(FilesTest, ChannelGuardClosesOnEveryWayOut) {
  write("two.txt", "one\r\ntwo\r\n");
  // An error half-way through the reading: the channel does not stay open.
  EXPECT_EQ(code_of([&] {
              files_->open(1, "two.txt", OpenMode::Input);
              ChannelGuard guard(*files_, 1);
              for (;;) files_->line_input(1);
            }),
            62);
  EXPECT_FALSE(files_->is_open(1));
  // close() closes at once and reports what closing finds; the guard then has nothing left.
  files_->set_print_command("false");
  files_->open(3, "LPT1:", OpenMode::Output);
  {
    ChannelGuard guard(*files_, 3);
    EXPECT_EQ(code_of([&] { guard.close(); }), 25);
    EXPECT_FALSE(files_->is_open(3));
  }
  // On its own the guard closes quietly, even a channel whose close fails.
  files_->open(3, "LPT1:", OpenMode::Output);
  EXPECT_EQ(code_of([&] { ChannelGuard guard(*files_, 3); }), 0);
  EXPECT_FALSE(files_->is_open(3));
}

TEST_F(FilesTest, MatchesPattern) {
  struct Case { const char* name; const char* pat; bool match; } cases[] = {
      {"demo.r", "*.r", true}, {"DEMO.R", "*.r", true}, {"demo.bas", "*.r", false},
      {"demo", "*.*", true}, {"demo", "demo.*", true}, {"demo.r", "d?mo.r", true},
      {"deemo.r", "d?mo.r", false}, {"a.loe", "*.loe", true}, {"x.r.bak", "*.r", false},
  };
  for (auto& c : cases) EXPECT_EQ(matches_pattern(c.name, c.pat), c.match) << c.name << " " << c.pat;
}

TEST_F(FilesTest, WideListingLayout) {
  for (const char* n : {"b.r", "A.r", "c.r", "d.r", "e.r", "averyveryverylongname.r", "x.bas"})
    write(n, "12345");
  fs::create_directory(dir_ / "sub");
  auto lines = directory_listing(*files_, "*.r", true);
  ASSERT_EQ(lines.size(), 3u + 2u + 2u);
  EXPECT_EQ(lines[0], " Volume in drive C has no label");
  EXPECT_EQ(lines[1].rfind(" Directory of ", 0), 0u);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "A.r            averyveryveryl b.r            c.r            d.r");
  EXPECT_EQ(lines[4], "e.r");
  EXPECT_EQ(lines[5], "        6 file(s)             30 bytes");
  EXPECT_NE(lines[6].find(" bytes free"), std::string::npos);
  EXPECT_EQ(lines[6].substr(0, 18), std::string(18, ' '));
  for (auto& l : lines) EXPECT_LE(l.size() + 2, 80u) << l;

  lines = directory_listing(*files_, "", true);  // "*.*": the folder too
  EXPECT_EQ(lines[4], "e.r            [sub]          x.bas");
  EXPECT_EQ(lines[5], "        8 file(s)             35 bytes");

  lines = directory_listing(*files_, "*.zzz", true);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3].substr(0, 18), "        0 file(s) ");
}

TEST_F(FilesTest, LongListingLayout) {
  write("demo.r", "123");
  fs::create_directory(dir_ / "sub");
  auto lines = directory_listing(*files_, "*.*", false);
  ASSERT_EQ(lines.size(), 3u + 2u + 2u);
  EXPECT_EQ(lines[3].substr(0, 43), "demo.r                                    3");
  EXPECT_EQ(lines[4].substr(0, 43), "sub                                   <DIR>");
  EXPECT_EQ(lines[3].size(), 43u + 2 + 17);  // "  MM-DD-YYYY  HH:MM"
  EXPECT_EQ(lines[3][47], '-');
}

// --- bounded reads and whole writes ----------------------------------------------------
// Every reader takes only a regular file and stops at its bound (a FIFO, a device or an
// oversized file is refused, never waited on or read whole); every file written appears
// whole or not at all, with the old file's mode, never through a link someone planted.
class FileSafety : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    FilesTest::TearDown();
  }
  // The names in the folder besides the ones given: a scratch file left behind shows here.
  std::vector<std::string> others(std::initializer_list<std::string> known) {
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      if (n != "data" && std::find(known.begin(), known.end(), n) == known.end())
        left.push_back(n);
    }
    return left;
  }
};

// Each reader of the layer, with the bound it applies; each run in a child under a deadline,
// so that a reader that waits on the FIFO or reads /dev/zero for ever fails the test.
TEST_F(FileSafety, ReadersRefuseFifosDevicesAndOversizedFiles) {
  struct Reader {
    const char* what;
    size_t bound;
    std::function<void(Files&)> read;
  };
  const std::vector<Reader> readers = {
      {"OPEN FOR INPUT", kMaxTextFile,
       [](Files& f) { f.open(1, "IN.TXT", OpenMode::Input); }},
      {"OPEN of a data file", kMaxDataFile, [](Files& f) { f.open_data(1, "IN.TXT"); }},
      {"read_all", kMaxTextFile, [](Files& f) { (void)f.read_all("IN.TXT"); }},
      {"read_file_bytes of a screen image", kMaxScreenImage,
       [](Files& f) { (void)read_file_bytes(f.resolve("IN.TXT"), kMaxScreenImage); }},
  };
  for (const Reader& r : readers) {
    for (Hostile h : testsupport::kHostileKinds) {
      ASSERT_TRUE(testsupport::plant(dir_ / "IN.TXT", h, r.bound + 1));
      const int code = testsupport::run_in_child([&] { return code_of([&] { r.read(*files_); }); });
      EXPECT_EQ(code, err::kPathFileAccessError) << r.what << " of " << testsupport::hostile_name(h);
    }
  }
  // In the data folder too, where open_data looks when the current folder has no such file.
  fs::remove(dir_ / "IN.TXT");
  ASSERT_TRUE(testsupport::plant(dir_ / "data" / "IN.TXT", Hostile::Fifo, 0));
  EXPECT_EQ(testsupport::run_in_child([&] { return code_of([&] { files_->open_data(1, "IN.TXT"); }); }),
            err::kPathFileAccessError);
}

// The screen a parent hands over (DAVO_SCREEN) that is a FIFO, a device or too big: the
// child starts on a blank screen instead of hanging.
TEST_F(FileSafety, AHostileHandedScreenIsNotLoaded) {
  for (Hostile h : testsupport::kHostileKinds) {
    ASSERT_TRUE(testsupport::plant(dir_ / "img.bld", h, kMaxScreenImage + 1));
    const int loaded = testsupport::run_in_child([&] {
      ::setenv(kScreenHandoverVar, (dir_ / "img.bld").c_str(), 1);
      Screen screen;
      return load_handed_screen(screen) ? 1 : 0;
    });
    EXPECT_EQ(loaded, 0) << testsupport::hostile_name(h);
  }
}

// "dir ... > dd.tmp" where another user planted dd.tmp as a link: the listing replaces the
// link and the file it pointed to is untouched.
TEST_F(FileSafety, TheDirectoryListingNeverWritesThroughAPlantedLink) {
  write("precious.txt", "mine");
  fs::create_symlink(dir_ / "precious.txt", dir_ / "dd.tmp");
  HeadlessPlatform h(dir_);
  PosixCommandProcessor cp(h.p, dir_);
  EXPECT_EQ(cp.run("dir *.txt /w > dd.tmp"), 0);
  EXPECT_EQ(read("precious.txt"), "mine");
  EXPECT_FALSE(fs::is_symlink(dir_ / "dd.tmp"));
  EXPECT_NE(read("dd.tmp").find("precious.txt"), std::string::npos);
  // And appended to (">>"): the same.
  fs::remove(dir_ / "dd.tmp");
  fs::create_symlink(dir_ / "precious.txt", dir_ / "dd.tmp");
  EXPECT_EQ(cp.run("dir *.txt /w >> dd.tmp"), 0);
  EXPECT_EQ(read("precious.txt"), "mine");
}

TEST_F(FileSafety, AFileUpToItsBoundIsReadAndOneByteMoreIsNot) {
  write("A.TXT", std::string(100, 'x'));
  EXPECT_EQ(read_file_bytes(dir_ / "A.TXT", 100), std::string(100, 'x'));
  EXPECT_EQ(code_of([&] { (void)read_file_bytes(dir_ / "A.TXT", 99); }), err::kPathFileAccessError);
  EXPECT_EQ(code_of([&] { (void)read_file_bytes(dir_ / "MISSING", 99); }), err::kFileNotFound);
  EXPECT_EQ(code_of([&] { (void)read_file_bytes(dir_, 99); }), err::kPathFileAccessError);
  // A file whose size says 0 and that has more (a /proc file) still stops at the bound.
  if (fs::exists("/proc/self/maps")) {
    EXPECT_FALSE(read_file_bytes("/proc/self/maps", kMaxDataFile).empty());
    EXPECT_EQ(code_of([&] { (void)read_file_bytes("/proc/self/maps", 10); }),
              err::kPathFileAccessError);
  }
}

TEST_F(FileSafety, AWrittenFileKeepsTheOldModeAndNeverFollowsALink) {
  write("P.BAS", "OLD");
  fs::permissions(dir_ / "P.BAS", fs::perms::owner_read | fs::perms::owner_write);
  files_->write_all("P.BAS", "NEW", Encoding::Cp437);
  EXPECT_EQ(read("P.BAS"), "NEW");
  EXPECT_EQ(fs::status(dir_ / "P.BAS").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // A link planted under the name is replaced; the file it points to is untouched.
  write("TARGET", "precious");
  fs::create_symlink(dir_ / "TARGET", dir_ / "dd.tmp");
  files_->write_all("dd.tmp", "listing", Encoding::Utf8);
  EXPECT_EQ(read("TARGET"), "precious");
  EXPECT_FALSE(fs::is_symlink(dir_ / "dd.tmp"));
  EXPECT_EQ(read("dd.tmp"), "listing");
  // The same through a channel opened for output.
  fs::remove(dir_ / "dd.tmp");
  fs::create_symlink(dir_ / "TARGET", dir_ / "dd.tmp");
  files_->open(3, "dd.tmp", OpenMode::Output);
  files_->print_line(3, "listing");
  files_->close(3);
  EXPECT_EQ(read("TARGET"), "precious");
  EXPECT_EQ(read("dd.tmp"), "listing\r\n");
  // Append never writes through a link.
  fs::remove(dir_ / "dd.tmp");
  fs::create_symlink(dir_ / "TARGET", dir_ / "dd.tmp");
  EXPECT_EQ(code_of([&] { files_->open(3, "dd.tmp", OpenMode::Append); }),
            err::kPathFileAccessError);
  EXPECT_EQ(read("TARGET"), "precious");
  EXPECT_EQ(others({"P.BAS", "TARGET", "dd.tmp"}), std::vector<std::string>{});
}

TEST_F(FileSafety, WhatCannotBeWrittenIsRefusedAndTheOldFileStays) {
  write("RO.loe", "OLD");
  fs::permissions(dir_ / "RO.loe", fs::perms::owner_read | fs::perms::group_read);
  ASSERT_EQ(::mkfifo((dir_ / "FIFO").c_str(), 0644), 0);
  fs::create_directory(dir_ / "FOLDER");
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"RO.loe", err::kPermissionDenied},
               {"FIFO", err::kPathFileAccessError},
               {"FOLDER", err::kPathFileAccessError},
               {"NOFOLDER/X.BAS", err::kPathNotFound}};
  for (const Case& c : cases) {
    EXPECT_EQ(testsupport::run_in_child([&] {
                return code_of([&] { files_->write_all(c.name, "NEW", Encoding::Utf8); });
              }),
              c.code)
        << c.name;
    EXPECT_EQ(testsupport::run_in_child([&] {
                return code_of([&] {
                  files_->open(2, c.name, OpenMode::Output);
                  files_->close(2);
                });
              }),
              c.code)
        << c.name << " through a channel";
  }
  EXPECT_EQ(read("RO.loe"), "OLD");
  EXPECT_EQ(fs::status(dir_ / "RO.loe").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(others({"RO.loe", "FIFO", "FOLDER"}), std::vector<std::string>{});
}

TEST_F(FileSafety, AFullDiskLeavesTheOldFileAndNoScratchFile) {
  write("P.BAS", "OLD");
  {
    testsupport::DiskFullAfter full(4096);
    EXPECT_EQ(code_of([&] { files_->write_all("P.BAS", std::string(100000, 'X'), Encoding::Cp437); }),
              err::kDiskFull);
    // A channel: the failing PRINT, then the CLOSE, neither puts the short file in place.
    files_->open(2, "P.BAS", OpenMode::Output);
    EXPECT_EQ(code_of([&] { files_->print(2, std::string(100000, 'Y')); }), err::kDiskFull);
    EXPECT_EQ(read("P.BAS"), "OLD");
    EXPECT_EQ(code_of([&] { files_->close(2); }), err::kDiskFull);
  }
  EXPECT_EQ(read("P.BAS"), "OLD");
  EXPECT_EQ(others({"P.BAS"}), std::vector<std::string>{});
  // The disk has room again: the same write goes through.
  files_->write_all("P.BAS", std::string(100000, 'X'), Encoding::Cp437);
  EXPECT_EQ(read("P.BAS"), std::string(100000, 'X'));
}

// The file under the name is the old one until the channel is closed: a reader never sees
// half of it.
TEST_F(FileSafety, AnOutputChannelReplacesTheFileAtClose) {
  write("OUT.PRN", "OLD");
  files_->open(2, "OUT.PRN", OpenMode::Output);
  files_->print_line(2, "NEW");
  EXPECT_EQ(read("OUT.PRN"), "OLD");
  files_->close(2);
  EXPECT_EQ(read("OUT.PRN"), "NEW\r\n");
  EXPECT_EQ(others({"OUT.PRN"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace platform
