// Tests of the installation's folders: the data folder by its three rules, for a given
// executable folder and for the running test itself.
#include "platform/installation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {
namespace fs = std::filesystem;

TEST(Installation, DataFolder) {
  char tmpl[] = "/tmp/davo-tp-XXXXXX";
  fs::path dir = mkdtemp(tmpl);
  fs::create_directories(dir / "share" / "davo");
  fs::create_directories(dir / "bin");
  std::string saved = std::getenv("DAVO_DATA") ? std::getenv("DAVO_DATA") : "";
  setenv("DAVO_DATA", "/somewhere", 1);
  EXPECT_EQ(data_folder(dir / "bin"), fs::path("/somewhere"));
  EXPECT_EQ(data_folder(), fs::path("/somewhere"));
  unsetenv("DAVO_DATA");
  EXPECT_EQ(data_folder(dir / "bin"), dir / "share" / "davo");
  EXPECT_EQ(data_folder(dir / "a" / "bin"), fs::path(DAVO_SOURCE_DIR) / "data");
  // This test runs from the build tree, which has no share/davo: the source tree's data.
  EXPECT_EQ(executable_dir(nullptr), fs::read_symlink("/proc/self/exe").parent_path());
  EXPECT_EQ(data_folder(), fs::path(DAVO_SOURCE_DIR) / "data");
  if (!saved.empty()) setenv("DAVO_DATA", saved.c_str(), 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
