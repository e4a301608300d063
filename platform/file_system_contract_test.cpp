// The contract of a FileSystem, run against both: the real disk (in a fresh temporary
// folder) and the memory file system, so that a test on the memory one sees what a user on
// the disk would. Then what only the memory one has: its capacity and read-only marks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "platform/basic_error.h"
#include "platform/disk_file_system.h"
#include "platform/files.h"
#include "platform/memory_file_system.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// Turns the outcome of `f` into a number that an expectation can compare: the code of the
// BasicError it threw, or 0 when it returned normally. An exception of another type is not caught
// here, so it fails the test instead of passing for an error code.
int code_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const BasicError& e) {
    return e.code();
  }
  return 0;
}

// A file system with a folder to work in, and the means to set files up around it.
struct World {
  // Virtual because the fixture owns its world through a World pointer: without it the disk
  // world's cleanup would not run.
  virtual ~World() = default;
  virtual FileSystem& disk() = 0;
  virtual void put(const std::string& name, const std::string& bytes) = 0;
  virtual void make_folder(const std::string& name) = 0;
  virtual void make_read_only(const std::string& name) = 0;
  fs::path at(const std::string& name) const { return root / name; }
  fs::path root;
};

// The real disk, in a folder of its own for each test. The helpers write with streams and chmod,
// not through the FileSystem under test, so a fault there cannot hide in the setup.
struct DiskWorld : World {
  DiskWorld() {
    // mkdtemp overwrites the X's in place, so this has to be a writable array, not a pointer to a
    // literal.
    char tmpl[] = "/tmp/davo-fscontract-XXXXXX";
    root = mkdtemp(tmpl);
  }
  ~DiskWorld() override {
    // The error_code form keeps remove_all from throwing out of a destructor; a folder that cannot
    // be removed is left behind without failing the test.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  FileSystem& disk() override { return disk_; }
  void put(const std::string& name, const std::string& bytes) override {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before put() returns. It makes no folders: a name such as "sub/inner" needs
    // make_folder("sub") first.
    std::ofstream(at(name), std::ios::binary) << bytes;
  }
  void make_folder(const std::string& name) override { fs::create_directories(at(name)); }
  // Mode 0444 takes the write bit from everyone, the owner included. The cleanup can still delete
  // such a file, since removal depends on the folder's permissions.
  void make_read_only(const std::string& name) override { ::chmod(at(name).c_str(), 0444); }
  DiskFileSystem disk_;
};

// The same world held in memory. Its root is only a path inside `memory`, made at once so that
// files can be put and listed there as in the disk world's temporary folder.
struct MemoryWorld : World {
  MemoryWorld() {
    root = "/home/user/work";
    memory.make_folder(root);
  }
  FileSystem& disk() override { return memory; }
  void put(const std::string& name, const std::string& bytes) override { memory.put(at(name), bytes); }
  void make_folder(const std::string& name) override { memory.make_folder(at(name)); }
  void make_read_only(const std::string& name) override { memory.set_read_only(at(name), true); }
  MemoryFileSystem memory;
};

// One file system to run the contract on. It carries a factory, not a World, so that each test
// builds a fresh one and no files pass from test to test.
struct Kind {
  const char* name;
  std::function<std::unique_ptr<World>()> make;
};

// Found by GoogleTest through argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// The names end up in the test names, so they must differ and use only letters, digits and
// underscores.
const Kind kKinds[] = {
    {"Disk", [] { return std::unique_ptr<World>(new DiskWorld); }},
    {"Memory", [] { return std::unique_ptr<World>(new MemoryWorld); }},
};

class FileSystemContract : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override { world_ = GetParam().make(); }
  FileSystem& disk() { return world_->disk(); }
  World& world() { return *world_; }
  fs::path at(const std::string& name) const { return world_->at(name); }
  // The sorted names in a folder, the root when none is given. list() promises no order, so the
  // sort is what allows comparison with a fixed vector.
  std::vector<std::string> names(const std::string& folder = "") {
    std::vector<std::string> n = disk().list(folder.empty() ? world_->root : at(folder));
    std::sort(n.begin(), n.end());
    return n;
  }
  std::unique_ptr<World> world_;
};

