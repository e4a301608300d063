// The installation's folders, by one rule for every program (see installation.h).
#include "platform/installation.h"

#include <cstdlib>
#include <cstring>

#include "platform/process.h"

namespace platform {
namespace fs = std::filesystem;

fs::path executable_dir(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.parent_path();
  // A relative argv0 is resolved against the current folder, so this step is right only while the
  // program is still in the folder it started from.
  if (argv0 && std::strchr(argv0, '/')) return fs::absolute(argv0, ec).parent_path();
  if (argv0) {
    std::string p = find_on_path(argv0, std::getenv("PATH"));
    if (!p.empty()) return fs::path(p).parent_path();
  }
  return fs::current_path(ec);
}

fs::path data_folder(const fs::path& exe_dir) {
  const char* env = std::getenv("DAVO_DATA");
  // Returned as it stands, even when no such folder exists.
  if (env && *env) return env;
  std::error_code ec;
  // The ".." is removed as text, without touching the disk: /opt/x/bin gives /opt/x/share/davo.
  fs::path installed = (exe_dir / ".." / "share" / "davo").lexically_normal();
  if (fs::is_directory(installed, ec)) return installed;
  return fs::path(DAVO_SOURCE_DIR) / "data";
}

// With no argv0, an unreadable /proc/self/exe leaves the current folder as the starting point.
fs::path data_folder() { return data_folder(executable_dir(nullptr)); }

}  // namespace platform
