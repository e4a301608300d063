// One source line at a time through the compiler's splitter and tokeniser. The listings
// keep no statements from line to line, so a joining word at the start of a line (the
// continuation of a statement of the line before, already listed) has nowhere to go but
// the line's own "no statement yet" entry: it is listed from there as a statement of its
// own instead of being lost.
#include "listings/source_lines.h"

#include "compiler/lexical.h"
#include "compiler/splitter.h"
#include "platform/basic_error.h"

namespace listings {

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
  compiler::tokenise(state_, statement, false);
  return state_.token_count;
}

}  // namespace listings
