// ASCII case of names, commands and answers: only A-Z and a-z change, whatever the locale
// (the terminal sets one, and the code page 437 letters above 127 are not ASCII letters).
#pragma once
#include <string>

namespace platform {

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

inline std::string lower(std::string s) {
  for (auto& c : s) c = lower(c);
  return s;
}
inline std::string upper(std::string s) {
  for (auto& c : s) c = upper(c);
  return s;
}

}  // namespace platform
