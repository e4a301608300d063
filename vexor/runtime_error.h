// Run-time errors in DAVO terms. A program the compiler wrote ends an unhandled error on its
// run-time error line (the last one, which prints "[ Runtime error # n]"). VEXOR runs a
// scratch copy of it whose error line also writes ERR and ERL into VEXOR's own folder
// (mounted in the interpreter as drive Y:), then explains the error in Italian at the DAVO
// file, line and statement that the line map (compiler/line_map.h) names. The texts made
// here are UTF-8: they go straight to the terminal or to standard error.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "compiler/line_map.h"

namespace vexor {

// A .BAS recognised as the compiler's: line 0 sets "ON ERROR GOTO" the run-time error line,
// the last line. `numbers` are the BASIC line numbers of the file's lines, in file order.
struct DavoProgram {
  std::vector<std::string> lines;  // code page 437, without their line ends
  std::vector<int> numbers;
  int error_line = 0;
};
std::optional<DavoProgram> recognise_program(const std::string& bas_bytes);

// The scratch copy: the same program whose error line, after printing as before, closes the
// files, writes ERR and ERL into `hand_over` (a file name for the interpreter) and ends.
std::string scratch_program(const DavoProgram& program, const std::string& hand_over);

struct CaughtError {
  int err = 0, erl = 0;
};
// " 11  7 " as the error line writes it.
std::optional<CaughtError> parse_hand_over(const std::string& text);

// What BASIC error `err` means, for a student.
std::string error_meaning(int err);

// Whether the line map beside the program could be used.
enum class MapState { Found, Missing, Damaged, OtherVersion };

struct Explanation {
  std::string file;  // the DAVO file, else the .BAS
  int line = 0;      // its physical line; 0 when unknown
  std::vector<std::string> lines;
};

// `map` is used only with MapState::Found. `source_changed`: the DAVO file that the map
// names for the line is not the text that was compiled any more.
Explanation explain(const CaughtError& error, const std::string& bas_name,
                    const DavoProgram& program, MapState state, const compiler::LineMap* map,
                    bool source_changed = false);

// The lines as at the terminal; with `located`, each begins "FILE:LINE: " (davoc --locate's
// form without the column) for editors and grading scripts.
std::string explanation_text(const Explanation& e, bool located);

// One run of a program with its error line watched. When the program is no DAVO program (or
// the folder cannot be given to the interpreter) nothing changes: the program runs as it is.
class ErrorCapture {
 public:
  // `folder`: VEXOR's private folder for this run (the scratch copy and the hand-over).
  ErrorCapture(const std::filesystem::path& program, const std::filesystem::path& folder);
  bool active() const { return active_; }
  // The program the interpreter runs and the options it needs for the hand-over.
  std::string program_argument(const std::string& original) const;
  std::vector<std::string> interpreter_options() const;
  // After the run: the explanation, when the program ended on its error line.
  std::optional<Explanation> result() const;

 private:
  std::filesystem::path program_, folder_, scratch_;
  DavoProgram davo_;
  compiler::Fingerprint fingerprint_;
  bool active_ = false;
};

}  // namespace vexor
