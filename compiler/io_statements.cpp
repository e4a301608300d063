// Input and output statements: READ, GET, CLOSE, OPEN (with the FIELD statement of a record
// file), PRINT, USING, SEEK (with the PRINT or INPUT that moves the record) and INPUT.
// Each translator rewrites statement s.i in place; the two that take their next statement
// with them leave s.i on it, so that the driver goes on after the consumed statement.
//
// Design notes. Every check failure is error 5 and ends the statement with whatever was
// written so far. The record layouts seen at each record-file OPEN live in the FIELD table,
// so that a later SEEK can turn a PRINT or INPUT into field assignments and one PUT or GET;
// a SEEK that comes before every OPEN of its file (in a procedure, the file being opened in
// the main body) looks ahead for the layout.
// The type of a record value is taken from its name's suffix when it is a variable or a
// function call (so N$(I) is a string even though it ends with ")"), a value ending in a
// quote is a string literal, and anything else goes by its last character.
#include "compiler/io_statements.h"

#include <optional>

#include "compiler/errors.h"
#include "compiler/lexical.h"

namespace compiler {
namespace {

constexpr int kNotWellFormed = 5;
constexpr int kUndeclared = 14;
constexpr int kMaxRecordFields = 31;

bool closed(const CompilerState& s) { return !statement_not_closed(s); }

bool valid_variable(const std::string& part) { return analyse_name(part).valid; }

bool is_file_number(const std::string& part) { return !part.empty() && part[0] == '#'; }

// The type character that decides the record conversion of a value.
char value_type(const std::string& part) {
  NameInfo n = analyse_name(part);
  if (n.valid) return n.suffix;
  if (!part.empty() && part.back() == '"') return '$';
  return part.empty() ? 0 : part.back();
}

// The checks INPUT and GET share: an optional file number in first place, then variables
// only. A file number alone reads into nothing, which BASIC rejects when the line runs.
bool input_list_ok(const CompilerState& s) {
  if (!closed(s)) return false;
  const int first = is_file_number(s.parts[0]) ? 1 : 0;
  if (first > s.last_part) return false;
  for (int k = first; k <= s.last_part; ++k)
    if (!valid_variable(s.parts[k])) return false;
  return true;
}

// The statement after the current one, or "" when the current one is the last.
std::string following(const CompilerState& s) {
  return s.i < s.n && s.i < kMaxStatements ? s.src[s.i + 1] : std::string();
}

// The FIELD entry recorded for a file number text such as "#1", the latest one first, so a
// file reopened with another layout is read with the layout last declared before the SEEK.
const FieldEntry* find_field(const CompilerState& s, const std::string& file) {
  for (int k = s.field_last; k >= 0; --k)
    if (s.fields[k].file == file) return &s.fields[k];
  return nullptr;
}

// The record layout of the FIELD statement s.i that follows the OPEN of file number `file`
// (the OPEN's part, without "#"); false when the statement is not well formed. Leaves the
// FIELD statement's parts in s.parts.
bool read_layout(CompilerState& s, const std::string& file, FieldEntry& e) {
  split_statement_list(s, 6);
  if (s.parts[0] != "#" + file) return false;
  if (s.last_part % 2 != 0) return false;
  for (int k = 2; k <= s.last_part; k += 2) {
    NameInfo n = analyse_name(s.parts[k]);
    if (!n.valid || n.suffix != '$') return false;
  }
  if (!closed(s)) return false;
  if (s.last_part / 2 > kMaxRecordFields) return false;
  e = FieldEntry{};
  e.file = s.parts[0];
  for (int k = 1; k <= s.last_part; k += 2) e.vars[++e.count] = s.parts[k + 1];
  return true;
}

bool same_layout(const FieldEntry& a, const FieldEntry& b) {
  return a.count == b.count && a.vars == b.vars;
}

// Translates the FIELD statement that follows a record-file OPEN; s.i is already on it and
// the reported statement is still the OPEN's. `file` is the OPEN's file number part.
void translate_field(CompilerState& s, const std::string& file) {
  FieldEntry layout;
  if (!read_layout(s, file, layout)) return report_error(s, kNotWellFormed);
  if (s.field_last + 1 >= kMaxFieldFiles) fatal_runtime(9);
  s.fields[++s.field_last] = layout;
  std::string out = "FIELD " + s.parts[0];
  for (int k = 1; k <= s.last_part; k += 2) out += "," + s.parts[k] + " AS " + s.parts[k + 1];
  s.rewrite(s.i, out);
}

// The layout for a SEEK on `file` when no record-file OPEN of it comes before the SEEK in
// the text. Procedures stand before the main body, so a program that opens its file in the
// main body reads and writes it in procedures written earlier: their SEEKs take the layout of
// the first OPEN of that file number that follows. When the OPENs that follow give the file
// different layouts, no guess is made (nullopt, as when there is no OPEN at all). The
// statements are read as they stand, not yet translated; nothing is recorded or reported.
std::optional<FieldEntry> layout_ahead(CompilerState& s, const std::string& file) {
  const int seek = s.i;
  std::optional<FieldEntry> found;
  bool differ = false;
  for (int k = seek + 1; k < s.n && k < kMaxStatements && !differ; ++k) {
    if (!s.src[k].starts_with("OPEN(") || !s.src[k + 1].starts_with("FIELD(")) continue;
    s.i = k;
    split_statement_list(s, 5);
    if (s.parts[0] != "\"R\"" || s.last_part != 3 || !closed(s)) continue;
    const std::string opened = s.parts[1];
    s.i = k + 1;
    FieldEntry layout;
    if (!read_layout(s, opened, layout) || layout.file != file) continue;
    if (!found)
      found = layout;
    else
      differ = !same_layout(*found, layout);
  }
  s.i = seek;
  if (differ) return std::nullopt;
  return found;
}

// Runs on a consumed statement the checks the driver runs on every statement after the
// declarations. False when a reference is undeclared (error 14 reported).
bool check_consumed(CompilerState& s) {
  statement_checks(s);
  classify_tokens(s);
  if (!check_references(s)) {
    report_error(s, kUndeclared);
    return false;
  }
  return true;
}

// One record written: LSET of every field from its value, then PUT.
void write_record(CompilerState& s, const FieldEntry& e, const std::string& file,
                  const std::string& record) {
  std::string out;
  for (int k = 1; k <= s.last_part; ++k) {
    const std::string& v = s.parts[k];
    if (k > e.count || v.empty()) return report_error(s, kNotWellFormed);
    const std::string& f = e.vars[k];
    switch (value_type(v)) {
      case '%': out += "LSET " + f + "=MKI$(" + v + "):"; break;
      case '#': out += "LSET " + f + "=MKD$(" + v + "):"; break;
      case '$': out += "LSET " + f + "=" + v + ":"; break;
      default: out += "LSET " + f + "=MKS$(" + v + "):"; break;
    }
    s.rewrite(s.i, out);
  }
  if (s.last_part < e.count) return report_error(s, kNotWellFormed);
  s.rewrite(s.i, out + ":PUT " + file + "," + record);
}

// One record read: GET, then every variable from its field.
void read_record(CompilerState& s, const FieldEntry& e, const std::string& file,
                 const std::string& record) {
  std::string out = "GET " + file + "," + record + ":";
  for (int k = 1; k <= s.last_part; ++k) {
    const std::string& v = s.parts[k];
    if (k > e.count || !valid_variable(v)) return report_error(s, kNotWellFormed);
    const std::string& f = e.vars[k];
    switch (value_type(v)) {
      case '%': out += v + "=CVI(" + f + "):"; break;
      case '#': out += v + "=CVD(" + f + "):"; break;
      case '$': out += v + "=" + f + ":"; break;
      default: out += v + "=CVS(" + f + "):"; break;
    }
    s.rewrite(s.i, out);
  }
  if (s.last_part < e.count) return report_error(s, kNotWellFormed);
  s.rewrite(s.i, out);
}

}  // namespace

std::string statement_list(const CompilerState& s, int open) {
  const std::string& t = s.src[s.i];
  const int len = static_cast<int>(t.size());
  return len - 1 > open ? t.substr(open, len - 1 - open) : std::string();
}

void split_statement_list(CompilerState& s, int open) {
  const int to = static_cast<int>(s.cur().size()) - 1;
  if (to < open + 1) {
    s.parts[0].clear();
    s.last_part = 0;
    s.last_input_part = -1;
    return;
  }
  split_parts(s, open + 1, to);
}

// READ(v1,v2,...)  ->  READ v1,v2,...
void translate_read(CompilerState& s) {
  split_statement_list(s, 5);
  for (int k = 0; k <= s.last_part; ++k)
    if (!valid_variable(s.parts[k])) return report_error(s, kNotWellFormed);
  if (!closed(s)) return report_error(s, kNotWellFormed);
  s.rewrite(s.i, "READ " + statement_list(s, 5));
}

// GET(#f,v1$,...)  ->  v1$=INPUT$(1,#f):...
// GET(v1$,...)     ->  v1$=INPUT$(1):...   (waits for a key)
//                      v1$=INKEY$:...      (after an odd number of !$KEY: takes what is there)
// The variables must be strings: a character read into a number stops BASIC with a type
// mismatch at run time, so it is refused here.
void translate_get(CompilerState& s) {
  split_statement_list(s, 4);
  if (!input_list_ok(s)) return report_error(s, kNotWellFormed);
  const bool from_file = is_file_number(s.parts[0]);
  for (int k = from_file ? 1 : 0; k <= s.last_part; ++k)
    if (analyse_name(s.parts[k]).suffix != '$') return report_error(s, kNotWellFormed);
  std::string out;
  if (from_file) {
    for (int k = 1; k <= s.last_part; ++k) out += s.parts[k] + "=INPUT$(1," + s.parts[0] + "):";
  } else if (!s.key_wait) {
    for (int k = 0; k <= s.last_part; ++k) out += s.parts[k] + "=INPUT$(1):";
  } else {
    for (int k = 0; k <= s.last_part; ++k) out += s.parts[k] + "=INKEY$:";
  }
  s.rewrite(s.i, out);
}

// CLOSE(#f)  ->  CLOSE #f        CLOSE()  ->  "CLOSE " (every file)
void translate_close(CompilerState& s) {
  split_statement_list(s, 6);
  if (s.last_part != 0 || !closed(s)) return report_error(s, kNotWellFormed);
  s.rewrite(s.i, "CLOSE " + statement_list(s, 6));
}

// OPEN("I"|"O"|"A",f,name)             ->  OPEN "I",f,name
// OPEN("R",f,name,length) FIELD(#f,w1,v1$,...)  ->  OPEN "R",f,name,length / FIELD #f,w1 AS v1$,...
void translate_open(CompilerState& s) {
  split_statement_list(s, 5);
  const std::string& mode = s.parts[0];
  if (mode != "\"I\"" && mode != "\"O\"" && mode != "\"A\"" && mode != "\"R\"")
    return report_error(s, kNotWellFormed);
  if (!closed(s)) return report_error(s, kNotWellFormed);
  const bool record = mode == "\"R\"";
  if (s.last_part != (record ? 3 : 2)) return report_error(s, kNotWellFormed);
  const std::string file = s.parts[1];
  s.rewrite(s.i, "OPEN " + statement_list(s, 5));
  if (!record) return;
  if (!following(s).starts_with("FIELD(")) return report_error(s, kNotWellFormed);
  ++s.i;  // the FIELD statement is consumed; its errors carry its number, the OPEN's text
  translate_field(s, file);
}

// PRINT(list)  ->  PRINT list
void translate_print(CompilerState& s) {
  if (!closed(s)) return report_error(s, kNotWellFormed);
  s.rewrite(s.i, "PRINT " + statement_list(s, 6));
}

// USING(format;list)      ->  PRINT USING format;list
// USING(#f,format;list)   ->  PRINT #f,USING format;list
// BASIC wants the file number before USING; "PRINT USING #f,..." is a syntax error.
void translate_using(CompilerState& s) {
  if (!closed(s)) return report_error(s, kNotWellFormed);
  const std::string list = statement_list(s, 6);
  // Without a format BASIC stops at the line with "Missing operand".
  if (list.empty()) return report_error(s, kNotWellFormed);
  split_statement_list(s, 6);
  if (is_file_number(s.parts[0]) && s.last_part >= 1) {
    const size_t format = s.parts[0].size() + 1;
    s.rewrite(s.i, "PRINT " + s.parts[0] + ",USING " + list.substr(format));
    return;
  }
  s.rewrite(s.i, "PRINT USING " + list);
}

// SEEK(#f,r) PRINT(#f,x1,...)  ->  : / LSET v1$=MKS$(x1):...::PUT #f,r
// SEEK(#f,r) INPUT(#f,x1,...)  ->  : / GET #f,r:x1=CVS(v1$):...
// The field variables v1$... are those of the FIELD statement recorded for #f, the last one
// before the SEEK; without one, those of the first OPEN of #f after it (layout_ahead).
void translate_seek(CompilerState& s) {
  split_statement_list(s, 5);
  if (s.last_part != 1 || !closed(s)) return report_error(s, kNotWellFormed);
  const std::string file = s.parts[0];
  const std::string record = s.parts[1];
  const FieldEntry* e = find_field(s, file);
  std::optional<FieldEntry> ahead;
  if (e == nullptr && is_file_number(file)) {
    ahead = layout_ahead(s, file);
    if (ahead) e = &*ahead;
  }
  if (e == nullptr || !is_file_number(file)) return report_error(s, kNotWellFormed);
  s.rewrite(s.i, ":");
  // Only a PRINT or INPUT is taken along: anything else stays for the driver, so that a
  // misplaced SEEK does not swallow the statement after it (an END IF, say).
  std::string next = following(s);
  if (next.starts_with("?")) next = "PRINT" + next.substr(1);
  const bool writes = next.starts_with("PRINT(");
  if (!writes && !next.starts_with("INPUT(")) return report_error(s, kNotWellFormed);
  ++s.i;
  s.rewrite(s.i, next);
  if (!check_consumed(s)) return;
  split_statement_list(s, 6);
  if (!closed(s) || !is_file_number(s.parts[0])) return report_error(s, kNotWellFormed);
  if (writes)
    write_record(s, *e, file, record);
  else
    read_record(s, *e, file, record);
}

// INPUT(#f,v1,...) or INPUT(v1,...)  ->  INPUT #f,v1,...
void translate_input(CompilerState& s) {
  split_statement_list(s, 6);
  if (!input_list_ok(s)) return report_error(s, kNotWellFormed);
  s.rewrite(s.i, "INPUT " + statement_list(s, 6));
}

}  // namespace compiler
