// Expansion and deletion on the text. A construct is measured by a depth count over the
// lines that follow its opening line; a line counts as an opening or closing line only by
// how it begins after its indentation (comment lines never count), which is how templates
// write them.
#include "loe/expansion.h"

#include <string_view>

namespace loe {
namespace {

bool starts(std::string_view v, std::string_view w) { return v.substr(0, w.size()) == w; }

// The line (after its indentation) begins with the keyword w as a word of its own: a
// keyword that carries its blank is enough; otherwise the line ends there or a blank follows,
// so that "REPEATS=1" or "ENDX=1" are plain statements.
bool starts_word(std::string_view v, std::string_view w) {
  if (!starts(v, w)) return false;
  return w.back() == ' ' || v.size() == w.size() || v[w.size()] == ' ';
}

struct ConstructKind {
  const char* opening;
  const char* closing;
};

// The kind of construct a first line opens, in the order of the deletion rules.
const ConstructKind* construct_of(std::string_view v) {
  static const ConstructKind kinds[] = {{"FUNCTION ", "END FUNCTION"},
                                        {"PROCEDURE ", "END PROCEDURE"},
                                        {"EXCEPTION", "END EXCEPTION"},
                                        {"IF ", "END IF"},
                                        {"WHILE ", "END WHILE"},
                                        {"REPEAT", "UNTIL "},
                                        {"FOR ", "END FOR"},
                                        {"CASE ", "END CASE"}};
  for (const auto& k : kinds)
    if (starts_word(v, k.opening)) return &k;
  return nullptr;
}

// Lines that close or continue an enclosing structure: nothing of them may go.
bool refused_first_line(std::string_view v) {
  for (std::string_view w : {"BEGIN", "END", "ELSE", "OTHERWISE", "UNTIL ", "THEN"})
    if (starts_word(v, w)) return true;
  // A case label ("lista->", "END ->") ends with its arrow.
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v.size() >= 2 && v.substr(v.size() - 2) == "->";
}
}  // namespace

bool declaration_allowed(const Program& prog, int line, int pos) {
  return pos <= 3 ? line < prog.boundary : line >= prog.boundary - 1;
}

int placeholder_indent(const std::string& line) {
  size_t at = line.find('{');
  return at == std::string::npos ? 0 : int(at);
}

void insert_template(Program& prog, int line, const Template& t, int indent) {
  std::vector<std::string> lines;
  lines.reserve(t.lines.size());
  for (const auto& l : t.lines) lines.push_back(std::string(size_t(indent), ' ') + l);
  insert_lines(prog, line, lines);
  if (t.moves_boundary) prog.boundary += int(lines.size());
}

void insert_comment(Program& prog, int line, const std::string& text) {
  insert_lines(prog, line, {"!" + text});
  if (prog.boundary >= line + 1) ++prog.boundary;
}

Deletion measure_deletion(const Program& prog, int line, int col) {
  Deletion d;
  const std::string& here = prog.line(line);
  if (!find_block_placeholder(here, col)) return d;
  d.first = line + 1;
  d.status = Deletion::kRefused;
  if (d.first > prog.count()) return d;
  const std::string& first = prog.line(d.first);
  const std::string_view v = after_indent(first);
  int body = 1;  // the construct's lines without the trailing placeholder
  if (holds_block_placeholder(first)) {
    // A second copy of the same placeholder may go; another placeholder belongs elsewhere.
    if (first != here) return d;
    d.count = 1;
    d.status = Deletion::kOk;
    return d;
  }
  if (is_comment(first)) {
    body = 1;
  } else if (starts(v, "EXIT ")) {
    body = 1;
  } else if (starts(v, "PROCEDURE ") && after_indent(prog.line(d.first + 1)) == "FORWARD") {
    body = 2;
  } else if (const ConstructKind* k = construct_of(v)) {
    int depth = 1, end = 0;
    for (int i = d.first + 1; i <= prog.count() && end == 0; ++i) {
      const std::string& l = prog.line(i);
      if (is_comment(l)) continue;
      std::string_view w = after_indent(l);
      if (starts(w, k->closing)) {
        if (--depth == 0) end = i;
      } else if (starts_word(w, k->opening)) {
        ++depth;
      }
    }
    if (end == 0) {
      d.status = Deletion::kNotClosed;
      return d;
    }
    body = end - d.first + 1;
  } else if (starts(v, "SEEK(")) {
    std::string_view next = after_indent(prog.line(d.first + 1));
    body = starts(next, "INPUT(") || starts(next, "PRINT(") ? 2 : 1;
  } else if (refused_first_line(v)) {
    return d;
  }
  d.count = body;
  // The copy of the placeholder that the template left below its construct.
  if (d.first + body <= prog.count() && prog.line(d.first + body) == here) ++d.count;
  d.status = Deletion::kOk;
  return d;
}

}  // namespace loe
