// The real disk behind FileSystem: every system call that Files and the file helpers make.
// A reader opens a regular file only (looked at before and after the open, O_NONBLOCK so a
// FIFO never blocks) and stops at its bound; a replacing writer is a scratch file made with
// O_CREAT|O_EXCL|O_NOFOLLOW beside the target, flushed and renamed over it.
#include "platform/disk_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

#include "platform/basic_error.h"
#include "platform/signal_cleanup.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Closes a descriptor on every way out.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

int open_error(int e) {
  if (e == ENOENT) return err::kFileNotFound;
  if (e == ENOTDIR) return err::kPathNotFound;
  return err::kPathFileAccessError;
}

int write_error(int e) {
  if (e == ENOSPC || e == EDQUOT || e == EFBIG) return err::kDiskFull;
  if (e == ENOENT || e == ENOTDIR) return err::kPathNotFound;
  if (e == EACCES || e == EPERM || e == EROFS) return err::kPermissionDenied;
  return err::kPathFileAccessError;
}

// Root passes every permission check, but a file without any write bit is one its owner
// marked read-only (DOS's read-only attribute): a replacement that goes around the bits
// through the folder is refused for everyone.
bool may_write(const fs::path& path, const struct stat& st) {
  if (::geteuid() == 0) return (st.st_mode & 0222) != 0;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A new file with a name no one can have foreseen beside `target`: O_CREAT|O_EXCL|O_NOFOLLOW,
// so it is never a link, a file or a folder someone else put there. Hidden (a leading "."),
// so that no directory listing shows it. Written, then renamed over the target by commit();
// removed again when it is dropped without a commit.
class ScratchFile {
 public:
  explicit ScratchFile(fs::path target) : target_(std::move(target)) {
    struct stat old {};
    bool replaces = false;
    if (::lstat(target_.c_str(), &old) == 0) {
      if (S_ISREG(old.st_mode)) {
        if (!may_write(target_, old)) throw BasicError(err::kPermissionDenied);
        replaces = true;
      } else if (!S_ISLNK(old.st_mode)) {
        throw BasicError(err::kPathFileAccessError);  // a folder, a FIFO, a device
      }
    } else if (errno != ENOENT) {
      throw BasicError(write_error(errno));
    }
    fs::path dir = target_.parent_path();
    if (dir.empty()) dir = ".";
    std::random_device random;
    for (int attempt = 0; attempt < 64 && fd_ < 0; ++attempt) {
      char unique[40];
      std::snprintf(unique, sizeof unique, ".%d.%08x%08x.$$$", int(::getpid()), random(),
                    random());
      path_ = dir / ("." + target_.filename().string().substr(0, 160) + unique);
      // A signal that ends the program while the file exists removes it too.
      const TerminationSignalsHeld held;
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) throw BasicError(write_error(errno));
      if (fd_ >= 0) on_signal_.emplace(path_);
    }
    if (fd_ < 0) throw BasicError(err::kPathFileAccessError);
    if (replaces) {
      // The owner first: a change of owner clears the set-id bits that the mode then sets.
      if (::fchown(fd_, old.st_uid, old.st_gid) != 0) {
        // Not ours to give away: the replacement belongs to the user who writes it.
      }
      ::fchmod(fd_, old.st_mode & 07777);
    }
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile() { drop(); }

  void write(std::string_view bytes) {
    if (failed_) throw BasicError(failed_);
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed_ = n < 0 ? write_error(errno) : err::kDiskFull;
        throw BasicError(failed_);
      }
      bytes.remove_prefix(size_t(n));
    }
  }

  // On the disk before the rename, so that a crash cannot leave an empty or short file
  // under the name.
  void commit() {
    if (failed_) {
      drop();
      throw BasicError(failed_);
    }
    const int synced = ::fsync(fd_), sync_errno = errno;
    const int closed = ::close(fd_), close_errno = errno;
    fd_ = -1;
    if (synced != 0 || closed != 0) {
      drop();
      throw BasicError(write_error(synced != 0 ? sync_errno : close_errno));
    }
    {
      const TerminationSignalsHeld held;
      if (::rename(path_.c_str(), target_.c_str()) != 0) {
        const int e = errno;
        drop();
        throw BasicError(e == EISDIR ? err::kPathFileAccessError : write_error(e));
      }
      on_signal_.reset();
    }
    path_.clear();
  }

 private:
  void drop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    on_signal_.reset();
  }

  fs::path target_, path_;
  std::optional<ScratchOnSignal> on_signal_;
  int fd_ = -1;
  int failed_ = 0;  // the error of a write that failed: nothing more goes to the disk
};

