// Everything the compiler knows during one compile: the source array rewritten in place
// into BASIC, the language's tables (key.dat, tavcomp.dat), the symbol tables, the
// structure stacks and the error state. One fresh CompilerState per compile; every table
// has a fixed bound, and an overflow without its own error check ends the compile through
// the fatal path (FatalCompileError with number 9).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/language.h"

namespace compiler {

class CompileHost;  // compile_host.h: where reports, screen notices and Esc polls go
constexpr int kMessages = 51;

constexpr int kMaxStatements = 2500;
constexpr int kMaxProcedures = 50;
constexpr int kMaxParams = 10;
constexpr int kMaxFunctions = 25;
constexpr int kMaxArrays = 50;
constexpr int kMaxConstants = 50;
constexpr int kMaxFieldFiles = 17;    // entries 0..16
constexpr int kMaxFieldVars = 32;     // positions 1..32
constexpr int kMaxRefs = 20;
constexpr int kMaxParts = 21;         // parts 0..20
constexpr int kMaxBlocks = 50;
constexpr int kMaxFor = 8;
constexpr int kMaxListDepth = 3;
constexpr int kMaxWhile = 8, kMaxRepeat = 8, kMaxIf = 8;
constexpr int kMaxCase = 5, kMaxCaseLabels = 15;
constexpr int kMaxExits = 31;         // entries 0..30
constexpr int kMaxCallSites = 100;
constexpr int kMaxIncludes = 9;       // entries 0..8
constexpr int kForwardMark = 32766;

// Block codes of the block stack.
enum BlockCode { kBlockWhile = 1, kBlockRepeat = 2, kBlockIf = 3, kBlockCase = 4, kBlockFor = 5 };

struct Procedure {
  std::string name;   // with "(" when the header has a parameter list
  int start = 0;      // index of its PROCEDURE statement, or kForwardMark
  // params[1]: input parameters, params[0]: output parameters; 10 entries each.
  std::array<std::array<std::string, kMaxParams>, 2> params{};
  std::array<int, 2> param_count{};
  bool called = false;
};

struct ArrayEntry {
  std::string name;   // with "["
  int dims = 0;
  std::vector<std::string> bounds;  // as written in the declaration
};

struct Constant {
  std::string name, value;
};

struct FieldEntry {
  std::string file;                                  // position 0: the file number text
  std::array<std::string, kMaxFieldVars + 1> vars{};  // positions 1..32
  int count = 0;
};

struct ForEntry {
  std::array<std::string, 6> f{};  // 0 target, 1 variable, 2 start, 3 limit, 4 step, 5 form
  std::string list_array;          // a value list's own array, such as ZT.7 (for_loops.cpp)
};

struct IfLevel {
  int patch = 0;
  bool then_seen = false, else_seen = false;
};

struct CaseLevel {
  int label_count = 0;
  int open_label = 0;  // index of the last label statement whose jump is still open
  std::string selector;
  bool label_open = false;
  bool otherwise = false;
  std::array<int, kMaxCaseLabels + 1> end_jumps{};  // completed at END CASE
  int end_jump_count = 0;
};

struct ExitEntry {
  int loop_id = 0;    // 10 x block code + depth of that kind of loop
  int statement = 0;  // index of the EXIT statement
};

struct CallSite {
  int statement = 0;
  int procedure = 0;
};

// The token list of the current statement (TokenList, language.h) is a part of the state
// itself, so that the translators read s.tokens and s.token_count directly.
struct CompilerState : TokenList {
  // 1. Source array: entries 0..2500, statements 1..n.
  std::vector<std::string> src = std::vector<std::string>(kMaxStatements + 1);
  int n = 0;
  int i = 0;  // the statement being translated

  // 2, 3. The keywords and the character-pair table, loaded for this compile or copied
  // from the ones its caller loaded.
  Language language;

  // 4-8. Symbol tables (1-based where the tables are).
  std::array<Procedure, kMaxProcedures + 1> procs{};
  int proc_count = 0;
  std::array<std::string, kMaxFunctions + 1> funcs{};
  int func_count = 0;
  std::array<ArrayEntry, kMaxArrays + 1> arrays{};
  int array_count = 0;
  std::array<Constant, kMaxConstants + 1> consts{};
  int const_count = 0;
  std::array<FieldEntry, kMaxFieldFiles> fields{};
  int field_last = -1;

