// Test support: the folder a test's program works in, on a memory file system of its own or,
// for a test that needs the disk itself (a process that runs in the folder, a FIFO, a link
// or a mode planted by hand), a fresh temporary folder; and the test's means to set it up.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/disk_file_system.h"
#include "platform/files.h"
#include "platform/memory_file_system.h"

namespace testsupport {

class TestFolder {
 public:
  // At `path` in memory, nowhere on the disk, so that a program that went around the file
  // system would find nothing there; with the files of the disk folder `copied` (the
  // installation's data, say) under their own path.
  static std::unique_ptr<TestFolder> in_memory(std::filesystem::path path,
                                               const std::filesystem::path& copied = {}) {
    std::unique_ptr<TestFolder> f(new TestFolder(std::move(path)));
    f->memory_ = std::make_unique<platform::MemoryFileSystem>();
    f->memory_->make_folder(f->path_);
    if (!copied.empty())
      platform::copy_folder(platform::disk_file_system(), copied, *f->memory_,
                            platform::kMaxTextFile);
    return f;
  }
  // A new temporary folder named from `prefix`, removed with the TestFolder.
  static std::unique_ptr<TestFolder> on_disk(const std::string& prefix) {
    std::random_device rd;
    std::unique_ptr<TestFolder> f(new TestFolder(
        std::filesystem::temp_directory_path() /
        (prefix + std::to_string(rd()) + std::to_string(rd()))));
    std::filesystem::create_directories(f->path_);
    return f;
  }
  ~TestFolder() {
    if (memory_) return;
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // What a Files or a machine in this folder is built on.
  platform::FileSystem& file_system() {
    return memory_ ? static_cast<platform::FileSystem&>(*memory_) : platform::disk_file_system();
  }
  platform::MemoryFileSystem* memory() { return memory_.get(); }

  // Over a folder nothing is written, as with a stream on the disk.
  void write(const std::string& name, const std::string& bytes) const {
    if (!memory_) {
      std::ofstream(path_ / name, std::ios::binary) << bytes;
      return;
    }
    if (memory_->stat(path_ / name).kind != platform::FileKind::Folder)
      memory_->put(path_ / name, bytes);
  }
  // The bytes of a file; "" when there is none.
  std::string read(const std::string& name) const {
    if (memory_) return memory_->contents(path_ / name).value_or("");
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const {
    if (memory_) return memory_->stat(path_ / name).kind != platform::FileKind::None;
    return std::filesystem::exists(path_ / name);
  }
  void make_folder(const std::string& name) const {
    if (memory_) return memory_->make_folder(path_ / name);
    std::filesystem::create_directories(path_ / name);
  }
  void remove(const std::string& name) const {
    if (memory_) {
      memory_->remove(path_ / name);
      return;
    }
    std::error_code ec;
    std::filesystem::remove(path_ / name, ec);
  }
  // A file that its owner marked read-only (no write bit on the disk), or writable again.
  void set_read_only(const std::string& name, bool read_only) const {
    if (memory_) return memory_->set_read_only(path_ / name, read_only);
    namespace fs = std::filesystem;
    fs::permissions(path_ / name, read_only ? fs::perms::owner_read
                                            : fs::perms::owner_read | fs::perms::owner_write);
  }

 private:
  explicit TestFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
  std::unique_ptr<platform::MemoryFileSystem> memory_;
};

}  // namespace testsupport
