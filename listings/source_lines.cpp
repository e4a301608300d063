// One source line at a time through the compiler's splitter and tokeniser. The listings
// keep no statements from line to line, so a joining word at the start of a line (the
// continuation of a statement of the line before, already listed) has nowhere to go but
// the line's own "no statement yet" entry: it is listed from there as a statement of its
// own instead of being lost.
#include "listings/source_lines.h"

#include <cstddef>

#include "compiler/language.h"
#include "compiler/splitter.h"
#include "platform/basic_error.h"

namespace listings {

namespace {

bool relational(char c) { return c == '=' || c == '<' || c == '>'; }

// The tokeniser joins a relational character to the token before the current one even when
// a name stands between them, so "PRIMO=N>1" gives PRIMO, "=>" and "N1", and the listing
// would show a name N1 that the program never uses. A blank before such a character,
// outside string literals, closes the name first; after another relational character or
// "-" it is left out so that "<=", ">=", "<>" and "->" are still made.
std::string name_before_relational_closed(const std::string& statement) {
  std::string out;
  out.reserve(statement.size() + 8);
  bool quote = false;
  for (size_t k = 0; k < statement.size(); ++k) {
    const char c = statement[k];
    if (c == '"') quote = !quote;
    if (!quote && relational(c) && k > 0 && !relational(statement[k - 1]) &&
        statement[k - 1] != '-')
      out += ' ';
    out += c;
  }
  return out;
}

}  // namespace

const std::vector<std::string>& SourceLines::split(const std::string& line) {
  statements_.assign(1, std::string());
  compiler::split_line(statements_, line, compiler::SplitMode::Listing);
  std::string& carried = statements_[0];
  if (carried.empty()) {
    statements_.erase(statements_.begin());
  } else {
    carried.erase(0, carried.find_first_not_of(' '));
  }
  if (int(statements_.size()) > kMaxLineStatements)
    throw platform::BasicError(platform::err::kSubscriptOutOfRange);
  return statements_;
}

int SourceLines::tokenise(const std::string& statement) {
  compiler::tokenise(tokens_, name_before_relational_closed(statement));
  return tokens_.token_count;
}

}  // namespace listings
