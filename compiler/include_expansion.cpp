// Include expansion. Each nesting level reads its whole file before its lines are copied
// (nine files deep at most); the directive must start in the first column and names the
// file between double quotes. At depth 8 the directive line is copied unchanged, and the walk later
// rejects it as an unrecognised directive. The expanded lines are written to the
// temporary file and handed to the loader as they are (the same lines it would read back).
#include "compiler/include_expansion.h"

namespace compiler {

namespace {

constexpr int kTempChannel = 10;
constexpr int kDeepest = kMaxIncludes - 1;
const char kIncludePrefix[] = "!$INCLUDE=";
constexpr size_t kIncludePrefixLength = 10;

struct Expansion {
  CompilerState& s;
  platform::Files& files;
  const LineSink& sink;
  std::vector<std::string>* names;
  std::string text;  // the temporary file's contents

  void read_file(int depth) {
    const std::string& name = s.includes[depth];
    // The whole file at once (the file layer decodes it the same way as for line reads);
    // its lines end with CR LF, LF or CR, as LINE INPUT takes them.
    std::string data;
    try {
      data = files.read_all(name);
    } catch (const platform::BasicError& e) {
      throw OpenFailure(e.code(), name);
    }
    // A file without a single line: the first read is past its end.
    if (data.empty()) throw platform::BasicError(platform::err::kInputPastEnd);
    int file_index = 0;
    if (names != nullptr) {
      file_index = static_cast<int>(names->size());
      names->push_back(name);
    }
    int line_number = 0;
    for (const std::string& line : physical_lines(data)) {
      ++line_number;
      if (depth < kDeepest && line.compare(0, kIncludePrefixLength, kIncludePrefix) == 0) {
        // !$INCLUDE="name": the text from the 12th character to the one before the last.
        s.includes[depth + 1] = line.size() >= 12 ? line.substr(11, line.size() - 12) : "";
        s.include_depth = depth + 1;
        read_file(depth + 1);
        s.include_depth = depth;
      } else {
        text += line;
        text += "\r\n";
        sink(line, {file_index, line_number});
      }
    }
  }
};

}  // namespace

std::vector<std::string> physical_lines(const std::string& data) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = pos;
    while (end < data.size() && data[end] != '\r' && data[end] != '\n') ++end;
    lines.push_back(data.substr(pos, end - pos));
    pos = end;
    if (pos < data.size() && data[pos] == '\r') {
      ++pos;
      if (pos < data.size() && data[pos] == '\n') ++pos;
    } else if (pos < data.size() && data[pos] == '\n') {
      ++pos;
    }
  }
  return lines;
}

void expand_includes(CompilerState& s, platform::Files& files, const std::string& temp_name,
                     const LineSink& sink, std::vector<std::string>* file_names) {
  s.include_depth = 0;
  s.includes[0] = s.source_name;
  // Opened (created empty) as the copy begins, written at once when it is complete: one
  // system call instead of one a line, and no truncation of a file just written.
  files.open(kTempChannel, temp_name, platform::OpenMode::Output);
  Expansion expansion{s, files, sink, file_names, {}};
  expansion.read_file(0);
  files.print(kTempChannel, expansion.text);
  files.close(kTempChannel);
}

}  // namespace compiler
