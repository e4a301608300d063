// Reading the fields of the shared data files (davo.ini, davo.prj, davo.mnu) by BASIC's
// sequential input rules: strings and numbers separated by commas or line ends (numbers also
// by blanks), strings optionally in double quotes. Malformed input is reported, never
// guessed at, so that a damaged file gets a clear complaint naming what is wrong.
#pragma once
#include <string>
#include <vector>

namespace common {

class FieldReader {
 public:
  explicit FieldReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  enum class Status { Ok, End, NotANumber };
  // A string field: leading blanks (and empty lines) skipped; a quoted string runs to its
  // closing quote, anything after it up to the next comma is dropped; otherwise the field
  // runs to a comma or the line end, trailing blanks dropped. End: nothing left.
  Status next_string(std::string& out);
  // An integer field (optional sign, digits) ending at a comma, a blank or the line end.
  // NotANumber leaves the offending text in `text`.
  Status next_integer(long& out, std::string& text);

 private:
  bool skip_to_field();  // false at the end of the input
  void end_field();      // after a field: blanks, then one comma if there is one
  std::vector<std::string> lines_;
  size_t line_ = 0, col_ = 0;
};

}  // namespace common
