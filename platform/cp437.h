// Code page 437, the character set inside the programs. Unicode exists only at the terminal
// and at the file boundary: these conversions are the only places where it is seen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point shown for a code page 437 byte (0x00-0x1F as the PC glyphs).
char32_t cp437_to_unicode(uint8_t c);
// The code page 437 byte for a code point, or '?' when it has none.
uint8_t unicode_to_cp437(char32_t cp);

// A byte string in code page 437 to UTF-8 (control codes 0x00-0x1F kept as they are, so
// that line ends and tabs survive; use cp437_to_unicode for glyphs on the screen).
std::string cp437_to_utf8(std::string_view text);
// UTF-8 text to code page 437. Text that is not valid UTF-8 is taken as code page 437 bytes
// already and returned unchanged.
std::string utf8_to_cp437(std::string_view text);
bool is_valid_utf8(std::string_view text);

}  // namespace platform
