// BASIC's INPUT # field rules over the lines of a data file already read.
#include "common/data_fields.h"

#include <cctype>

namespace common {

bool FieldReader::skip_to_field() {
  while (line_ < lines_.size()) {
    const std::string& l = lines_[line_];
    while (col_ < l.size() && l[col_] == ' ') ++col_;
    if (col_ < l.size()) return true;
    ++line_;
    col_ = 0;
  }
  return false;
}

void FieldReader::end_field() {
  if (line_ >= lines_.size()) return;
  const std::string& l = lines_[line_];
  while (col_ < l.size() && l[col_] == ' ') ++col_;
  if (col_ < l.size() && l[col_] == ',') {
    ++col_;
  } else if (col_ >= l.size()) {
    ++line_;
    col_ = 0;
  }
}

FieldReader::Status FieldReader::next_string(std::string& out) {
  out.clear();
  if (!skip_to_field()) return Status::End;
  const std::string& l = lines_[line_];
  if (l[col_] == '"') {
    size_t close = l.find('"', col_ + 1);
    if (close == std::string::npos) close = l.size();
    out = l.substr(col_ + 1, close - col_ - 1);
    col_ = close < l.size() ? close + 1 : close;
    // Text between the closing quote and the comma belongs to no field.
    size_t comma = l.find(',', col_);
    col_ = comma == std::string::npos ? l.size() : comma;
  } else {
    size_t comma = l.find(',', col_);
    size_t end = comma == std::string::npos ? l.size() : comma;
    out = l.substr(col_, end - col_);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    col_ = end;
  }
  end_field();
  return Status::Ok;
}

FieldReader::Status FieldReader::next_integer(long& out, std::string& text) {
  out = 0;
  text.clear();
  if (!skip_to_field()) return Status::End;
  const std::string& l = lines_[line_];
  size_t end = col_;
  while (end < l.size() && l[end] != ',' && l[end] != ' ') ++end;
  text = l.substr(col_, end - col_);
  col_ = end;
  end_field();
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size() || text.size() - i > 9) return Status::NotANumber;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return Status::NotANumber;
    v = v * 10 + (text[i] - '0');
  }
  out = negative ? -v : v;
  return Status::Ok;
}

}  // namespace common
