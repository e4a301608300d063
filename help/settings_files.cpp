// The settings of the two sibling programs come from the shell's own readers of davo.msg
// and davo.ini, so that all three programs accept and refuse exactly the same files; the
// faults arrive as shell::DataFileError, whose text names the file and what is wrong.
#include "help/settings_files.h"

#include "shell/environment.h"

namespace help {

std::vector<std::string> read_messages(platform::Files& files) {
  auto messages = shell::read_message_file(files);
  return std::vector<std::string>(messages.begin(), messages.end());
}

std::array<int, kColourCount> read_colours(platform::Files& files) {
  return shell::read_colour_file(files);
}

}  // namespace help
