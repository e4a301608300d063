// The program that the template editor edits: a list of text lines holding placeholders,
// its kind (main program or library) and the declaration boundary, with the skeletons of a
// new program and library. No screen here: every editing operation works on this text.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace loe {

constexpr int kMaxLines = 4000;

// Block placeholders stand alone on their line; phrase placeholders are the lower-case
// words inside a statement (kinds 1..5).
constexpr const char* kDeclaration = "{dichiarazione}";
constexpr const char* kStatement = "{istruzione}";
constexpr const char* kCaseLabel = "{case_label}";
constexpr const char* kBlockPlaceholders[] = {kDeclaration, kStatement, kCaseLabel};

enum PhraseKind { kName = 1, kList = 2, kCondition = 3, kVariable = 4, kExpression = 5 };
// The word of each kind, index = kind (0 unused).
constexpr const char* kPhraseWords[] = {"", "nome", "lista", "condizione", "var", "espressione"};

struct Program {
  std::vector<std::string> lines;  // line i of the program is lines[i - 1]
  int boundary = 0;                // first line of the procedure part, 0 when none
  // Lines of the loaded file whose text, written back as UTF-8, would not give the bytes
  // they had on disk (a line that is not valid UTF-8, read as code page 437; a character
  // that code page 437 lacks): text -> those bytes. A line not edited is saved with them.
  std::map<std::string, std::string> disk_bytes{};

  int count() const { return int(lines.size()); }
  // Line i (from 1); "" for an index outside the program.
  const std::string& line(int i) const;
  bool is_main() const;  // line 1 begins with "PROGRAM "
};

// The declaration boundary of a loaded text: the first line beginning with "PROCEDURE " or
// equal to "BEGIN", else 0.
int boundary_of(const std::vector<std::string>& lines);
// A loaded text: its lines and their boundary. More than kMaxLines lines is BASIC error 9.
Program program_from_lines(std::vector<std::string> lines);
Program new_main_program();
Program new_library();

// A comment or directive line: it begins with "!", and its text is never program text.
bool is_comment(const std::string& line);
// Position (from 0) of the first block placeholder of the line at or right of column `col`
// (from 1), with the placeholder found; npos when none. The three are tried in their order,
// whatever their places in the line. Comment lines hold none.
struct Found {
  size_t at = std::string::npos;
  const char* text = nullptr;
  explicit operator bool() const { return at != std::string::npos; }
};
Found find_block_placeholder(const std::string& line, int col);
bool holds_block_placeholder(const std::string& line);  // anywhere in the line

// Inserts after line `after` (0 = before line 1). Past kMaxLines: BASIC error 9, and the
// program is unchanged. The boundary is the caller's business.
void insert_lines(Program& prog, int after, const std::vector<std::string>& lines);
// Deletes `count` lines from line `first`, moving the boundary up by the number of deleted
// lines that lay above it.
void delete_lines(Program& prog, int first, int count);

// The line after its indentation (leading blanks).
std::string_view after_indent(const std::string& line);

}  // namespace loe
