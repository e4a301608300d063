// The character tests of the compiler's scanner, shared by its units. Header only and pure.
#pragma once
#include <string>


namespace compiler {

constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(int c) { return c >= 'A' && c <= 'Z'; }  // upper case only
constexpr bool is_suffix(int c) { return c == '#' || c == '$' || c == '%'; }
constexpr bool is_sign(int c) { return c == '+' || c == '-'; }

}  // namespace compiler
