// Test support: compiles a DAVO source text in a fresh temporary folder with the
// installation's key.dat, tavcomp.dat and davo.msg, and gives back everything a test looks at.
#pragma once
#include <map>
#include <string>

#include "compiler/driver.h"

namespace compiler {

struct TestCompile {
  CompileOutcome outcome;
  std::string report;  // the report channel's lines, each ended by "\n"
  std::string screen;  // the screen notices, line ends as "\n"
  std::string basic;   // the .BAS file as written (code page 437, CR LF), empty if none
  std::string line_map;  // PROG.MAP as written (UTF-8 on disk), empty if none
};

// `source` is the text of PROG.r (lines separated by "\n"); `files` are further files of the
// folder (include files) by name.
TestCompile compile_for_test(const std::string& source,
                             const std::map<std::string, std::string>& files = {});

}  // namespace compiler
