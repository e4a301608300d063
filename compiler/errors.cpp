// Compile error reports (the statement, a caret under the faulty column, the message) and
// the fatal path's exception. The report layout is what users and their editors read, so
// it follows the BASIC PRINT forms exactly: " 12 " before the statement, caret aligned.
#include "compiler/errors.h"

#include <algorithm>

#include "compiler/compile_host.h"
#include "compiler/origins.h"

namespace compiler {

namespace {
constexpr int kErrorMessageOffset = 7;  // compile error e shows message e + 7
constexpr int kLayoutError = 2;

// The error column counts in the statement as the walk read it, which need not be one
// slice of one line: the character map says where that character stands.
void locate_report(CompilerState& s, const std::string& text) {
  if (s.origins.empty() || s.host == nullptr) return;
  int k = std::clamp(s.i, 0, static_cast<int>(s.origins.size()) - 1);
  const CompilerState::Origin o = character_origin(s, k, s.error_column);
  std::string file = o.file >= 0 && o.file < static_cast<int>(s.origin_files.size())
                         ? s.origin_files[o.file]
                         : s.source_name;
  std::string shown = text;
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  s.host->located(file, o.line, o.column, shown);
}
}  // namespace

const std::string& message(const CompilerState& s, int k) {
  static const std::string empty;
  return k >= 0 && k < kMessages ? s.messages[k] : empty;
}

std::string str_number(long long n) { return (n >= 0 ? " " : "") + std::to_string(n); }

void report_error(CompilerState& s, int e) {
  ++s.error_count;
  if (s.faulty_statements.empty() || s.faulty_statements.back() != s.i)
    s.faulty_statements.push_back(s.i);
  if (e == kLayoutError) s.walk_stopped = true;
  bool shown = s.reports_this_statement < kReportsPerStatement &&
               s.reports_printed < kReportsPerCompile;
  ++s.reports_this_statement;
  if (shown && s.host != nullptr) {
    ++s.reports_printed;
    std::string number = std::to_string(s.i);
    int column = std::max(s.error_column, 1);
    const std::string text = message(s, e + kErrorMessageOffset) + s.error_detail;
    const std::vector<std::string> lines = {" " + number + " " + s.reported,
                                            std::string(number.size() + 1 + column, ' ') + "^",
                                            text};
    s.host->report_block_begins(lines);
    for (const std::string& line : lines) s.host->report_line(line);
    locate_report(s, text);
  }
  s.error_column = 1;
  s.error_detail.clear();
}

void report_error(CompilerState& s, int e, int column, const std::string& detail) {
  s.error_column = column;
  s.error_detail = detail;
  report_error(s, e);
}

void fatal_runtime(int basic_error_number) { throw FatalCompileError(basic_error_number); }

}  // namespace compiler
