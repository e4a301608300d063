// How the compiler's per-statement work grows with the program: loading through the
// splitter and the statement checks with the token classification, for 2500 statements
// (the limit of the source array) and for ten times as many. A whole compile stops at
// 2500 statements, so the larger case runs the same stages over the statements in slices
// of one source array each. Goal: ten times the statements cost at most eleven times.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compiler/compiler_state.h"
#include "compiler/lexical.h"
#include "compiler/splitter.h"
#include "compiler/tables.h"
#include "platform/files.h"

namespace {

std::vector<std::string> program_lines(int statements) {
  const char* body[] = {"FOR I=1 TO 10", "V[I]=I*2+1", "IF V[I]>5 THEN", "PRINT(\"BIG\";V[I])",
                        "ELSE", "X=ABS(V[I]-$FF)+TRUE", "END IF", "END FOR"};
  std::vector<std::string> lines;
  int n = 0;
  while (n < statements) {
    for (const char* l : body) {
      lines.emplace_back(l);
      n += std::string(l).find(" THEN") != std::string::npos ? 2 : 1;
    }
  }
  return lines;
}

void load_and_check(benchmark::State& state) {
  const int statements = static_cast<int>(state.range(0));
  const std::vector<std::string> lines = program_lines(statements);
  auto base = std::make_unique<compiler::CompilerState>();
  {
    std::filesystem::path data = std::filesystem::path(DAVO_SOURCE_DIR) / "data";
    platform::Files files(data, data);
    compiler::load_tables(base->language, files);
  }
  base->arrays[1].name = "V[";
  base->array_count = 1;
  for (auto _ : state) {
    std::vector<std::string> loaded(1);
    loaded.reserve(lines.size() + 1);
    for (const std::string& l : lines) compiler::split_line(loaded, l, compiler::SplitMode::Compile);
    compiler::CompilerState& s = *base;
    int errors = 0;
    for (size_t k = 1; k < loaded.size(); ++k) {
      // One source array's worth at a time: the slot index cycles through 1..2500.
      s.i = static_cast<int>((k - 1) % compiler::kMaxStatements) + 1;
      s.src[s.i] = loaded[k];
      compiler::statement_checks(s);
      compiler::classify_tokens(s);
      errors += compiler::check_references(s) ? 0 : 1;
    }
    benchmark::DoNotOptimize(errors);
  }
  state.SetItemsProcessed(state.iterations() * statements);
}

}  // namespace

BENCHMARK(load_and_check)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