TEST_P(FileSystemContract, ReadGivesTheBytesUpToTheBoundAndTheErrorsOfWhatIsNotAFile) {
  // The length is passed because the string holds a zero byte: built from the literal alone it
  // would end after "a". The CR LF and the 0xFF would show up any translation of line ends or
  // characters.
  const std::string bytes("a\0b\r\n\xFF", 6);
  world().put("f.bin", bytes);
  world().put("plain", "x");
  world().make_folder("sub");
  // The bound is inclusive: 6 bytes pass a limit of 6, and the first case below fails the same
  // file at 5.
  EXPECT_EQ(disk().read(at("f.bin"), 6), bytes);
  EXPECT_EQ(disk().read(at("f.bin"), 100), bytes);
  struct Case {
    const char* name;
    size_t limit;
    int code;
  } cases[] = {
      {"f.bin", 5, err::kPathFileAccessError},     // one byte past the bound
      {"missing", 100, err::kFileNotFound},
      {"nowhere/missing", 100, err::kFileNotFound},
      {"plain/inside", 100, err::kPathNotFound},    // a file where a folder should be
      {"sub", 100, err::kPathFileAccessError},      // a folder
  };
  for (const Case& c : cases)
    EXPECT_EQ(code_of([&] { disk().read(at(c.name), c.limit); }), c.code) << c.name;
}

TEST_P(FileSystemContract, AReplacementIsInPlaceOnlyAtFinishAndLeavesNothingBeside) {
  world().put("out.txt", "old");
  {
    // The inner block sets the writer's lifetime: the old text must still be readable while both
    // pieces are written, and change only at finish().
    auto w = disk().replace(at("out.txt"));
    w->write("new ");
    w->write("text");
    EXPECT_EQ(disk().read(at("out.txt"), 100), "old");
    w->finish();
  }
  EXPECT_EQ(disk().read(at("out.txt"), 100), "new text");
  {
    // Destroyed at the brace without finish(), so its bytes must vanish and the earlier text stay.
    auto dropped = disk().replace(at("out.txt"));
    dropped->write("lost");
  }
  EXPECT_EQ(disk().read(at("out.txt"), 100), "new text");
  // Writing no bytes must still create the file.
  disk().write_whole(at("fresh.txt"), "");
  EXPECT_EQ(disk().stat(at("fresh.txt")).kind, FileKind::Regular);
  // The exact list also shows that neither the finished nor the dropped writer left a scratch
  // file.
  EXPECT_EQ(names(), (std::vector<std::string>{"fresh.txt", "out.txt"}));
}

TEST_P(FileSystemContract, WhatCannotBeReplacedIsRefusedAndStaysAsItWas) {
  world().put("locked.txt", "keep");
  world().make_read_only("locked.txt");
  world().make_folder("sub");
  world().put("plain", "x");
  struct Case {
    const char* name;
    int code;
  } cases[] = {
      {"locked.txt", err::kPermissionDenied},
      {"sub", err::kPathFileAccessError},
      {"nowhere/x.txt", err::kPathNotFound},
      {"plain/x.txt", err::kPathNotFound},
  };
  // write_whole() goes through replace, write and finish, so a case holds whichever of these steps
  // makes the refusal.
  for (const Case& c : cases)
    EXPECT_EQ(code_of([&] { disk().write_whole(at(c.name), "new"); }), c.code) << c.name;
  EXPECT_EQ(disk().read(at("locked.txt"), 100), "keep");
  EXPECT_EQ(disk().stat(at("sub")).kind, FileKind::Folder);
  // A refused write must not create the missing folder or leave a partial file either.
  EXPECT_EQ(names(), (std::vector<std::string>{"locked.txt", "plain", "sub"}));
}

TEST_P(FileSystemContract, AppendMakesTheFileAndAddsToItsEnd) {
  {
    auto w = disk().append(at("log.txt"));
    w->write("one\r\n");
    w->finish();
  }
  {
    // Unlike a replacing writer, an appending one has no all-or-nothing promise, so leaving out
    // finish() must not lose "two".
    auto w = disk().append(at("log.txt"));
    w->write("two\r\n");
  }  // ended without finish: what was written stays
  EXPECT_EQ(disk().read(at("log.txt"), 100), "one\r\ntwo\r\n");
  world().make_folder("sub");
  EXPECT_EQ(code_of([&] { disk().append(at("sub")); }), err::kPathFileAccessError);
  EXPECT_EQ(code_of([&] { disk().append(at("nowhere/log.txt")); }), err::kPathNotFound);
}

