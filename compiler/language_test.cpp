// The language unit on its own, as the template editor and the listings use it without a
// compile: the keyword index, the tokeniser with and without its pair check, and the pair
// check alone.
#include "compiler/language.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/basic_error.h"
#include "testsupport/compiler/core_test_fixture.h"

namespace compiler {
namespace {

TEST(Language, PairClass) {
  const std::pair<int, int> cases[] = {{32, 1}, {95, 64}, {96, 0}, {97, 0}, {0, 65},
                                       {227, 0}, {65, 34}, {31, 0}, {1, 0}, {255, 0}};
  for (auto [c, want] : cases) EXPECT_EQ(pair_class(c), want) << c;
}

Language shipped() {
  platform::Files files(testing::data_folder(), testing::data_folder());
  Language language;
  load_tables(language, files);
  return language;
}

std::vector<std::string> tokens_of(const TokenList& list) {
  return {list.tokens.begin() + 1, list.tokens.begin() + 1 + list.token_count};
}

TEST(KeywordIndex, FindsTheLowestEntryOfTheExactText) {
  Language language = shipped();
  for (int k = 1; k <= kKeywords; ++k)
    EXPECT_EQ(language.keyword_index(language.keywords[k]), k) << language.keywords[k];
  for (const char* none : {"", "PRINTX", "PRINT(X", "print", "END ", "E"})
    EXPECT_EQ(language.keyword_index(none), 0) << none;
  // A word given twice is found at its first entry; the index follows a change only once
  // it is rebuilt.
  language.keywords[70] = language.keywords[12];
  language.keywords[5] = "ZZZ";
  EXPECT_EQ(language.keyword_index("ZZZ"), 0);
  language.index_keywords();
  EXPECT_EQ(language.keyword_index("ZZZ"), 5);
  EXPECT_EQ(language.keyword_index(language.keywords[70]), 12);
}

// The check changes nothing in the tokens; it passes each refused pair on with the error
// and the position of its first character, and counts the brackets.
TEST(TokeniseAlone, PairCheckReportsWithoutChangingTheTokens) {
  const Language language = shipped();
  struct Case {
    const char* text;
    std::vector<std::pair<int, int>> faults;  // (compile error, position)
    int paren_depth, bracket_depth;
  } cases[] = {
      {"A=B", {}, 0, 0},
      {"PRINT(A,", {{11, 8}}, 1, 0},
      {"Xa=1", {{0, 1}, {0, 2}}, 0, 0},
      {"A=B**2", {{11, 4}}, 0, 0},
      {"V[(1]", {}, 1, 0},
      {"PRINT(\"a,\")", {}, 0, 0},
  };
  for (const Case& c : cases) {
    TokenList plain, checked;
    tokenise(plain, c.text);
    std::vector<std::pair<int, int>> faults;
    tokenise(checked, c.text, language,
             [&](int error, int position) { faults.emplace_back(error, position); });
    EXPECT_EQ(tokens_of(checked), tokens_of(plain)) << c.text;
    EXPECT_EQ(faults, c.faults) << c.text;
    EXPECT_EQ(checked.paren_depth, c.paren_depth) << c.text;
    EXPECT_EQ(checked.bracket_depth, c.bracket_depth) << c.text;
  }
}

// The check alone finds what the tokeniser's check reports first: strings and their
// quotes are passed over, the characters around them are checked.
TEST(PairCheckAlone, FirstRefusedIsTheTokenisersFirstReport) {
  const Language language = shipped();
  for (const char* text : {"A=B", "PRINT(A,", "Xa=1", "A=B**2", "PRINT(\"a,\")",
                           "PRINT(\"Quanti numeri?\")", "PRINT(\"A\";b)", "X$=\"\"\"\"+y",
                           "PRINT(\"unterminated a", "a\"B\"", "?(\"\xE8\")", "\"\"", ""}) {
    TokenList list;
    int first = 0;
    tokenise(list, text, language, [&](int, int position) {
      if (first == 0) first = position;
    });
    EXPECT_EQ(first_refused_pair(language, text), first) << text;
  }
  EXPECT_EQ(first_refused_pair(language, "PRINT(\"Quanti numeri?\")"), 0);
  EXPECT_EQ(first_refused_pair(language, "PRINT(\"A\";b)"), 10);
}

TEST(TokeniseAlone, ReusedListKeepsNothingOfTheStatementBefore) {
  TokenList list;
  tokenise(list, "PRINT(A,B,C,D,E)");
  tokenise(list, "X=1");
  EXPECT_EQ(tokens_of(list), (std::vector<std::string>{"X", "=", "1"}));
  for (int k = 4; k <= kMaxTokens; ++k) EXPECT_TRUE(list.tokens[k].empty()) << k;
  std::string text = "A=1";
  for (int k = 0; k < 60; ++k) text += "+1";
  try {
    tokenise(list, text);
    FAIL() << "more than 100 tokens";
  } catch (const platform::BasicError& e) {
    EXPECT_EQ(e.code(), platform::err::kSubscriptOutOfRange);
  }
}

}  // namespace
}  // namespace compiler
