// The user's own files: written whole with mode 0600 and no scratch left, links and files
// planted at the name replaced without writing through them, failures that leave nothing,
// and the tests and removal that never follow a link.
#include "platform/own_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/basic_error.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class OwnFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("davo-own-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> names() {
    std::vector<std::string> v;
    for (auto& e : fs::directory_iterator(dir_)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  fs::path dir_;
};

TEST_F(OwnFileTest, WrittenWholeForTheUserAloneOverWhateverStoodThere) {
  const fs::path target = dir_ / "prog.loe.save";
  const fs::path victim = dir_ / "victim";
  struct Case { const char* what; std::function<void()> plant; } cases[] = {
      {"nothing", [] {}},
      {"an old file of mode 644", [&] { write(target, "old text"), fs::permissions(target, fs::perms(0644)); }},
      {"a link to another file", [&] { write(victim, "keep me"), fs::create_symlink(victim, target); }},
      {"a link to nowhere", [&] { fs::create_symlink(dir_ / "nowhere", target); }},
  };
  for (auto& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.plant();
    write_own_file(target, "PROGRAM A\r\n\xC3\xA0\r\n");
    EXPECT_EQ(read(target), "PROGRAM A\r\n\xC3\xA0\r\n") << c.what;
    struct stat st {};
    ASSERT_EQ(::lstat(target.c_str(), &st), 0) << c.what;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
    EXPECT_TRUE(is_own_file(target)) << c.what;
    if (fs::exists(victim)) {
      EXPECT_EQ(read(victim), "keep me") << c.what;
    }
    EXPECT_FALSE(fs::exists(dir_ / "nowhere")) << c.what;
    // Only the target (and the planted file) in the folder: no scratch left.
    for (auto& n : names()) EXPECT_TRUE(n == "prog.loe.save" || n == "victim") << n;
  }
}

TEST_F(OwnFileTest, AFailureLeavesNothingBehind) {
  // A folder at the name cannot be replaced; a missing folder cannot be written in.
  const fs::path folder = dir_ / "prog.loe.save";
  fs::create_directories(folder / "inside");
  try {
    write_own_file(folder, "text");
    ADD_FAILURE() << "written over a folder";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.code(), err::kPathFileAccessError);
  }
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_EQ(names(), std::vector<std::string>{"prog.loe.save"});
  EXPECT_THROW(write_own_file(dir_ / "missing" / "prog.loe.save", "text"), BasicError);
  EXPECT_EQ(names(), std::vector<std::string>{"prog.loe.save"});
}

TEST_F(OwnFileTest, OwnFilesAreFoundAndRemovedWithoutFollowingLinks) {
  const fs::path mine = dir_ / "mine", link = dir_ / "link", folder = dir_ / "folder";
  write(mine, "x");
  fs::create_symlink(mine, link);
  fs::create_directories(folder);
  EXPECT_TRUE(is_own_file(mine));
  EXPECT_FALSE(is_own_file(link));
  EXPECT_FALSE(is_own_file(folder));
  EXPECT_FALSE(is_own_file(dir_ / "missing"));
  EXPECT_TRUE(remove_own_file(link));  // the link goes, the file it named stays
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_FALSE(remove_own_file(folder));
  EXPECT_TRUE(fs::exists(folder));
  EXPECT_FALSE(remove_own_file(dir_ / "missing"));
  EXPECT_TRUE(remove_own_file(mine));
  EXPECT_FALSE(fs::exists(mine));
  // Someone else's file is not ours to take or to remove (only root can make one here).
  if (::geteuid() == 0) {
    write(mine, "theirs");
    ASSERT_EQ(::chown(mine.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(is_own_file(mine));
    EXPECT_FALSE(remove_own_file(mine));
    EXPECT_TRUE(fs::exists(mine));
  }
}

}  // namespace
}  // namespace platform
