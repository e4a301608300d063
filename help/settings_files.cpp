// Reading davo.msg and davo.ini for the two sibling programs. The reading follows the
// shell's rules (";" lines are comments, every other line is the next message; five
// numbers separated by blanks, commas or line ends); the faults get a message that names
// the file, because these programs have no error handler and end on them.
#include "help/settings_files.h"

#include <cmath>

#include "platform/basic_error.h"

namespace help {
namespace {

constexpr int kChannel = 1;

struct ChannelGuard {
  platform::Files& files;
  ~ChannelGuard() {
    if (files.is_open(kChannel)) files.close(kChannel);
  }
};

void open_or_explain(platform::Files& files, const char* name) {
  try {
    files.open_data(kChannel, name);
  } catch (const platform::BasicError& e) {
    throw platform::BasicError(e.code(), std::string("manca il file ") + name);
  }
}

}  // namespace

std::vector<std::string> read_messages(platform::Files& files) {
  open_or_explain(files, "davo.msg");
  ChannelGuard guard{files};
  std::vector<std::string> messages;
  while (!files.eof(kChannel)) {
    std::string line = files.line_input(kChannel);
    if (!line.empty() && line[0] == ';') continue;
    if (int(messages.size()) == kMessageCount)
      throw platform::BasicError(platform::err::kSubscriptOutOfRange,
                                 "davo.msg ha piu' di 51 messaggi");
    messages.push_back(std::move(line));
  }
  messages.resize(kMessageCount);
  return messages;
}

std::array<int, kColourCount> read_colours(platform::Files& files) {
  open_or_explain(files, "davo.ini");
  ChannelGuard guard{files};
  std::array<int, kColourCount> colours{};
  for (int& c : colours) {
    double v;
    try {
      v = files.input_number(kChannel);
    } catch (const platform::BasicError& e) {
      throw platform::BasicError(e.code(), "davo.ini non contiene cinque colori");
    }
    // The colours are 16-bit integers: a value that does not fit is BASIC's overflow.
    if (!std::isfinite(v) || v < -32768.5 || v >= 32767.5)
      throw platform::BasicError(6, "davo.ini contiene un colore fuori misura");
    c = int(std::lround(v));
  }
  return colours;
}

}  // namespace help
