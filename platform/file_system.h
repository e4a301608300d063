// The one door to the disk that Files and the file helpers use: read a regular file up to a
// bound, write a file whole or append to one, list a folder, look at, remove and rename
// entries. DiskFileSystem is the real disk; MemoryFileSystem keeps files in memory for tests.
#pragma once
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a name is, links followed: missing (or not reachable), a regular file, a folder, or
// something else (a FIFO, a device, a socket).
enum class FileKind { None, Regular, Folder, Other };

struct FileInfo {
  FileKind kind = FileKind::None;
  uintmax_t size = 0;
  std::time_t mtime = 0;
};

// Bytes on their way into a file. Destroyed without finish(), a replacing writer leaves the
// old file as it was and nothing beside it; an appending one keeps what it has written.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual void write(std::string_view bytes) = 0;  // BasicError 61 when the disk is full
  // A replacing writer puts the file in place now; either reports what the end finds.
  virtual void finish() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The bytes of a regular file: missing is 53 (76 when a folder on the way is a file), not
  // a regular file or longer than `limit` bytes is 75.
  virtual std::string read(const std::filesystem::path& path, size_t limit) = 0;
  // A writer whose bytes replace `path` whole at finish(), or not at all. A file that was
  // there keeps its mode; one the user may not write is refused (70), as are a folder or a
  // device (75); a missing folder is 76, a full disk 61. A link at `path` is replaced, never
  // followed.
  virtual std::unique_ptr<FileWriter> replace(const std::filesystem::path& path) = 0;
  // A writer that adds to the end of `path` (made when missing), never through a link: a
  // missing folder is 76; a folder, a device or a file that may not be written 75.
  virtual std::unique_ptr<FileWriter> append(const std::filesystem::path& path) = 0;

  virtual FileInfo stat(const std::filesystem::path& path) = 0;
  // The names of the entries of a folder (hidden ones too), in no order; none when it is
  // missing or cannot be read.
  virtual std::vector<std::string> list(const std::filesystem::path& folder) = 0;
  // Removes a file (or an empty folder); false when nothing was removed.
  virtual bool remove(const std::filesystem::path& path) = 0;
  // Moves `from` to `to`, replacing a file there: 76 when either folder is missing, else 75
  // when it cannot be done.
  virtual void rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Whether two paths are one file; false when either does not exist.
  virtual bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
  // The bytes free on the disk that holds `folder` (0 when unknown).
  virtual uintmax_t free_space(const std::filesystem::path& folder) = 0;

  // `bytes` as the whole of `path`, through replace().
  void write_whole(const std::filesystem::path& path, std::string_view bytes) {
    std::unique_ptr<FileWriter> w = replace(path);
    w->write(bytes);
    w->finish();
  }
};

}  // namespace platform
