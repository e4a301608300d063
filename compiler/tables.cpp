// Reading key.dat, tavcomp.dat and davo.msg through the file layer, as BASIC's LINE INPUT
// and INPUT # read them: whole lines for the keywords and messages, numbers separated by
// commas, blanks or line ends for the pair table (of which only the low 8 bits count).
#include "compiler/tables.h"

#include <cmath>

#include "compiler/lexical.h"

namespace compiler {

namespace {
constexpr int kTableChannel = 20;  // out of the way of the include channels
}

void load_tables(CompilerState& s, platform::Files& files) {
  files.open_data(kTableChannel, "key.dat");
  for (int k = 1; k <= kKeywords; ++k) s.keywords[k] = files.line_input(kTableChannel);
  files.close(kTableChannel);
  index_keywords(s);

  files.open_data(kTableChannel, "tavcomp.dat");
  for (int r = 1; r <= kPairRows; ++r) {
    for (int c = 1; c <= kPairCols; ++c) {
      double v = files.input_number(kTableChannel);
      // Rounded as BASIC stores a number into an integer; absurd values count as 0.
      long long n = std::isfinite(v) && std::fabs(v) < 1e15 ? std::llround(v) : 0;
      s.pairs[r][c] = static_cast<uint8_t>(n & 0xFF);
    }
  }
  files.close(kTableChannel);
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
