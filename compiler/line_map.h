// The line map written beside a BASIC program (DEMO.BAS -> DEMO.MAP): for every BASIC line,
// the DAVO statement it holds and the source or include file and physical line where that
// statement starts, with the text of those lines, so that VEXOR can show a run-time error at
// the DAVO line. It is tied to the one .BAS it was written with by the size and a hash of
// that file's bytes: a map of another version of the program is never used.
//
//   DAVO-LINE-MAP 1
//   BAS <size> <FNV-1a 64-bit hash of the bytes, 16 hex digits>
//   FILE <file index> <size> <hash> <name>   (0 is the source, the others includes; the
//        size and hash of the text as the compile read it, 0 0 when it could not be read)
//   LINE <BASIC line> <statement> <file index> <physical line> <the statement>
//   TEXT <file index> <physical line> <the text of that line>
//
// UTF-8 text with CR LF line ends; a name or a text runs to the end of its line. BASIC
// lines without a DAVO statement (the header 0, the run-time error line) have no LINE.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/compiler_state.h"
#include "platform/files.h"

namespace compiler {

struct Fingerprint {
  uint64_t size = 0, hash = 0;
  bool operator==(const Fingerprint&) const = default;
};
Fingerprint fingerprint(std::string_view bytes);

struct LineMap {
  struct Line {
    int basic = 0, statement = 0, file = 0, line = 0;
    std::string text;  // the statement as the splitter stored it
  };
  Fingerprint bas;
  std::vector<std::string> files;  // code page 437, as the compiler names them
  std::vector<Fingerprint> sources;  // of each file's text (code page 437), by file index
  std::vector<Line> lines;         // in BASIC line order
  std::map<std::pair<int, int>, std::string> texts;  // (file, physical line) -> text

  const Line* find(int basic) const;
  // Empty when the map has no such file or text.
  std::string file_name(int file) const;
  std::string text(int file, int line) const;
  // False when the file's text (as Files::read_all gives it) is not the one compiled.
  bool same_source(int file, const std::string& text_now) const;
};

// DEMO.BAS -> DEMO.MAP (the last extension replaced; a name without one gets ".MAP").
std::string line_map_name(const std::string& bas_name);

// The map's text (code page 437; the file layer writes it as UTF-8) and back. A text that
// is not a whole map of this version gives nothing.
std::string format_line_map(const LineMap& map);
std::optional<LineMap> parse_line_map(const std::string& text);

// The map of the program just assembled: the statements that `written` keeps, placed by the
// origins of the compile, the texts read again from the source and include files.
LineMap build_line_map(const CompilerState& s, const std::vector<bool>& written,
                       const std::string& bas_text, const platform::Files& files);

// Writes NAME.MAP beside NAME.BAS through the file layer, as the program itself is written.
void write_line_map(const CompilerState& s, platform::Files& files, const std::string& bas_name,
                    const std::string& bas_text);

}  // namespace compiler
