// Template expansion and construct deletion on the program text: where a declaration
// template may go, how a template is inserted with the indentation of its placeholder, and
// how far the construct below a placeholder line reaches. The screen side (menus, messages)
// is in editor.cpp; these only change the Program.
#pragma once
#include "loe/catalogue.h"
#include "loe/model.h"

namespace loe {

// Declaration template pos (1..6) on line `line`: 1-3 above the boundary, 4-6 at or below
// the line just above it.
bool declaration_allowed(const Program& prog, int line, int pos);

// The template's lines, each prefixed with `indent` blanks, inserted after line `line`;
// CONST, DIM and FUNCTION move the boundary down by their count. BASIC error 9 past the
// line limit, before any change.
void insert_template(Program& prog, int line, const Template& t, int indent);
// The indentation of a placeholder line: the characters before its first "{".
int placeholder_indent(const std::string& line);

// F7/F8: "!" + text inserted after line `line`, in column 1; a boundary at or after the new
// line moves down by one.
void insert_comment(Program& prog, int line, const std::string& text);

// What F2 would delete below a placeholder line.
struct Deletion {
  enum Status { kNoPlaceholder, kRefused, kNotClosed, kOk } status = kNoPlaceholder;
  int first = 0;  // the line after the placeholder line
  int count = 0;
};
// The construct starting on the line after `line`. Opening and closing lines are told by
// their first words (after the indentation), so that "EXIT IF" or a text holding "IF "
// never counts as an IF; the trailing copy of the placeholder is taken only when it is
// there, so nothing outside the construct is ever counted.
Deletion measure_deletion(const Program& prog, int line, int col);

}  // namespace loe
