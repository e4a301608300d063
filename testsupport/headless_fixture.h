// Test support for the shell and the screen library: a headless machine in a fresh
// temporary folder whose data folder is the installation's data/ of this tree, and small
// helpers to read rows and attributes of the Screen and to write files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/headless.h"

namespace testsupport {

inline std::filesystem::path installed_data() {
  return std::filesystem::path(DAVO_SOURCE_DIR) / "data";
}

class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("davo-shell-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    machine_ = std::make_unique<platform::HeadlessPlatform>(dir_, installed_data());
    machine_->clock.set(10 * 3600 + 5 * 60 + 9, "03-14-2027");
  }
  void TearDown() override {
    machine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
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
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }
  std::string read_file(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

  void keys(std::initializer_list<std::string> ks) {
    for (auto& k : ks) console().push_key(k);
  }
  static std::string down() { return platform::key::ext(platform::key::kDown); }
  static std::string up() { return platform::key::ext(platform::key::kUp); }
  static std::string left() { return platform::key::ext(platform::key::kLeft); }
  static std::string right() { return platform::key::ext(platform::key::kRight); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<platform::HeadlessPlatform> machine_;
};

}  // namespace testsupport
