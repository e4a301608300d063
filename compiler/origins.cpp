// The origin tables are built as the loader splits each line, so that they follow the
// statement table exactly: one entry for each entry of it (entry 0 included). The splitter
// only ever adds to the last statement, so the runs of all statements lie in one array in
// statement order; a statement whose words are one blank apart on one line is one run.
#include "compiler/origins.h"

#include <algorithm>

namespace compiler {

namespace {
using Origin = CompilerState::Origin;
using OriginRun = CompilerState::OriginRun;
constexpr int kPrintLength = 5;  // "PRINT", read for a "?"

void start_tables(CompilerState& s) {
  if (!s.origins.empty()) return;
  // Room for a full source array at once: the tables grow with every line loaded.
  s.origins.reserve(kMaxStatements + 2);
  s.origin_run_first.reserve(kMaxStatements + 2);
  s.origin_runs.reserve(2 * kMaxStatements);
  s.origins.assign(1, Origin{});  // entry 0: text joined before any statement
  s.origin_run_first.assign(1, 0);
  s.origin_runs.clear();
}

// Adds `count` characters from `from` on to the last statement, in its last run when they
// go on from it.
void add_run(CompilerState& s, Origin from, int count) {
  std::vector<OriginRun>& runs = s.origin_runs;
  if (runs.size() > s.origin_run_first.back()) {
    OriginRun& last = runs.back();
    if (!last.same_column && last.from.file == from.file && last.from.line == from.line &&
        last.from.column + last.count == from.column) {
      last.count += count;
      return;
    }
  }
  runs.push_back({from, count, false});
}
}  // namespace

void note_line_origins(CompilerState& s, const std::vector<std::string>& statements,
                       size_t last, size_t last_length, const std::vector<ColumnRun>& columns,
                       int file, int line) {
  start_tables(s);
  size_t run = 0;
  int used = 0;  // characters of columns[run] already given out
  auto take = [&](size_t count) {
    while (count > 0 && run < columns.size()) {
      const int n = std::min(columns[run].count - used, static_cast<int>(count));
      add_run(s, {file, line, columns[run].column + used}, n);
      used += n;
      count -= static_cast<size_t>(n);
      if (used == columns[run].count) ++run, used = 0;
    }
  };
  if (statements[last].size() > last_length) take(statements[last].size() - last_length);
  for (size_t k = last + 1; k < statements.size(); ++k) {
    s.origins.push_back({file, line, run < columns.size() ? columns[run].column + used : 1});
    s.origin_run_first.push_back(s.origin_runs.size());
    take(statements[k].size());
  }
}

void finish_origins(CompilerState& s, const std::vector<std::string>& statements, int file,
                    int line) {
  start_tables(s);
  std::vector<size_t>& first = s.origin_run_first;
  size_t extra = 0;
  for (size_t k = 1; k < statements.size() && k < first.size(); ++k)
    if (statements[k].starts_with('?')) ++extra;
  if (extra != 0) {
    // Each "?" stands for the whole of its PRINT: its first run is cut in two, the "?"
    // and what follows it; the array is copied once.
    const std::vector<OriginRun> old = std::move(s.origin_runs);
    std::vector<OriginRun>& runs = s.origin_runs;
    runs.clear();
    runs.reserve(old.size() + extra);
    for (size_t k = 0; k < first.size(); ++k) {
      const size_t begin = first[k], end = k + 1 < first.size() ? first[k + 1] : old.size();
      first[k] = runs.size();
      size_t r = begin;
      if (k >= 1 && k < statements.size() && statements[k].starts_with('?') && r < end) {
        const OriginRun& q = old[r++];
        runs.push_back({q.from, kPrintLength, true});
        if (q.count > 1)
          runs.push_back({{q.from.file, q.from.line, q.from.column + 1}, q.count - 1, false});
      }
      runs.insert(runs.end(), old.begin() + static_cast<std::ptrdiff_t>(r),
                  old.begin() + static_cast<std::ptrdiff_t>(end));
    }
  }
  s.origins.push_back({file, std::max(line, 1), 1});
  first.push_back(s.origin_runs.size());
}

Origin character_origin(const CompilerState& s, int k, int column) {
  if (k < 0 || k >= static_cast<int>(s.origins.size())) return {};
  column = std::max(column, 1);
  const size_t index = static_cast<size_t>(k);
  const std::vector<size_t>& first = s.origin_run_first;
  size_t begin = 0, end = 0;  // no characters kept (a state filled by hand)
  if (index < first.size()) {
    begin = first[index];
    end = index + 1 < first.size() ? first[index + 1] : s.origin_runs.size();
  }
  if (end <= begin) {
    Origin o = s.origins[index];
    o.column += column - 1;
    return o;
  }
  int offset = column - 1;  // into the run being looked at
  for (size_t r = begin; r < end; ++r) {
    const OriginRun& run = s.origin_runs[r];
    if (offset < run.count) {
      Origin o = run.from;
      if (!run.same_column) o.column += offset;
      return o;
    }
    offset -= run.count;
  }
  const OriginRun& last = s.origin_runs[end - 1];
  Origin o = last.from;
  o.column += (last.same_column ? 0 : last.count - 1) + offset + 1;
  return o;
}

}  // namespace compiler
