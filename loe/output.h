// Writing the program out: the ".loe" text (every line as it stands), the DAVO source that
// F5 prepares for the compiler (comment and directive lines kept as they are, placeholder
// and unfilled lines left out, unfilled STEP clauses, PRINT lists and parameter lists
// dropped), and the printout with its page headers. The texts are built whole; replace_file puts one on disk without ever
// destroying the old file.
#pragma once
#include <string>
#include <vector>

#include "loe/model.h"
#include "platform/files.h"

namespace loe {

// "prog.loe" -> "prog.r": the name without its last four characters, plus ".r".
std::string source_name(const std::string& loe_name);

// Program lines 1..N, each with CR LF.
std::string loe_text(const Program& prog);
// The same as the bytes of the ".loe" file (UTF-8): a line as it was loaded keeps its
// bytes on disk (Program::disk_bytes), whatever their encoding.
std::string loe_file_bytes(const Program& prog);

struct PreparedSource {
  std::string text;                     // lines with CR LF
  int left_out = 0;                     // lines that still hold a phrase placeholder
  std::vector<std::string> procedures;  // names whose parameter list was left unfilled
};
PreparedSource prepare_source(const Program& prog);

constexpr int kPageLines = 57;
// The printout: pages of 57 lines under a header (the file name in 28 columns,
// "-- DAVO SYSTEM --", the date as DD-MM-YYYY, the time, "  -- pag." and the number),
// two empty lines between pages, one form feed at the end. `date` is DATE$ (MM-DD-YYYY).
std::string print_text(const Program& prog, const std::string& loe_name, const std::string& date,
                       const std::string& time);

// Writes `text` (code page 437, stored as UTF-8) whole or not at all (Files::write_all): a
// failure (a full disk, a read-only file or folder) leaves the old file as it was, and the
// old file's mode is kept. BasicError on failure.
void replace_file(platform::Files& files, const std::string& name, const std::string& text);
// The same for bytes written as they are (loe_file_bytes).
void replace_file_bytes(platform::Files& files, const std::string& name, const std::string& bytes);

}  // namespace loe
