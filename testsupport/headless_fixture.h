// Test support for the shell and the screen library: a headless machine on a memory file
// system (or, for a test that needs the disk itself, in a fresh temporary folder) whose data
// folder holds the installation's data/ of this tree, and small helpers to read rows and
// attributes of the Screen and to write files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless.h"
#include "testsupport/test_folder.h"

namespace testsupport {

inline std::filesystem::path installed_data() {
  return std::filesystem::path(DAVO_SOURCE_DIR) / "data";
}

class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = TestFolder::in_memory("/davo-memory/work", installed_data());
    machine_ = std::make_unique<platform::HeadlessPlatform>(file_system(), dir(), installed_data());
    machine_->clock.set(10 * 3600 + 5 * 60 + 9, "03-14-2027");
  }
  void TearDown() override {
    machine_.reset();
    folder_.reset();
  }

  // The test's folder on the real disk instead (a fresh temporary folder), for what needs
  // the disk itself: a process that runs in the folder (a print command), a FIFO or a link
  // planted there. First thing in the test: the machine keeps its console, clock and
  // screen and gets new Files (with no channel open) on the disk.
  void use_real_disk() {
    std::unique_ptr<TestFolder> disk = TestFolder::on_disk("davo-shell-");
    platform::Platform& machine = machine_->p;
    machine.files =
        std::make_unique<platform::Files>(disk->file_system(), disk->path(), installed_data());
    machine.files->attach_screen(&machine.screen);
    folder_ = std::move(disk);
  }
  // The file system of the machine, for a Files or a machine of the test's own in the same
  // folder.
  platform::FileSystem& file_system() { return folder_->file_system(); }

  platform::Platform& p() { return machine_->p; }
  platform::HeadlessConsole& console() { return machine_->console; }
  platform::RecordingCommandProcessor& commands() { return machine_->commands; }
  platform::Screen& screen() { return machine_->p.screen; }
  platform::HeadlessClock& clock() { return machine_->clock; }
  const std::filesystem::path& dir() const { return folder_->path(); }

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
    folder_->write(name, bytes);
  }
  std::string read_file(const std::string& name) const { return folder_->read(name); }
  bool exists(const std::string& name) const { return folder_->exists(name); }
  void make_folder(const std::string& name) const { folder_->make_folder(name); }
  void remove_file(const std::string& name) const { folder_->remove(name); }

  void keys(std::initializer_list<std::string> ks) {
    for (auto& k : ks) console().push_key(k);
  }
  static std::string down() { return platform::key::ext(platform::key::kDown); }
  static std::string up() { return platform::key::ext(platform::key::kUp); }
  static std::string left() { return platform::key::ext(platform::key::kLeft); }
  static std::string right() { return platform::key::ext(platform::key::kRight); }

 private:
  std::unique_ptr<TestFolder> folder_;
  std::unique_ptr<platform::HeadlessPlatform> machine_;
};

}  // namespace testsupport
