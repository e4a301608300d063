// Test support for the shell and the screen library: a headless machine on a memory file
// system (or, for a test that needs the disk itself, in a fresh temporary folder) whose data
// folder holds the installation's data/ of this tree, and small helpers to read rows and
// attributes of the Screen and to write files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/disk_file_system.h"
#include "platform/headless.h"
#include "platform/memory_file_system.h"

namespace testsupport {

inline std::filesystem::path installed_data() {
  return std::filesystem::path(DAVO_SOURCE_DIR) / "data";
}

// Where a test's files are when they are in memory: a folder that is nowhere on the disk, so
// that a program that went around the file system would find nothing there.
inline const std::filesystem::path kMemoryFolder = "/davo-memory/work";

class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    memory_ = std::make_unique<platform::MemoryFileSystem>();
    memory_->make_folder(kMemoryFolder);
    platform::copy_folder(platform::disk_file_system(), installed_data(), *memory_,
                          platform::kMaxTextFile);
    dir_ = kMemoryFolder;
    make_machine();
  }
  void TearDown() override {
    machine_.reset();
    if (memory_) return;
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The test's folder on the real disk instead (a fresh temporary folder), for what needs
  // the disk itself: a process that runs in the folder (a print command), a FIFO or a link
  // planted there. First thing in the test: the machine keeps its console, clock and
  // screen and gets new Files (with no channel open) on the disk.
  void use_real_disk() {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("davo-shell-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    platform::Platform& machine = machine_->p;
    machine.files = std::make_unique<platform::Files>(platform::disk_file_system(), dir_,
                                                      installed_data());
    machine.files->attach_screen(&machine.screen);
    memory_.reset();
  }
  // The file system of the machine, for a Files or a machine of the test's own in the same
  // folder.
  platform::FileSystem& file_system() {
    return memory_ ? static_cast<platform::FileSystem&>(*memory_) : platform::disk_file_system();
  }

  platform::Platform& p() { return machine_->p; }
  platform::HeadlessConsole& console() { return machine_->console; }
  platform::RecordingCommandProcessor& commands() { return machine_->commands; }
  platform::Screen& screen() { return machine_->p.screen; }
  platform::HeadlessClock& clock() { return machine_->clock; }
  const std::filesystem::path& dir() const { return dir_; }

  // Row r, columns a..b (from 1) of the screen, code page 437.
  std::string text(int r, int a = 1, int b = platform::kColumns) const {
    return machine_->p.screen.row_text(r).substr(size_t(a - 1), size_t(b - a + 1));
  }
  uint8_t attr(int r, int c) const { return machine_->p.screen.attr_at(r, c); }
  // Whether every cell of row r from a to b has attribute `a`.
  bool attrs(int r, int from, int to, uint8_t a) const {
    for (int c = from; c <= to; ++c)
      if (attr(r, c) != a) return false;
    return true;
  }

  void write_file(const std::string& name, const std::string& bytes) const {
    // Over a folder nothing is written, as with a stream on the disk.
    if (memory_ && memory_->stat(dir_ / name).kind == platform::FileKind::Folder) return;
    if (memory_) return memory_->put(dir_ / name, bytes);
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }
  std::string read_file(const std::string& name) const {
    if (memory_) return memory_->contents(dir_ / name).value_or("");
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const {
    if (memory_) return memory_->stat(dir_ / name).kind != platform::FileKind::None;
    return std::filesystem::exists(dir_ / name);
  }
  void make_folder(const std::string& name) const {
    if (memory_) return memory_->make_folder(dir_ / name);
    std::filesystem::create_directories(dir_ / name);
  }
  void remove_file(const std::string& name) const {
    if (memory_) {
      memory_->remove(dir_ / name);
      return;
    }
    std::error_code ec;
    std::filesystem::remove(dir_ / name, ec);
  }

  void keys(std::initializer_list<std::string> ks) {
    for (auto& k : ks) console().push_key(k);
  }
  static std::string down() { return platform::key::ext(platform::key::kDown); }
  static std::string up() { return platform::key::ext(platform::key::kUp); }
  static std::string left() { return platform::key::ext(platform::key::kLeft); }
  static std::string right() { return platform::key::ext(platform::key::kRight); }

 private:
  void make_machine() {
    machine_ = std::make_unique<platform::HeadlessPlatform>(file_system(), dir_, installed_data());
    machine_->clock.set(10 * 3600 + 5 * 60 + 9, "03-14-2027");
  }
  std::filesystem::path dir_;
  std::unique_ptr<platform::MemoryFileSystem> memory_;
  std::unique_ptr<platform::HeadlessPlatform> machine_;
};

}  // namespace testsupport