// A scratch file as a replacing writer.
class ReplacingWriter : public FileWriter {
 public:
  explicit ReplacingWriter(const fs::path& target) : scratch_(target) {}
  void write(std::string_view bytes) override { scratch_.write(bytes); }
  void finish() override { scratch_.commit(); }

 private:
  ScratchFile scratch_;
};

// Append: the named file itself, never through a link.
class AppendingWriter : public FileWriter {
 public:
  explicit AppendingWriter(const fs::path& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                 0666);
    if (fd_ < 0) throw BasicError(errno == ENOENT ? err::kPathNotFound : err::kPathFileAccessError);
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      throw BasicError(err::kPathFileAccessError);
    }
  }
  AppendingWriter(const AppendingWriter&) = delete;
  AppendingWriter& operator=(const AppendingWriter&) = delete;
  ~AppendingWriter() override {
    if (fd_ >= 0) ::close(fd_);
  }
  void write(std::string_view left) override {
    while (!left.empty()) {
      ssize_t n = ::write(fd_, left.data(), left.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw BasicError(err::kDiskFull);
      left.remove_prefix(size_t(n));
    }
  }
  void finish() override {
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) throw BasicError(err::kDiskFull);
  }

 private:
  int fd_ = -1;
};

}  // namespace

std::string DiskFileSystem::read(const fs::path& path, size_t limit) {
  // Looked at before the open, which has effects of its own on some devices; checked again
  // on the open descriptor, which is what is read. O_NONBLOCK: the open of a FIFO without
  // a writer returns at once (and is then refused) instead of waiting for one.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw BasicError(open_error(errno));
  if (!S_ISREG(st.st_mode)) throw BasicError(err::kPathFileAccessError);
  FdCloser file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) throw BasicError(open_error(errno));
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
    throw BasicError(err::kPathFileAccessError);
  if (uintmax_t(st.st_size) > limit) throw BasicError(err::kPathFileAccessError);
  // The size said is not trusted: a file that grows while it is read still stops one byte
  // past the bound.
  std::string bytes(size_t(st.st_size) + 1, '\0');
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() > limit) throw BasicError(err::kPathFileAccessError);
      bytes.resize(std::min(limit + 1, bytes.size() * 2 + 4096));
    }
    ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw BasicError(err::kPathFileAccessError);
    if (n == 0) break;
    got += size_t(n);
  }
  if (got > limit) throw BasicError(err::kPathFileAccessError);
  bytes.resize(got);
  return bytes;
}

std::unique_ptr<FileWriter> DiskFileSystem::replace(const fs::path& path) {
  return std::make_unique<ReplacingWriter>(path);
}

std::unique_ptr<FileWriter> DiskFileSystem::append(const fs::path& path) {
  return std::make_unique<AppendingWriter>(path);
}

FileInfo DiskFileSystem::stat(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  const FileKind kind = S_ISREG(st.st_mode)   ? FileKind::Regular
                        : S_ISDIR(st.st_mode) ? FileKind::Folder
                                              : FileKind::Other;
  return {kind, uintmax_t(st.st_size), st.st_mtime};
}

std::vector<std::string> DiskFileSystem::list(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

bool DiskFileSystem::remove(const fs::path& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

void DiskFileSystem::rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) throw BasicError(ec == std::errc::no_such_file_or_directory ? err::kPathNotFound
                                                                      : err::kPathFileAccessError);
}

bool DiskFileSystem::same_file(const fs::path& a, const fs::path& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

uintmax_t DiskFileSystem::free_space(const fs::path& folder) {
  struct statvfs vfs {};
  if (::statvfs(folder.c_str(), &vfs) != 0) return 0;
  return uintmax_t(vfs.f_bavail) * vfs.f_frsize;
}

DiskFileSystem& disk_file_system() {
  static DiskFileSystem disk;
  return disk;
}

}  // namespace platform
