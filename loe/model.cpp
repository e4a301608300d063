// The edited program and its skeletons. Line counts are checked before anything changes,
// so that a refused insertion leaves the program exactly as it was.
#include "loe/model.h"

#include <algorithm>

#include "platform/basic_error.h"

namespace loe {

const std::string& Program::line(int i) const {
  // A static string lets the function return a reference that stays valid after the call, even for
  // an index outside the program.
  static const std::string kNone;
  return i >= 1 && i <= count() ? lines[size_t(i - 1)] : kNone;
}

bool Program::is_main() const { return line(1).compare(0, 8, "PROGRAM ") == 0; }

int boundary_of(const std::vector<std::string>& lines) {
  // Both tests start at column 1 and "BEGIN" must be the whole line, so an indented heading or
  // "BEGIN " with a trailing blank is passed over.
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, 10, "PROCEDURE ") == 0 || lines[i] == "BEGIN") return int(i + 1);
  return 0;
}

Program program_from_lines(std::vector<std::string> lines) {
  if (lines.size() > size_t(kMaxLines))
    throw platform::BasicError(platform::err::kSubscriptOutOfRange);
  Program p;
  // The boundary has to be read before the move on the next line empties `lines`.
  p.boundary = boundary_of(lines);
  p.lines = std::move(lines);
  return p;
}

Program new_main_program() {
  return {{"PROGRAM nome", kDeclaration, "BEGIN", std::string("  ") + kStatement, "END PROGRAM"},
          3};
}

// Boundary 2 lies one past the only line, so that line counts as a declaration; boundary_of would
// give 0 for the same text.
Program new_library() { return {{std::string("  ") + kDeclaration}, 2}; }

bool is_comment(const std::string& line) { return !line.empty() && line[0] == '!'; }

Found find_block_placeholder(const std::string& line, int col) {
  if (is_comment(line)) return {};
  // A column below 1 searches from the start; one past the end of the line finds nothing.
  const size_t from = size_t(std::max(col, 1) - 1);
  for (const char* p : kBlockPlaceholders) {
    size_t at = line.find(p, from);
    if (at != std::string::npos) return {at, p};
  }
  return {};
}

bool holds_block_placeholder(const std::string& line) {
  return bool(find_block_placeholder(line, 1));
}

void insert_lines(Program& prog, int after, const std::vector<std::string>& lines) {
  if (prog.count() + int(lines.size()) > kMaxLines)
    throw platform::BasicError(platform::err::kSubscriptOutOfRange);
  after = std::clamp(after, 0, prog.count());
  prog.lines.insert(prog.lines.begin() + after, lines.begin(), lines.end());
}

void delete_lines(Program& prog, int first, int count) {
  first = std::max(first, 1);
  const int last = std::min(first + count - 1, prog.count());
  if (last < first) return;
  const int above = std::max(0, std::min(last, prog.boundary - 1) - first + 1);
  prog.lines.erase(prog.lines.begin() + (first - 1), prog.lines.begin() + last);
  prog.boundary -= above;
}

std::string_view after_indent(const std::string& line) {
  std::string_view v(line);
  size_t i = v.find_first_not_of(' ');
  // The view points into `line`, so it must not outlive that string; a line of blanks gives an
  // empty view.
  return i == std::string_view::npos ? std::string_view() : v.substr(i);
}

}  // namespace loe
