// Modification times (see file_times.h), without exceptions: a file that cannot be read
// counts as missing.
#include "platform/file_times.h"

#include <chrono>

namespace platform {
namespace fs = std::filesystem;

bool modified_after(const fs::path& a, const fs::path& b) {
  std::error_code ea, eb;
  auto ta = fs::last_write_time(a, ea), tb = fs::last_write_time(b, eb);
  return !ea && !eb && ta > tb;
}

void date_before(const fs::path& file, const fs::path& reference) {
  std::error_code ef, er;
  auto tf = fs::last_write_time(file, ef), tr = fs::last_write_time(reference, er);
  if (ef || er || tf < tr) return;
  fs::last_write_time(file, tr - std::chrono::seconds(1), ef);
}

}  // namespace platform
