// The compile driver: loads key.dat and tavcomp.dat (unless given), expands the includes into the temporary
// file, splits the source into statements, walks them through the dispatch to their
// translators, then runs the end fix-ups, the summary and the writing of the BASIC program.
#pragma once
#include <array>
#include <string>

#include "compiler/compile_host.h"
#include "compiler/compiler_state.h"
#include "platform/files.h"

namespace compiler {

struct CompileRequest {
  platform::Files* files = nullptr;  // the source, the includes, the tables, the outputs
  std::string source_name;           // for example "DEMO.r"
  std::string temp_name = "temp.tmp";
  std::array<std::string, kMessages> messages{};  // davo.msg, already read
  // key.dat and tavcomp.dat when the caller has loaded them already; else the compile
  // loads them first.
  const Language* language = nullptr;
  CompileHost* host = nullptr;
  // Where the .BAS goes; empty: the source name without ".r", plus ".BAS".
  std::string output_name;
  // Keep, for every statement, the file, line and column it came from, so that the host's
  // located() hook can name them (davoc --locate).
  bool track_origins = false;
  // Write the line map (line_map.h) beside the .BAS; it needs the origins, so they are kept.
  bool write_line_map = true;
};

struct CompileOutcome {
  enum Kind { Written, Errors, Fatal, Abandoned } kind = Fatal;
  int error_count = 0;
  int fatal_number = 0;  // the BASIC error number of a fatal failure (or 2: layout)
  std::string bas_name;  // set when Written
};

CompileOutcome run_compile(const CompileRequest& request);

// One statement through the dispatch: the statement checks, then the translator its prefix
// selects (the walk calls it for s.i = 1..n).
void translate_statement(CompilerState& s);

}  // namespace compiler