TEST_P(FileSystemContract, StatAndListTellFilesFromFolders) {
  world().put("a.txt", "12345");
  world().put(".hidden", "");
  world().make_folder("sub");
  world().put("sub/inner", "x");
  const FileInfo file = disk().stat(at("a.txt"));
  EXPECT_EQ(file.kind, FileKind::Regular);
  EXPECT_EQ(file.size, 5u);
  EXPECT_GT(file.mtime, 0);
  EXPECT_EQ(disk().stat(at("sub")).kind, FileKind::Folder);
  EXPECT_EQ(disk().stat(at("missing")).kind, FileKind::None);
  // A path that runs through a regular file is reported as missing, not thrown as an error.
  EXPECT_EQ(disk().stat(at("a.txt/x")).kind, FileKind::None);
  // Hidden names are listed, and "inner" is absent because list() does not descend into folders.
  EXPECT_EQ(names(), (std::vector<std::string>{".hidden", "a.txt", "sub"}));
  EXPECT_EQ(names("sub"), (std::vector<std::string>{"inner"}));
  EXPECT_TRUE(names("missing").empty());
  EXPECT_TRUE(names("a.txt").empty());
  EXPECT_GT(disk().free_space(world().root), 0u);
}

TEST_P(FileSystemContract, RemoveTakesFilesAndEmptyFoldersOnly) {
  world().put("a.txt", "x");
  world().make_folder("full");
  world().put("full/inner", "x");
  world().make_folder("empty");
  EXPECT_TRUE(disk().remove(at("a.txt")));
  EXPECT_FALSE(disk().remove(at("a.txt")));
  // A folder with something in it is refused, not emptied; the final list shows it is still there.
  EXPECT_FALSE(disk().remove(at("full")));
  EXPECT_TRUE(disk().remove(at("empty")));
  EXPECT_EQ(names(), (std::vector<std::string>{"full"}));
}

TEST_P(FileSystemContract, RenameMovesFilesAndFoldersAndReplacesAFile) {
  world().put("a.txt", "A");
  world().put("b.txt", "B");
  world().make_folder("dir");
  world().put("dir/in", "I");
  disk().rename(at("a.txt"), at("b.txt"));
  EXPECT_EQ(disk().read(at("b.txt"), 10), "A");
  // The folder moves with its contents: "dir/in" is afterwards read as "moved/in".
  disk().rename(at("dir"), at("moved"));
  EXPECT_EQ(disk().read(at("moved/in"), 10), "I");
  disk().rename(at("b.txt"), at("moved/b.txt"));
  EXPECT_EQ(names(), (std::vector<std::string>{"moved"}));
  EXPECT_EQ(names("moved"), (std::vector<std::string>{"b.txt", "in"}));
  world().put("c.txt", "C");
  // A missing source is a path error here, where read() reports file not found. The last case
  // would put a folder inside itself.
  struct Case {
    const char* from;
    const char* to;
    int code;
  } cases[] = {
      {"missing", "x", err::kPathNotFound},
      {"c.txt", "nowhere/c.txt", err::kPathNotFound},
      {"c.txt", "moved", err::kPathFileAccessError},  // a file over a folder
      {"moved", "moved/deeper", err::kPathFileAccessError},
  };
  for (const Case& c : cases)
    EXPECT_EQ(code_of([&] { disk().rename(at(c.from), at(c.to)); }), c.code) << c.from;
  EXPECT_EQ(disk().read(at("c.txt"), 10), "C");
}

TEST_P(FileSystemContract, SameFileIsOneFileUnderTwoSpellings) {
  world().put("a.txt", "x");
  world().put("b.txt", "x");
  EXPECT_TRUE(disk().same_file(at("a.txt"), world().root / "." / "a.txt"));
  EXPECT_FALSE(disk().same_file(at("a.txt"), at("b.txt")));
  // A missing path is not even the same file as itself, since there is no file to identify.
  EXPECT_FALSE(disk().same_file(at("missing"), at("missing")));
}

