// DAVO2CFG: the colour configuration, started by DAVO21 for "colors". A failure (a missing
// davo.msg, davo.ini or picture, a davo.ini that cannot be written) ends it with a message
// on the restored terminal and status 1; davo.ini then stays as it was.
#include <filesystem>
#include <system_error>
#include <vector>

#include "config/colour_config.h"
#include "platform/terminal/sibling_start.h"

namespace {

// A program run from the build tree finds the pictures that the build drew in its data
// folder, beside the folder of the executable.
std::vector<std::filesystem::path> build_tree_pictures() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return {exe.parent_path().parent_path() / "data"};
}

}  // namespace

int main(int argc, char** argv) {
  return platform::run_sibling("DAVO2CFG", argc, argv, [](platform::Platform& p) {
    config::run(p, build_tree_pictures());
  });
}
