// The Debian package of a lab installation: `cpack -G DEB` from this build, unpacked into a
// scratch root with `dpkg -x`. It must hold the five programs, the data folder with the
// examples, byte for byte, and nothing else; declare the packages it needs; and its davoc
// must find its data folder beside its own folder. Skipped without dpkg.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using tmux_harness::kBuild;
using tmux_harness::read_file;
using tmux_harness::run_output;

const fs::path kSource = DAVO_SOURCE_DIR;

class DebPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run_output("command -v dpkg-deb").empty()) GTEST_SKIP() << "dpkg is not installed";
    dir_ = fs::temp_directory_path() / ("davo_deb_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "work");
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // Every file of `from` is in `to` with the same bytes.
  void expect_same_files(const fs::path& from, const fs::path& to) {
    int n = 0;
    for (auto& e : fs::directory_iterator(from)) {
      if (!e.is_regular_file()) continue;
      ++n;
      fs::path copy = to / e.path().filename();
      ASSERT_TRUE(fs::is_regular_file(copy)) << copy;
      EXPECT_EQ(read_file(copy), read_file(e.path())) << copy;
    }
    EXPECT_GT(n, 0) << from;
  }
  fs::path dir_;
};

TEST_F(DebPackageTest, InstallsTheProgramsAndTheDataWithTheirDependencies) {
  std::string log = run_output("cd '" + kBuild.string() + "' && '" DAVO_CPACK
                               "' -G DEB --config CPackConfig.cmake -B '" +
                               (dir_ / "out").string() + "' 2>&1; echo status=$?");
  ASSERT_NE(log.find("status=0"), std::string::npos) << log;
  fs::path deb;
  for (auto& e : fs::directory_iterator(dir_ / "out"))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << log;
  EXPECT_EQ(deb.filename().string().rfind("davo_" DAVO_VERSION "_", 0), 0u) << deb;

  const std::string control = run_output("dpkg-deb -f '" + deb.string() + "' Package Depends");
  EXPECT_NE(control.find("Package: davo\n"), std::string::npos) << control;
  std::string depends = control.substr(control.find("Depends:"));
  for (const char* needed : {" python3-pcbasic", " nano", " libncursesw6"})
    EXPECT_NE(depends.find(needed), std::string::npos) << needed << " missing: " << depends;

  fs::path root = dir_ / "root";
  ASSERT_EQ(run_output("dpkg -x '" + deb.string() + "' '" + root.string() + "' 2>&1"), "");
  std::set<std::string> programs;
  for (auto& e : fs::directory_iterator(root / "usr" / "bin")) {
    programs.insert(e.path().filename().string());
    EXPECT_EQ(::access(e.path().c_str(), X_OK), 0) << e.path();
  }
  EXPECT_EQ(programs, (std::set<std::string>{"DAVO21", "DAVO2CFG", "DAVO2HLP", "VEXOR", "davoc"}));
  fs::path data = root / "usr" / "share" / "davo";
  expect_same_files(kSource / "data", data);
  expect_same_files(kSource / "examples", data / "examples");
  for (const char* picture : {"davo-c.bld", "davo-m.bld"})
    EXPECT_EQ(read_file(data / picture), read_file(kBuild / "data" / picture)) << picture;
  for (const char* syntax : {"davo.nanorc", "davo.vim"})
    EXPECT_TRUE(fs::is_regular_file(data / syntax)) << syntax;

  // The unpacked davoc, with no data file in its folder and no DAVO_DATA, compiles an example
  // with the tables of the package's data folder.
  fs::copy_file(kSource / "examples" / "saluto.r", dir_ / "work" / "saluto.r");
  std::string report = run_output("cd '" + (dir_ / "work").string() + "' && env -u DAVO_DATA '" +
                                  (root / "usr" / "bin" / "davoc").string() +
                                  "' saluto.r 2>&1; echo status=$?");
  EXPECT_NE(report.find("status=0"), std::string::npos) << report;
  EXPECT_TRUE(fs::exists(dir_ / "work" / "saluto.BAS")) << report;
}

}  // namespace
