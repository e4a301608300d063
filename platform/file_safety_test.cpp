// Tests of the file layer's guarantees: every reader takes only a regular file and stops at
// its bound (a FIFO, a device or an oversized file is refused, never waited on or read
// whole), and every file written appears whole or not at all, with the old file's mode, and
// without following a link that someone planted.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/basic_error.h"
#include "platform/command_processor_posix.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "testsupport/hostile_files.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using testsupport::Hostile;

class FileSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/davo-safety-XXXXXX";
    dir_ = mkdtemp(tmpl);
    fs::create_directories(dir_ / "data");
    files_ = std::make_unique<Files>(dir_, dir_ / "data");
  }
  void TearDown() override {
    files_.reset();
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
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
  static int code_of(const std::function<void()>& f) {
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