// Files on either: the case-blind names, the wildcards and the listing come out the same.
TEST_P(FileSystemContract, FilesWorksAlikeOnTop) {
  world().put("Prog.R", "10 PRINT\r\n");
  world().put("other.r", "");
  world().put("keep.txt", "12");
  world().make_folder("Sub");
  Files files(disk(), world().root);
  EXPECT_TRUE(files.exists("PROG.R"));
  EXPECT_EQ(files.resolve("prog.r"), at("Prog.R"));
  EXPECT_EQ(files.read_all("PROG.r"), "10 PRINT\r\n");
  EXPECT_TRUE(files.same_file("prog.r", "PROG.R"));
  const std::vector<std::string> listing = directory_listing(files, "", false);
  // The nine lines include four entries, at 3 to 6, and the totals at 7. The entries are ordered
  // without regard to case: by byte value "Prog.R" would come before "keep.txt".
  ASSERT_EQ(listing.size(), 9u);
  EXPECT_EQ(listing[1], " Directory of " + world().root.string());
  // The name in 30 columns, a blank, the size in 12, two blanks, the date.
  auto entry = [](const std::string& name, const std::string& size) {
    return name + std::string(30 - name.size(), ' ') + " " + std::string(12 - size.size(), ' ') +
           size + "  ";
  };
  EXPECT_EQ(listing[3].substr(0, 45), entry("keep.txt", "2"));
  EXPECT_EQ(listing[4].substr(0, 45), entry("other.r", "0"));
  EXPECT_EQ(listing[5].substr(0, 45), entry("Prog.R", "10"));
  EXPECT_EQ(listing[6].substr(0, 45), entry("Sub", "<DIR>"));
  // The folder counts among the 4, and the bytes are 2 + 0 + 10.
  EXPECT_EQ(listing[7], std::string(8, ' ') + "4 file(s) " + std::string(12, ' ') + "12 bytes");
  // The pattern ignores case too: it takes both "Prog.R" and "other.r".
  files.kill("*.r");
  files.rename("keep.txt", "KEPT.TXT");
  EXPECT_EQ(names(), (std::vector<std::string>{"KEPT.TXT", "Sub"}));
  files.open(1, "new.txt", OpenMode::Output);
  files.print_line(1, "line");
  files.close(1);
  EXPECT_EQ(disk().read(at("new.txt"), 100), "line\r\n");
  EXPECT_EQ(code_of([&] { files.open(2, "Sub", OpenMode::Input); }), err::kPathFileAccessError);
  EXPECT_EQ(code_of([&] { files.open(2, "gone.r", OpenMode::Input); }), err::kFileNotFound);
}

INSTANTIATE_TEST_SUITE_P(Both, FileSystemContract, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return info.param.name; });

// --- the memory file system's own ----------------------------------------------------------

TEST(MemoryFileSystem, AFullDiskFailsTheWriteKeepsTheOldFileAndMakesNothing) {
  MemoryFileSystem memory;
  memory.put("/w/old.bas", "old program");
  // Leaves room for exactly 4 bytes. The 11 bytes of the old file stay counted while its
  // replacement is written, so the fifth new byte is refused although the new text is shorter.
  memory.set_capacity(memory.used() + 4);
  auto w = memory.replace("/w/old.bas");
  w->write("1234");
  EXPECT_EQ(code_of([&] { w->write("5"); }), err::kDiskFull);
  EXPECT_EQ(code_of([&] { w->finish(); }), err::kDiskFull);  // the failure sticks
  EXPECT_EQ(memory.contents("/w/old.bas"), "old program");
  // `w` is still alive here, yet the log gets all 4 bytes: the failed replacement holds no space.
  auto log = memory.append("/w/log");
  log->write("1234");
  EXPECT_EQ(code_of([&] { log->write("5"); }), err::kDiskFull);
  EXPECT_EQ(memory.contents("/w/log"), "1234");
  EXPECT_EQ(memory.free_space("/w"), 0u);
  EXPECT_EQ(memory.list("/w").size(), 2u);
}

