// The user's own files on POSIX: mkstemp makes the scratch file (O_CREAT|O_EXCL, mode 0600)
// in the target's folder, so that the rename that puts it in place never crosses a disk;
// lstat tells a link from the file it points to.
#include "platform/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/basic_error.h"

namespace platform {

void write_own_file(const std::filesystem::path& target, std::string_view bytes) {
  std::string scratch = target.string() + ".XXXXXX";
  const int fd = ::mkstemp(scratch.data());
  if (fd < 0) throw BasicError(errno == ENOSPC ? err::kDiskFull : err::kPathFileAccessError);
  bool ok = true;
  int error = 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false, error = errno;
    else done += size_t(n);
  }
  // The copy must survive what ends the session: a closed laptop, a power cut.
  if (ok && ::fsync(fd) != 0) ok = false, error = errno;
  if (::close(fd) != 0 && ok) ok = false, error = errno;
  if (ok && ::rename(scratch.c_str(), target.c_str()) != 0) ok = false, error = errno;
  if (!ok) {
    ::unlink(scratch.c_str());
    throw BasicError(error == ENOSPC || error == EDQUOT || error == 0 ? err::kDiskFull
                                                                      : err::kPathFileAccessError);
  }
}

bool is_own_file(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

bool remove_own_file(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISLNK(st.st_mode) && !(S_ISREG(st.st_mode) && st.st_uid == ::geteuid())) return false;
  return ::unlink(path.c_str()) == 0;
}

}  // namespace platform
