// compil and the files of a compile in the user's folder: a source or table that is a FIFO,
// a device or too big ends in its message instead of a hang; "temp.tmp" and "OUT.PRN"
// planted as links never write through them; a full disk never shows the success line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "common/environment.h"
#include "compiler/interactive/compil.h"
#include "platform/headless.h"
#include "testsupport/hostile_files.h"

namespace compil {
namespace {
namespace fs = std::filesystem;

class CompilFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("davo-compil-files-" + std::to_string(rd()));
    fs::create_directories(dir_ / "data");
    for (auto& e : fs::directory_iterator(fs::path(DAVO_SOURCE_DIR) / "data"))
      fs::copy_file(e.path(), dir_ / "data" / e.path().filename());
    machine_ = std::make_unique<platform::HeadlessPlatform>(dir_, dir_ / "data");
    platform::Files data(dir_ / "data");
    messages_ = common::read_message_file(data);
  }
  void TearDown() override {
    machine_.reset();
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool shown(const std::string& text) {
    for (int r = 1; r <= 25; ++r)
      if (machine_->p.screen.row_text(r).find(text) != std::string::npos) return true;
    return false;
  }
  // The work file DEMO, the report on the screen, a key at the end.
  void compile_demo() {
    write("davo.prj", "DEMO\r\n");
    machine_->console.push_text("\r");
    machine_->console.push_key("a");
    machine_->console.push_key("x");
    run_compil(machine_->p);
  }
  fs::path dir_;
  std::unique_ptr<platform::HeadlessPlatform> machine_;
  std::array<std::string, common::kMessageCount> messages_;
};

const char kDemo[] = "PROGRAM DEMO\nBEGIN\nPRINT(1)\nEND PROGRAM\n";

TEST_F(CompilFiles, AHostileSourceOrTableEndsInItsMessage) {
  struct Reader {
    const char* file;
    size_t bound;
    std::string message;
  } readers[] = {
      {"DEMO.r", platform::kMaxTextFile, "Il file DEMO.r non si pu"},
      {"key.dat", platform::kMaxDataFile, messages_[4]},
  };
  for (const Reader& r : readers) {
    for (testsupport::Hostile h : testsupport::kHostileKinds) {
      write("DEMO.r", kDemo);
      ASSERT_TRUE(testsupport::plant(dir_ / r.file, h, r.bound + 1));
      const int found = testsupport::run_in_child([&] {
        compile_demo();
        return shown(r.message) ? 1 : 0;
      });
      EXPECT_EQ(found, 1) << r.file << " as " << testsupport::hostile_name(h);
      fs::remove(dir_ / r.file);
    }
  }
}

// Links that another user of the folder plants under the fixed names of a compile.
TEST_F(CompilFiles, PlantedTempAndReportLinksAreNeverFollowed) {
  write("precious.txt", "mine");
  write("DEMO.r", kDemo);
  fs::create_symlink(dir_ / "precious.txt", dir_ / "temp.tmp");
  compile_demo();
  EXPECT_EQ(read("precious.txt"), "mine");
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "temp.tmp")));  // deleted at the end
  EXPECT_TRUE(fs::exists(dir_ / "DEMO.BAS"));

  fs::create_symlink(dir_ / "precious.txt", dir_ / "OUT.PRN");
  write("davo.prj", "DEMO\r\n");
  machine_->console.push_text("OUT.PRN\r");
  machine_->console.push_key("a");  // read by the Esc poll of the first statement
  machine_->console.push_key("x");  // the summary waits for a key on a file too
  run_compil(machine_->p);
  EXPECT_EQ(read("precious.txt"), "mine");
  EXPECT_FALSE(fs::is_symlink(dir_ / "OUT.PRN"));
  EXPECT_NE(read("OUT.PRN").find("Nessun errore"), std::string::npos);
}

TEST_F(CompilFiles, AFullDiskIsTheFatalMessageAloneAndTheOldProgramStays) {
  std::string source = "PROGRAM DEMO\nBEGIN\n";
  for (int k = 0; k < 200; ++k) source += "FOR I=1 TO 3 END FOR\n";
  write("DEMO.r", source + "END PROGRAM\n");
  write("DEMO.BAS", "OLD");
  {
    testsupport::DiskFullAfter full(8 * 1024);
    compile_demo();
  }
  EXPECT_EQ(read("DEMO.BAS"), "OLD");
  EXPECT_FALSE(shown(messages_[25]));
  EXPECT_TRUE(shown("Errore di sistema 61"));
}

}  // namespace
}  // namespace compil
