// Program structure: the PROGRAM header, one-line FUNCTIONs, PROCEDURE headers (with FORWARD),
// END PROCEDURE, EXCEPTION, END EXCEPTION, the main BEGIN and END PROGRAM. Procedures stay in
// place as GOSUB targets, straight-line execution jumps over them from the last declaration to
// the main BEGIN, and the EXCEPTION block becomes the program's ON ERROR handler.
#include "compiler/structure.h"

#include <algorithm>

#include "compiler/errors.h"
#include "compiler/layout.h"
#include "compiler/lexical.h"

namespace compiler {

namespace {

// The definitions of the three preset functions FRC(, ASN( and ACS( ride on the header line so
// that they exist before any statement can use them. The arc sine goes through the half
// angle, ASN(X)=2*ATN(X/(1+SQR(1-X*X))): its divisor is at least 1 on the whole range -1..1,
// where ATN(X/SQR(1-X*X)) divides by zero at both ends.
const char kProgramHeader[] =
    "MACHINE$=\"PCIBM\":DEF FNFRC(X)=-(X>=0)*(X-INT(X))-(X<0)*(X-1-INT(X))"
    ":DEF FNASN(X)=2*ATN(X/(1+SQR(1-X*X))):DEF FNACS(X)=2*ATN(1)-FNASN(X)";

// 1-based substring from..to of the current statement (empty when the range is empty).
std::string columns(const CompilerState& s, int from, int to) {
  const std::string& t = s.src[s.i];
  if (from < 1) from = 1;
  if (to > static_cast<int>(t.size())) to = static_cast<int>(t.size());
  if (from > to) return {};
  return t.substr(from - 1, to - from + 1);
}

int length(const CompilerState& s) { return static_cast<int>(s.src[s.i].size()); }

// Blocks still open where a procedure or the program ends are reported but left on the stack:
// closing them here would hide the same fault from every later END PROCEDURE.
void open_block_check(CompilerState& s) {
  if (s.block_depth > 0) report_error(s, 4, 1, " :" + str_number(s.block_depth));
}

// END PROCEDURE or END EXCEPTION without an open block (error 8), mostly the end of a block
// whose header was refused: the main body still begins when BEGIN follows, so that the
// refused header is not also reported as a broken program layout at END PROGRAM.
void close_without_block(CompilerState& s) {
  report_error(s, 8);
  if (s.i < s.n && s.next() == "BEGIN") s.main_body = true;
}

bool is_constant_name(const CompilerState& s, const std::string& name) {
  for (int k = 1; k <= s.const_count; ++k)
    if (s.consts[k].name == name) return true;
  return false;
}

// "Table full or parameters that do not match": also a FORWARD procedure defined with
// other parameters than its declaration.
constexpr int kErrorParameters = 3;

// A function parameter of a header, F(X), stands there as FNF(X) after the statement checks.
bool is_function_parameter(const std::string& part) {
  return part.size() >= 3 && part.compare(0, 2, "FN") == 0 && part.back() == ')';
}

// The parameter lists of the header whose "(" stands at column open into proc: list 1 the
// inputs, list 0 the outputs (after "->"); empty parts are skipped. False after error 5 for
// an output that is a function or a parameter that is a constant.
bool read_parameter_lists(CompilerState& s, int open, Procedure& proc) {
  split_parts(s, open + 1, length(s) - 1);
  int list = 1;
  for (int k = 0; k <= s.last_part; ++k) {
    const std::string& part = s.parts[k];
    if (!part.empty()) {
      if (is_function_parameter(part) && list == 0) {
        report_error(s, 5);
        return false;
      }
      if (is_constant_name(s, part)) {
        report_error(s, 5);
        return false;
      }
      if (proc.param_count[list] >= kMaxParams) fatal_runtime(9);
      proc.params[list][proc.param_count[list]++] = part;
    }
    if (k == s.last_input_part) list = 0;
  }
  return true;
}

// A parameter as the header wrote it: a function parameter without the "FN" that the
// statement checks put in front of it.
std::string as_written(const std::string& part) {
  return is_function_parameter(part) ? part.substr(2) : part;
}

// Where the lists of a definition differ from those of its FORWARD declaration, place by
// place, inputs first: "C invece di A", "X di troppo", "manca B".
std::string parameter_differences(const Procedure& declared, const Procedure& defined) {
  std::string out;
  for (int list : {1, 0}) {
    const int places = std::max(declared.param_count[list], defined.param_count[list]);
    for (int k = 0; k < places; ++k) {
      const std::string d = as_written(declared.params[list][k]);
      const std::string g = as_written(defined.params[list][k]);
      if (d == g) continue;
      if (!out.empty()) out += ", ";
      if (d.empty())
        out += g + " di troppo";
      else if (g.empty())
        out += "manca " + d;
      else
        out += g + " invece di " + d;
    }
  }
  return out;
}

}  // namespace

// PROGRAM name  ->  MACHINE$="PCIBM":DEF FNFRC(X)=...:DEF FNASN(X)=...:DEF FNACS(X)=...
void translate_program(CompilerState& s) {
  if (s.i != 1) {
    report_layout_fatal(s);
    return;
  }
  s.rewrite(s.i, kProgramHeader);
  after_declaration_check(s);
}

// FUNCTION NAME(P1,P2) / NAME=expression / END FUNCTION  ->  : / DEF FNNAME(P1,P2)=expression / :
void translate_function(CompilerState& s) {
  const int header = s.i;
  const int open = find_char(s, '(', 10, length(s));
  if (open == 0) {
    report_error(s, 3);
    return;
  }
  const std::string name = columns(s, 10, open - 1);
  const NameInfo info = analyse_name(name);
  if (!info.valid || info.has_paren) {
    report_error(s, 1, 10);
    return;
  }
  if (s.func_count >= kMaxFunctions) {
    report_error(s, 3);
    return;
  }
  const int entry = ++s.func_count;
  s.funcs[entry] = name + "(";

  split_parts(s, open + 1, length(s) - 1);
  std::string params;
  for (int k = 0; k <= s.last_part; ++k) {
    const NameInfo p = analyse_name(s.parts[k]);
    if (!p.valid || p.has_paren) {
      report_error(s, 1, 10);
      return;
    }
    if (k > 0) params += ",";
    params += s.parts[k];
  }
  s.rewrite(header, ":");

  // The body is checked as a statement after the declarations, so that the functions it uses
  // get their "FN" prefix. A header on the very last statements has no body to check.
  if (header + 1 > s.n) {
    report_error(s, 1);
    return;
  }
  s.i = header + 1;
  statement_checks(s);
  classify_tokens(s);
  if (!check_references(s)) {
    report_error(s, 14);
    return;
  }
  const std::string& first = s.tokens[1];
  const std::string& body = s.cur();
  if (s.token_count < 1 || first + "(" != s.funcs[entry] || body.compare(0, first.size(), first) != 0) {
    report_error(s, 1);
    return;
  }
  s.rewrite(s.i, "DEF FN" + s.funcs[entry] + params + ")" + body.substr(first.size()));

  if (header + 2 > s.n) {
    report_error(s, 5);
    return;
  }
  s.i = header + 2;
  s.reported = s.cur();
  if (s.cur() != "END FUNCTION") {
    report_error(s, 5);
    // The function is defined all the same: the statement that stands where END FUNCTION
    // should be is left to the walk, and the layout follows the body, so that a CONST after
    // it is still translated and a BEGIN after it still opens the main body.
    s.i = header + 1;
    after_declaration_check(s);
    return;
  }
  s.rewrite(s.i, ":");
  after_declaration_check(s);
}

// PROCEDURE NAME(IN1,IN2->OUT1) [FORWARD]  ->  : [:]
// Makes or completes the procedure's table entry; the body that follows is ordinary code
// entered by GOSUB at the line after this one.
void translate_procedure(CompilerState& s) {
  if (s.block_open) {
    report_error(s, 9);
    return;
  }
  int open = find_char(s, '(', 11, length(s));
  const bool has_list = open != 0;
  if (!has_list) open = length(s) + 1;
  const std::string name = columns(s, 11, open - 1);
  const NameInfo info = analyse_name(name);
  if (info.suffix != 0 || !info.valid || info.has_paren) {
    report_error(s, 1, 10);
    return;
  }
  s.block_open = true;

  // The definition of a procedure declared FORWARD: the declaration's parameters stay in
  // force, so a definition may leave its list out or repeat it, but not give another one,
  // whose names the body would use while the calls set the declared ones. The procedure is
  // defined all the same, so that its calls are not also reported as calls of nothing.
  for (int p = 1; p <= s.proc_count; ++p) {
    Procedure& proc = s.procs[p];
    if (proc.start == kForwardMark && (proc.name == name || proc.name == name + "(")) {
      proc.start = s.i;
      Procedure given;
      if (has_list && !read_parameter_lists(s, open, given)) return;
      s.rewrite(s.i, ":");
      if (has_list && (given.params != proc.params || given.param_count != proc.param_count))
        report_error(s, kErrorParameters, 1, " : " + parameter_differences(proc, given));
      return;
    }
  }

  if (s.proc_count >= kMaxProcedures) {
    report_error(s, 3);
    return;
  }
  Procedure& proc = s.procs[++s.proc_count];
  proc = Procedure{};
  proc.name = name;
  proc.start = s.i;

  if (has_list) {
    proc.name += "(";
    if (!read_parameter_lists(s, open, proc)) return;
  }
  s.rewrite(s.i, ":");

  if (s.i + 1 <= s.n && s.src[s.i + 1] == "FORWARD") {
    proc.start = kForwardMark;
    s.block_open = false;
    s.rewrite(s.i + 1, ":");
    ++s.i;
    // A declaration closes like a block: when the main BEGIN follows it, the main body
    // begins here, as it would after an END PROCEDURE.
    if (s.i + 1 <= s.n && s.src[s.i + 1] == "BEGIN") s.main_body = true;
  }
}

// END PROCEDURE  ->  RETURN
void translate_end_procedure(CompilerState& s) {
  if (!s.block_open) {
    close_without_block(s);
    return;
  }
  s.block_open = false;
  s.rewrite(s.i, "RETURN");
  if (!after_block_check(s)) return;
  open_block_check(s);
}

// EXCEPTION  ->  :   (and the main BEGIN becomes ON ERROR GOTO the line after this one)
void translate_exception(CompilerState& s) {
  if (s.main_begin_text != ":" || s.main_body || s.block_open) {
    report_error(s, 9);
    return;
  }
  s.block_open = true;
  s.main_begin_text = "ON ERROR GOTO" + str_number(s.i + 1);
  s.rewrite(s.i, ":");
}

// END EXCEPTION  ->  RESUME NEXT
void translate_end_exception(CompilerState& s) {
  if (!s.block_open) {
    close_without_block(s);
    return;
  }
  if (!after_block_check(s)) return;
  s.block_open = false;
  s.rewrite(s.i, "RESUME NEXT");
}

// BEGIN  ->  :  or  ON ERROR GOTO n   (and completes the jump over the procedures)
void translate_begin(CompilerState& s) {
  if (s.main_begin_seen) {
    report_error(s, 5);
    return;
  }
  s.rewrite(s.i, s.main_begin_text);
  s.main_begin = s.i;
  if (s.jump_over > 0) s.append(s.jump_over, str_number(s.i));
  s.main_begin_seen = true;
}

// END PROGRAM  ->  SYSTEM
void translate_end_program(CompilerState& s) {
  if (s.i != s.n || !s.main_body) {
    report_layout_fatal(s);
    return;
  }
  s.rewrite(s.i, "SYSTEM");
  s.main_begin_seen = false;
  open_block_check(s);
}

}  // namespace compiler
