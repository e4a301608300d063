// The template editor on a program of 4000 lines (headless): a cursor key, a template
// insertion (with the menu answered and the construct deleted again with F2) and the F5
// preparation of the source written to disk. The goals: a key on the screen in under 5 ms,
// F5 in under 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "common/environment.h"
#include "loe/editor.h"
#include "loe/loe.h"
#include "loe/output.h"
#include "loe/screen.h"
#include "platform/headless.h"

namespace {
namespace fs = std::filesystem;
using platform::key::ext;

struct Machine {
  Machine()
      : dir(fs::temp_directory_path() /
            ("davo-loe-bench-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(dir);
    h = std::make_unique<platform::HeadlessPlatform>(dir, fs::path(DAVO_SOURCE_DIR) / "data");
    st.env = common::environment_setup(h->p);
    st.names = loe::read_menu_names(*h->p.files);
    loe::load_pair_table(*h->p.files, st.table);
    // A program as the editor builds it (loops with filled phrases), 3993 lines: with the
    // 7 lines of the IF template it reaches the limit of 4000.
    std::vector<std::string> lines = {"PROGRAM BENCH", "{dichiarazione}", "BEGIN",
                                      "  {istruzione}"};
    while (lines.size() + 5 <= 3992) {
      lines.push_back("  FOR I=1 TO 10 STEP espressione");
      lines.push_back("    PRINT(I;\"RIGA\";I*2)");
      lines.push_back("    {istruzione}");
      lines.push_back("  END FOR");
      lines.push_back("  {istruzione}");
    }
    while (lines.size() < 3992) lines.push_back("  CLEAR");
    lines.push_back("END PROGRAM");
    st.prog = loe::program_from_lines(lines);
    st.file = "bench.loe";
    st.device = "SCRN:";
    loe::build_screen(h->p, st);
    editor = std::make_unique<loe::Editor>(h->p, st);
  }
  ~Machine() {
    editor.reset();
    h.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::unique_ptr<platform::HeadlessPlatform> h;
  loe::EditorState st;
  std::unique_ptr<loe::Editor> editor;
};

void BM_CursorKey(benchmark::State& state) {
  Machine m;
  m.editor->handle_key(ext(platform::key::kEnd));
  bool down = false;
  for (auto _ : state) {
    // PgUp and PgDn redraw the whole window, the heaviest of the cursor keys.
    m.editor->before_key();
    m.editor->handle_key(ext(down ? platform::key::kPgDn : platform::key::kPgUp));
    m.h->p.present();
    down = !down;
  }
}
BENCHMARK(BM_CursorKey)->Unit(benchmark::kMicrosecond);

void BM_TemplateInsertion(benchmark::State& state) {
  Machine m;
  m.editor->handle_key(ext(platform::key::kDown));
  m.editor->handle_key(ext(platform::key::kDown));
  m.editor->handle_key(ext(platform::key::kDown));  // line 4, "  {istruzione}"
  for (auto _ : state) {
    m.h->console.push_key("\r");  // the menu: IF (7 lines)
    m.editor->before_key();
    m.editor->handle_key(ext(platform::key::kF1));
    m.h->p.present();
    state.PauseTiming();
    if (m.st.prog.line(m.st.line) != "  IF condizione")
      state.SkipWithError(m.st.prog.line(m.st.line).c_str());
    m.editor->handle_key(ext(platform::key::kUp));
    m.editor->handle_key(ext(platform::key::kF1 + 1));  // F2: the IF goes again
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TemplateInsertion)->Unit(benchmark::kMicrosecond);

void BM_PrepareSource(benchmark::State& state) {
  Machine m;
  for (auto _ : state) {
    const loe::PreparedSource src = loe::prepare_source(m.st.prog);
    loe::replace_file(*m.h->p.files, "bench.r", src.text);
    benchmark::DoNotOptimize(src.left_out);
  }
}
BENCHMARK(BM_PrepareSource)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
