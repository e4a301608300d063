// Character and string functions shared by the tools: the template editor asks the
// pair-table class of a character, the template editor and the listings put a value into a
// message. The compiler cannot include this layer and keeps its own scanner tests.
#pragma once
#include <string>

namespace common {

// The index of a character in the compiler's pair table: c - 31 for codes 32..95 (a blank
// is 1, "_" is 64), 65 for code 0 (the end of a line), 0 for everything else.
int pair_class(int c);

// s with its character at position p (from 1) replaced by all of t; beyond the end of s,
// t is appended. p below 1 is BASIC error 5. Used to put a value into a message.
std::string replace_char(const std::string& s, int p, const std::string& t);

}  // namespace common
