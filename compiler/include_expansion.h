// The include expansion run before loading: the source file is copied into the temporary
// file with every "!$INCLUDE=" line replaced by the lines of the file it names, up to eight
// files deep.
#pragma once
#include <functional>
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

// Each line of the expanded source, in order, as the copy produces it. The loader splits
// it at once, so that an include nest that multiplies its lines is stopped by the
// statement limit long before it is complete.
using LineSink = std::function<void(const std::string& line, LineOrigin origin)>;

// The lines of a file's text as the expansion reads them: CR LF, LF or CR end a line, and
// a last line without its end counts too.
std::vector<std::string> physical_lines(const std::string& data);

// Writes the expanded source into `temp_name` and hands every line to `sink`. When
// `file_names` is given it receives the names that the origins' file indexes point into.
void expand_includes(CompilerState& s, platform::Files& files, const std::string& temp_name,
                     const LineSink& sink, std::vector<std::string>* file_names = nullptr);

}  // namespace compiler
