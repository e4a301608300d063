// Other statements: CHAIN, CALL, POKE, DATA, RANDOMIZE, SWAP, PAUSE and SHELL, each a
// keyword with a parenthesised list that maps onto one BASIC statement (PAUSE onto a short
// waiting loop). The translators check the shape of the list and copy the arguments; every
// failed check is error 5 and leaves the statement as it was.
#include "compiler/other_statements.h"

#include "compiler/errors.h"
#include "compiler/io_statements.h"
#include "compiler/lexical.h"

namespace compiler {
namespace {

constexpr int kNotWellFormed = 5;

bool closed(const CompilerState& s) { return !statement_not_closed(s); }

// The constant table is searched from its last entry, as everywhere else.
bool is_constant(const CompilerState& s, const std::string& name) {
  for (int k = s.const_count; k >= 1; --k)
    if (s.consts[k].name == name) return true;
  return false;
}

// A list of exactly `count` parts in a closed statement. An empty part is no argument:
// "RANDOMIZE()", "CHAIN ", "POKE ," or a PAUSE loop without its limit would only stop the
// program with a syntax error when the line runs.
bool shape_ok(CompilerState& s, int open, int count) {
  split_statement_list(s, open);
  if (!closed(s) || s.last_part != count - 1) return false;
  for (int k = 0; k <= s.last_part; ++k)
    if (s.parts[k].empty()) return false;
  return true;
}

}  // namespace

// CHAIN("PROG")  ->  CHAIN"PROG"        CHAIN(P$)  ->  CHAIN P$
// A name written against the keyword would make one word of them ("CHAINP$"), which BASIC
// does not read as CHAIN, so anything but a quoted name gets a blank between.
void translate_chain(CompilerState& s) {
  if (!shape_ok(s, 6, 1)) return report_error(s, kNotWellFormed);
  const std::string& arg = s.parts[0];
  s.rewrite(s.i, (!arg.empty() && arg[0] == '"' ? "CHAIN" : "CHAIN ") + arg);
}

// CALL(R)  ->  CALL R        CALL(R,A,B%)  ->  CALL R(A,B%)
void translate_call(CompilerState& s) {
  split_statement_list(s, 5);
  for (int k = 0; k <= s.last_part; ++k) {
    NameInfo n = analyse_name(s.parts[k]);
    if (!n.valid || n.has_paren) return report_error(s, kNotWellFormed);
  }
  if (!closed(s)) return report_error(s, kNotWellFormed);
  std::string out = "CALL " + s.parts[0];
  if (s.last_part > 0) {
    out += "(";
    for (int k = 1; k <= s.last_part; ++k) out += (k > 1 ? "," : "") + s.parts[k];
    out += ")";
  }
  s.rewrite(s.i, out);
}

// POKE(address,value)  ->  POKE address,value
void translate_poke(CompilerState& s) {
  if (!shape_ok(s, 5, 2)) return report_error(s, kNotWellFormed);
  s.rewrite(s.i, "POKE " + statement_list(s, 5));
}

// DATA(list)  ->  DATA list
void translate_data(CompilerState& s) {
  if (!closed(s)) return report_error(s, kNotWellFormed);
  s.rewrite(s.i, "DATA " + statement_list(s, 5));
}

// RANDOMIZE(seed)  ->  RANDOMIZE(seed), which BASIC reads as it stands.
void translate_randomize(CompilerState& s) {
  if (!shape_ok(s, 10, 1)) return report_error(s, kNotWellFormed);
}

// SWAP(a,b)  ->  SWAP a,b   (two variables of one type, neither a constant)
void translate_swap(CompilerState& s) {
  if (!shape_ok(s, 5, 2)) return report_error(s, kNotWellFormed);
  const NameInfo a = analyse_name(s.parts[0]);
  if (!a.valid || is_constant(s, s.parts[0])) return report_error(s, kNotWellFormed);
  const NameInfo b = analyse_name(s.parts[1]);
  if (!b.valid || b.suffix != a.suffix || is_constant(s, s.parts[1]))
    return report_error(s, kNotWellFormed);
  s.rewrite(s.i, "SWAP " + s.parts[0] + "," + s.parts[1]);
}

// PAUSE(seconds)  ->  ZQ=TIMER:WHILE TIMER-ZQ-86400*(TIMER<ZQ)<=seconds:WEND
// TIMER counts the seconds since midnight and starts again from 0 there; the correction
// term adds the day back when the clock has wrapped, so a pause across midnight still ends.
void translate_pause(CompilerState& s) {
  if (!shape_ok(s, 6, 1)) return report_error(s, kNotWellFormed);
  s.rewrite(s.i, "ZQ=TIMER:WHILE TIMER-ZQ-86400*(TIMER<ZQ)<=" + statement_list(s, 6) + ":WEND");
}

// SHELL(command)  ->  SHELL command      SHELL()  ->  "SHELL " (the command processor itself)
// The command text goes to the interpreter's command processor as the program's author
// wrote it: running it is what the statement is for.
void translate_shell(CompilerState& s) {
  split_statement_list(s, 6);
  if (!closed(s) || s.last_part != 0) return report_error(s, kNotWellFormed);
  s.rewrite(s.i, "SHELL " + statement_list(s, 6));
}

}  // namespace compiler
