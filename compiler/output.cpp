// Output assembly. The emit filter attributes each statement to the procedure whose body
// really contains it (from its PROCEDURE statement to the END PROCEDURE that closes it),
// not to the last procedure in number order: a FORWARD procedure defined late and an
// EXCEPTION block after a procedure are thereby never cut away while something can jump
// into them.
#include "compiler/output.h"

#include "compiler/compile_host.h"
#include "compiler/errors.h"
#include "compiler/lexical.h"
#include "platform/text.h"

namespace compiler {

namespace {
constexpr int kSummaryTitle = 23, kSummaryErrors = 24, kSummaryClean = 25;
constexpr int kErrorCountPosition = 18;
const char kForwardCall[] = "GOSUB 32767";

void report(CompilerState& s, const std::string& line) {
  if (s.host != nullptr) s.host->report_line(line);
}

// The interpreter refuses to load a longer line ("Line buffer overflow") and drops the rest
// of the program with it, so such a line is a compile error on its statement.
constexpr size_t kMaxBasicLine = 255;
constexpr int kLongLineError = 9;  // "... troppi elementi"

void report_long_lines(CompilerState& s) {
  const std::vector<bool> written = emit_filter(s);
  // A refused statement keeps (part of) its DAVO text: its own report says what is wrong.
  std::vector<bool> faulty(s.n + 2, false);
  for (int k : s.faulty_statements)
    if (k >= 0 && k <= s.n + 1) faulty[k] = true;
  for (int k = 1; k <= s.n; ++k) {
    if (!written[k] || faulty[k]) continue;
    const size_t length = std::to_string(k).size() + s.src[k].size();
    if (length <= kMaxBasicLine) continue;
    s.i = k;
    s.reported = k < static_cast<int>(s.loaded.size()) ? s.loaded[k] : s.src[k];
    s.reports_this_statement = 0;
    report_error(s, kLongLineError, 1,
                 " : riga BASIC di" + str_number(static_cast<long long>(length)) +
                     " caratteri (massimo" + str_number(kMaxBasicLine) + ")");
  }
}
}  // namespace

void end_fixups_and_summary(CompilerState& s) {
  const int walk_i = s.i;
  for (int c = 1; c <= s.call_site_count && c <= kMaxCallSites; ++c) {
    const CallSite& site = s.call_sites[c];
    if (site.statement < 1 || site.statement > s.n || site.procedure < 1 ||
        site.procedure > s.proc_count)
      continue;
    const Procedure& p = s.procs[site.procedure];
    s.i = site.statement;
    if (p.start == kForwardMark) {
      // Declared FORWARD and never defined: the call would jump to a line that is not there.
      std::string name = p.name;
      if (!name.empty() && name.back() == '(') name.pop_back();
      s.reported = site.statement < static_cast<int>(s.loaded.size()) ? s.loaded[site.statement]
                                                                       : s.src[site.statement];
      s.reports_this_statement = 0;
      report_error(s, 14, 1, " : " + name);
      continue;
    }
    replace_all(s, kForwardCall, "GOSUB" + str_number(p.start + 1));
  }
  report_long_lines(s);
  s.i = walk_i;
  // Without room for the run-time error line the program cannot be written: the fatal
  // path, before a summary could announce a program that never comes.
  if (s.error_count == 0 && s.n + 1 > kMaxStatements) fatal_runtime(9);
  // A clean compile's summary says that the program is written: it waits for the file.
  if (s.error_count != 0) {
    if (s.host != nullptr) s.host->summary_begins();
    report(s, "");
    report(s, message(s, kSummaryTitle));
    report(s, "");
    report(s, platform::replace_char(message(s, kSummaryErrors), kErrorCountPosition,
                                str_number(s.error_count)));
  }
}

void clean_summary(CompilerState& s) {
  if (s.host != nullptr) s.host->summary_begins();
  report(s, "");
  report(s, message(s, kSummaryTitle));
  report(s, "");
  report(s, message(s, kSummaryClean));
}

std::vector<bool> emit_filter(const CompilerState& s) {
  std::vector<bool> written(s.n + 2, true);
  const int main_begin = s.main_begin > 0 ? s.main_begin : s.n + 1;
  for (int p = 1; p <= s.proc_count; ++p) {
    const Procedure& proc = s.procs[p];
    if (proc.called || proc.start < 1 || proc.start >= main_begin) continue;
    for (int k = proc.start; k < main_begin; ++k) {
      written[k] = false;
      const std::string& t = k < static_cast<int>(s.loaded.size()) ? s.loaded[k] : s.src[k];
      if (k > proc.start && (t == "END PROCEDURE" || t == "END EXCEPTION")) break;
    }
  }
  return written;
}

std::string output_name(const std::string& source_name) {
  std::string base = source_name.size() >= 2 ? source_name.substr(0, source_name.size() - 2)
                                             : std::string();
  return base + ".BAS";
}

std::string assemble_program(CompilerState& s) {
  if (s.n + 1 > kMaxStatements) fatal_runtime(9);
  s.src[0] = kHeaderLine + str_number(s.n + 1);
  s.src[s.n + 1] = kRuntimeErrorLine + str_number(s.n);
  const std::vector<bool> written = emit_filter(s);
  std::string text;
  size_t size = 0;
  for (int k = 0; k <= s.n + 1; ++k) size += s.src[k].size() + 8;
  text.reserve(size);
  for (int k = 0; k <= s.n + 1; ++k) {
    if (!written[k]) continue;
    text += std::to_string(k);
    text += s.src[k];
    text += "\r\n";
  }
  return text;
}

std::string write_program(CompilerState& s, platform::Files& files, const std::string& name) {
  std::string text = assemble_program(s);
  files.write_all(name, text, platform::Encoding::Cp437);
  return text;
}

}  // namespace compiler
