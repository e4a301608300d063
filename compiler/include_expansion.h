// The include expansion run before loading: the source file is copied into the temporary
// file with every "!$INCLUDE=" line replaced by the lines of the file it names, up to eight
// files deep.
#pragma once
#include <string>
#include <vector>

#include "compiler/compiler_state.h"
#include "platform/basic_error.h"
#include "platform/files.h"

namespace compiler {

// A source or include file that could not be opened: the fatal path shows message 5 with
// its name.
class OpenFailure : public platform::BasicError {
 public:
  OpenFailure(int code, std::string name) : platform::BasicError(code), name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// Where one line of the temporary file came from: an index into the file names (entry 0 is
// the source file) and its physical line number there.
struct LineOrigin {
  int file = 0;
  int line = 0;
};

// Writes the expanded source into `temp_name` and gives back its lines, which are what the
// loader splits. When `origins` is given it receives one entry per line, and `file_names`
// the names those entries point into.
std::vector<std::string> expand_includes(CompilerState& s, platform::Files& files, const std::string& temp_name,
                     std::vector<LineOrigin>* origins = nullptr,
                     std::vector<std::string>* file_names = nullptr);

}  // namespace compiler
