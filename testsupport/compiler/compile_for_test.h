// Test support: compiles a DAVO source text in a folder of a memory file system with the
// installation's key.dat, tavcomp.dat and davo.msg, and gives back everything a test looks at.
// Also the two things every compiler fixture shares: that data folder and fresh folders.
#pragma once
#include <filesystem>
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

namespace testing {

// The installation's data folder of this tree: the tables and messages of every compile of
// the tests, and what their expected reports are read from.
inline std::filesystem::path data_folder() {
  return std::filesystem::path(DAVO_SOURCE_DIR) / "data";
}

// A new empty folder in the temporary folder, named by `prefix`, the process and a serial
// number, so that tests running side by side never share one; the caller removes it.
std::filesystem::path fresh_folder(const std::string& prefix);

}  // namespace testing

}  // namespace compiler
