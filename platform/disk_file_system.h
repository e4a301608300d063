// The real disk behind FileSystem (POSIX): reads open regular files only, without blocking
// on a FIFO, and stop at their bound; writes go to a scratch file made exclusively beside
// the target, flushed and renamed over it.
#pragma once
#include "platform/file_system.h"

namespace platform {

class DiskFileSystem : public FileSystem {
 public:
  std::string read(const std::filesystem::path& path, size_t limit) override;
  std::unique_ptr<FileWriter> replace(const std::filesystem::path& path) override;
  std::unique_ptr<FileWriter> append(const std::filesystem::path& path) override;
  FileInfo stat(const std::filesystem::path& path) override;
  std::vector<std::string> list(const std::filesystem::path& folder) override;
  bool remove(const std::filesystem::path& path) override;
  void rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) override;
  uintmax_t free_space(const std::filesystem::path& folder) override;
};

// The disk of this machine. A DiskFileSystem holds nothing, so one serves everyone.
DiskFileSystem& disk_file_system();

}  // namespace platform
