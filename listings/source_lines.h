// The compiler's statement splitter (listing mode) and tokeniser, as the listings use them:
// one source line at a time, at most 50 statements a line, and the tokens of a statement.
#pragma once
#include <string>
#include <vector>

#include "compiler/language.h"

namespace listings {

constexpr int kMaxLineStatements = 50;

class SourceLines {
 public:
  // The statements of one source line, in order. A line that begins with a joining word
  // ("TO 10" after "FOR I=1") gives that text as its first statement, so that nothing of
  // the line is lost. More than 50 statements: BasicError 9.
  const std::vector<std::string>& split(const std::string& line);
  // Cuts a statement into tokens (the tokeniser without its character-pair check; a name
  // directly before a relational character is a token of its own, "N" and ">" in N>1) and
  // gives their count; token(1) .. token(count) are then the tokens. More than 100 tokens:
  // BasicError 9.
  int tokenise(const std::string& statement);
  const std::string& token(int k) const { return tokens_.tokens[k]; }

 private:
  compiler::TokenList tokens_;
  std::vector<std::string> statements_;
};

}  // namespace listings
