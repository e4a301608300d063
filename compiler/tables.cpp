// Reading davo.msg through the file layer, a whole line at a time as BASIC's LINE INPUT
// reads it.
#include "compiler/tables.h"

namespace compiler {

namespace {
constexpr int kTableChannel = 20;  // out of the way of the include channels
}

std::array<std::string, kMessages> read_messages(platform::Files& files,
                                                 const std::string& name) {
  std::array<std::string, kMessages> messages{};
  files.open_data(kTableChannel, name);
  int k = 0;
  while (!files.eof(kTableChannel)) {
    std::string line = files.line_input(kTableChannel);
    if (!line.empty() && line[0] == ';') continue;
    if (k < kMessages) messages[k] = line;
    ++k;
  }
  files.close(kTableChannel);
  return messages;
}

}  // namespace compiler
