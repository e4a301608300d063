// A FileSystem in memory, for the headless machine of the tests: files and folders in a map,
// with the disk's error numbers (53 missing, 76 missing folder, 75 a folder or a file that
// may not be appended to, 70 read-only, 61 full), a capacity that a test can lower to fill
// the disk, and read-only marks in place of permission bits. No links, no devices.
#pragma once
#include <map>
#include <optional>

#include "platform/file_system.h"

namespace platform {

class MemoryFileSystem : public FileSystem {
 public:
  // Everything the tests put on a full disk fits in this.
  static constexpr uintmax_t kDefaultCapacity = uintmax_t(1) << 30;
  MemoryFileSystem();  // only the root folder "/"

  std::string read(const std::filesystem::path& path, size_t limit) override;
  std::unique_ptr<FileWriter> replace(const std::filesystem::path& path) override;
  std::unique_ptr<FileWriter> append(const std::filesystem::path& path) override;
  FileInfo stat(const std::filesystem::path& path) override;
  std::vector<std::string> list(const std::filesystem::path& folder) override;
  bool remove(const std::filesystem::path& path) override;
  void rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) override;
  uintmax_t free_space(const std::filesystem::path& folder) override;

  // What a test sets up and looks at, around the programs. A relative path is taken from
  // the root. A folder is made with the folders above it; so is the folder of a file put.
  void make_folder(const std::filesystem::path& folder);
  void put(const std::filesystem::path& path, std::string bytes);
  // The bytes of a file; nothing when it is not a file.
  std::optional<std::string> contents(const std::filesystem::path& path) const;
  // A read-only file: replacing it is 70, appending to it 75; its mark stays through a
  // rename.
  void set_read_only(const std::filesystem::path& path, bool read_only);
  void set_mtime(const std::filesystem::path& path, std::time_t when);
  // The bytes all files together may hold: a write past it is 61.
  void set_capacity(uintmax_t bytes) { capacity_ = bytes; }
  uintmax_t used() const;

 private:
  friend class MemoryWriter;
  struct Node {
    bool folder = false;
    bool read_only = false;
    std::string bytes;
    std::time_t mtime = 0;
  };
  static std::filesystem::path key(const std::filesystem::path& path);
  Node* find(const std::filesystem::path& key);
  const Node* find(const std::filesystem::path& key) const;
  // The error of a path whose folder is missing (76), whatever is on the way.
  void check_folder_of(const std::filesystem::path& key) const;
  // Adds bytes to a file, or fails with 61 when the disk cannot hold them.
  void grow(const std::filesystem::path& key, std::string_view bytes);

  std::map<std::filesystem::path, Node> nodes_;
  uintmax_t capacity_ = kDefaultCapacity;
};

// The regular files of `folder` (not those of its folders) on `from`, copied under the same
// paths into `into`: the installation's data files of a test, say. Each is read as a reader
// reads it, up to `limit` bytes.
void copy_folder(FileSystem& from, const std::filesystem::path& folder, MemoryFileSystem& into,
                 size_t limit);

}  // namespace platform