// A channel of Files on a memory disk that fills up: the print that does not fit is 61, and
// the file keeps what it had; an append keeps what fitted.
TEST(MemoryFileSystem, FilesOnAFullDiskKeepTheOldFile) {
  MemoryFileSystem memory;
  memory.put("/w/OUT.TXT", "old");
  // Ten bytes free: "12345678" takes 8, and "9" with its CR LF needs 3 more, 11 in all, so
  // print_line fails.
  memory.set_capacity(memory.used() + 10);
  Files files(memory, "/w");
  files.open(1, "out.txt", OpenMode::Output);
  files.print(1, "12345678");
  EXPECT_EQ(code_of([&] { files.print_line(1, "9"); }), err::kDiskFull);
  // The close reports the failure again instead of putting the short file in place.
  EXPECT_EQ(code_of([&] { files.close(1); }), err::kDiskFull);
  EXPECT_EQ(memory.contents("/w/OUT.TXT"), "old");
  files.open(1, "OUT.TXT", OpenMode::Append);
  files.print(1, "1234567");
  // 7 + 4 is 11, again one too many. The print is refused whole: none of "8901" is added, though 3
  // bytes were free. The close after it succeeds, since an append keeps what it has.
  EXPECT_EQ(code_of([&] { files.print(1, "8901"); }), err::kDiskFull);
  files.close(1);
  EXPECT_EQ(memory.contents("/w/OUT.TXT"), "old1234567");
  EXPECT_EQ(memory.list("/w"), std::vector<std::string>{"OUT.TXT"});
}

TEST(MemoryFileSystem, CopyFolderTakesTheFilesOfADiskFolderUnderTheirPaths) {
  const fs::path data = fs::path(DAVO_SOURCE_DIR) / "data";
  MemoryFileSystem memory;
  copy_folder(disk_file_system(), data, memory, kMaxTextFile);
  std::vector<std::string> copied = memory.list(data), on_disk = disk_file_system().list(data);
  std::sort(copied.begin(), copied.end());
  std::sort(on_disk.begin(), on_disk.end());
  EXPECT_EQ(copied, on_disk);
  // Without this, two empty lists would compare equal and the loop below would check nothing.
  ASSERT_FALSE(copied.empty());
  for (const std::string& name : copied)
    EXPECT_EQ(memory.contents(data / name), disk_file_system().read(data / name, kMaxTextFile))
        << name;
}

TEST(MemoryFileSystem, AReadOnlyFileRefusesAppendAndKeepsItsMarkThroughARename) {
  MemoryFileSystem memory;
  memory.put("/w/ro.txt", "x");
  memory.set_read_only("/w/ro.txt", true);
  // The same mark gives two codes: append reports a path/file access error, a replacement
  // permission denied.
  EXPECT_EQ(code_of([&] { memory.append("/w/ro.txt"); }), err::kPathFileAccessError);
  memory.rename("/w/ro.txt", "/w/still.txt");
  EXPECT_EQ(code_of([&] { memory.write_whole("/w/still.txt", "y"); }), err::kPermissionDenied);
  memory.set_read_only("/w/still.txt", false);
  memory.write_whole("/w/still.txt", "y");
  EXPECT_EQ(memory.contents("/w/still.txt"), "y");
}

TEST(MemoryFileSystem, PathsAreNormalisedAndRelativeOnesStartAtTheRoot) {
  MemoryFileSystem memory;
  // The "." and "a/.." drop out and the relative path starts at "/", so this is "/w/b.txt". The
  // folder "/w" comes into being with the file, as the checks below show.
  memory.put("w/./a/../b.txt", "B");
  EXPECT_EQ(memory.contents("/w/b.txt"), "B");
  EXPECT_EQ(memory.stat("/w/").kind, FileKind::Folder);
  EXPECT_EQ(memory.stat("/").kind, FileKind::Folder);
  EXPECT_EQ(memory.list("/"), std::vector<std::string>{"w"});
  EXPECT_FALSE(memory.remove("/"));
  // A folder has no contents, which is told apart from a file with empty contents.
  EXPECT_FALSE(memory.contents("/w").has_value());
  memory.set_mtime("/w/b.txt", 86400);
  EXPECT_EQ(memory.stat("/w/b.txt").mtime, 86400);
}

}  // namespace
}  // namespace platform
