// Test support for the readers and writers of files: what a reader must refuse without
// hanging or filling the memory (a FIFO, a link to /dev/zero, a file past its bound), a
// child process that runs a reader under the test's own deadline, and a disk that fills up.
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

enum class Hostile { Fifo, DevZero, Oversized };
inline constexpr Hostile kHostileKinds[] = {Hostile::Fifo, Hostile::DevZero, Hostile::Oversized};

inline const char* hostile_name(Hostile h) {
  return h == Hostile::Fifo ? "a FIFO" : h == Hostile::DevZero ? "a link to /dev/zero"
                                                               : "an oversized file";
}

// Puts at `path` (replacing what is there) a FIFO without a writer, a symbolic link to
// /dev/zero, or a sparse file of `oversize` bytes (no disk space used). False when the
// system refuses (no FIFOs here, say): the caller skips that case.
inline bool plant(const std::filesystem::path& path, Hostile h, uintmax_t oversize) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  switch (h) {
    case Hostile::Fifo:
      return ::mkfifo(path.c_str(), 0644) == 0;
    case Hostile::DevZero:
      std::filesystem::create_symlink("/dev/zero", path, ec);
      return !ec;
    case Hostile::Oversized: {
      { std::ofstream touch(path, std::ios::binary); }
      std::filesystem::resize_file(path, oversize, ec);
      return !ec;
    }
  }
  return false;
}

// Runs `f` in a child process and gives back what it returns (0..255); -1 when the child
// has not ended within `deadline` (it is then killed), so that a reader that blocks or
// reads for ever fails the test instead of hanging it.
inline int run_in_child(const std::function<int()>& f,
                        std::chrono::seconds deadline = std::chrono::seconds(20)) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return -2;
  if (child == 0) {
    int code = 255;
    try {
      code = f();
    } catch (...) {
    }
    ::_exit(code);
  }
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

// While it lives, a write that takes any file of this process past `bytes` fails with
// EFBIG, as a write on a full disk fails: the file layer's failure paths run without a
// disk to fill. SIGXFSZ is ignored meanwhile, so the write fails instead of ending the
// process.
class DiskFullAfter {
 public:
  explicit DiskFullAfter(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_limit_);
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = old_limit_;
    lower.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~DiskFullAfter() {
    ::setrlimit(RLIMIT_FSIZE, &old_limit_);
    ::signal(SIGXFSZ, old_handler_);
  }
  DiskFullAfter(const DiskFullAfter&) = delete;
  DiskFullAfter& operator=(const DiskFullAfter&) = delete;

 private:
  rlimit old_limit_{};
  void (*old_handler_)(int) = SIG_DFL;
};

}  // namespace testsupport