  // 9. Per-statement work areas (besides the token list).
  std::vector<std::string> array_refs;     // at most 20
  std::vector<std::string> function_refs;  // at most 20, distinct
  std::array<std::string, kMaxParts> parts{};
  int last_part = -1;
  int last_input_part = -1;
  int keyword = 0;

  // 10. Structure stacks.
  std::array<int, kMaxBlocks> blocks{};
  int block_depth = 0;
  std::array<ForEntry, kMaxFor + 1> fors{};
  int for_depth = 0;
  int list_depth = 0;
  std::array<int, kMaxWhile + 1> whiles{};
  int while_depth = 0;
  std::array<int, kMaxRepeat + 1> repeats{};
  int repeat_depth = 0;
  std::array<IfLevel, kMaxIf + 1> ifs{};
  int if_depth = 0;
  std::array<CaseLevel, kMaxCase + 1> cases{};
  int case_depth = 0;
  std::array<ExitEntry, kMaxExits> exits{};
  int exit_count = 0;
  std::array<CallSite, kMaxCallSites + 1> call_sites{};
  int call_site_count = 0;
  std::array<std::string, kMaxIncludes> includes{};
  int include_depth = 0;

  // 11. Layout state.
  bool main_body = false;
  bool procedure_part = false;
  int jump_over = 0;
  bool main_begin_seen = false;
  int main_begin = 0;
  bool block_open = false;
  std::string main_begin_text = ":";
  bool key_wait = false;

  // 12. Error state.
  int error_number = 0;
  int error_column = 1;
  std::string error_detail;
  int error_count = 0;
  // The statements that got a compile error: their text is no BASIC to measure.
  std::vector<int> faulty_statements;
  std::string reported;  // the statement printed on the first report line

  // 13. Names.
  std::string source_name;    // ending ".r" while compiling
  std::string output_device;  // "SCRN:", "LPT1:", "LPT2:", "OUT.PRN" (or a test's sink)

  // The message table (davo.msg, messages 0..50) and the host of this compile.
  std::array<std::string, kMessages> messages{};
  CompileHost* host = nullptr;

  // Directives (set by "!$" lines).
  bool double_precision = false;
  int option_base = 0;

  // Set by a fatal layout error (error 2): the walk stops after the current statement.
  bool walk_stopped = false;
  // Each statement as the loader stored it (entries 0..n), for reports made after the
  // statement has been rewritten (the unresolved FORWARD calls at the end fix-ups) and for
  // the emit filter, which finds the real extent of every procedure body.
  std::vector<std::string> loaded;
  // Where each statement came from (by index): a file of origin_files, its physical line
  // and the column where the statement starts. Empty when nobody asked for it.
  struct Origin {
    int file = 0, line = 0, column = 1;
  };
  std::vector<std::string> origin_files;
  std::vector<Origin> origins;
  // And where every character of it came from (origins.h: character_origin), as the walk
  // reads the statement (a leading "?" already "PRINT"): runs of characters that stand
  // for consecutive columns of one line (or, for the PRINT of a "?", all for its column),
  // the runs of all statements in order, statement k's from origin_run_first[k] on.
  struct OriginRun {
    Origin from;  // of the run's first character
    int count = 0;
    bool same_column = false;
  };
  std::vector<OriginRun> origin_runs;
  std::vector<size_t> origin_run_first;
  // Reports printed for the current statement and in all: junk input can hold thousands
  // of bad characters, so past these limits errors are still counted but not printed.
  int reports_this_statement = 0;
  int reports_printed = 0;

  // Helpers shared by the translators.
  std::string& cur() { return src[i]; }
  void rewrite(int k, std::string text) { src[k] = std::move(text); }
  void append(int k, const std::string& text) { src[k] += text; }
  const std::string& next() const { return src[i + 1 <= kMaxStatements ? i + 1 : i]; }
};

}  // namespace compiler
