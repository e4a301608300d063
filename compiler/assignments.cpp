// Assignments, whole-array copies and procedure calls. DAVO expressions are already BASIC once
// the statement checks have rewritten them, so an assignment mostly passes through; a call
// becomes copy-in assignments to the formal parameters, a GOSUB, and copy-out assignments.
#include "compiler/assignments.h"

#include <array>

#include "compiler/errors.h"
#include "compiler/lexical.h"

namespace compiler {

namespace {

// BASIC's VAL on a bound text: an optional sign and the leading digits; anything else is 0.
// Bounds come from the array table, where a constant may have left any single token.
int bound_value(const std::string& t) {
  size_t k = 0;
  bool negative = false;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) negative = t[k++] == '-';
  long value = 0;
  for (; k < t.size() && t[k] >= '0' && t[k] <= '9'; ++k) {
    value = value * 10 + (t[k] - '0');
    if (value > 32767) value = 32767;  // BASIC would refuse such an array long before
  }
  return static_cast<int>(negative ? -value : value);
}

const ArrayEntry* find_array(const CompilerState& s, const std::string& name) {
  for (int k = 1; k <= s.array_count; ++k)
    if (s.arrays[k].name == name + "[") return &s.arrays[k];
  return nullptr;
}

bool is_constant(const CompilerState& s, const std::string& name) {
  for (int k = s.const_count; k >= 1; --k)
    if (s.consts[k].name == name) return true;
  return false;
}

// The actual parameters of a call: list 1 the inputs, list 0 the outputs.
struct Actuals {
  std::array<std::array<std::string, kMaxParams>, 2> list{};
  std::array<int, 2> count{};
};

void collect_actuals(CompilerState& s, Actuals& a) {
  const int len = static_cast<int>(s.cur().size());
  const int open = find_char(s, '(', 1, len);
  if (open == 0) return;
  split_parts(s, open + 1, len - 1);
  int list = 1;
  for (int k = 0; k <= s.last_part; ++k) {
    if (!s.parts[k].empty()) {
      if (a.count[list] >= kMaxParams) fatal_runtime(9);
      a.list[list][a.count[list]++] = s.parts[k];
    }
    if (k == s.last_input_part) list = 0;
  }
}

// Builds the call text up to the first fault; false (after reporting it) when there is one.
bool build_call(CompilerState& s, int p, const Actuals& a, std::string& text) {
  Procedure& proc = s.procs[p];
  // A list may use all ten entries: it then ends after the tenth without an empty pair.
  for (int k = 0; k < kMaxParams; ++k) {
    const std::string& formal = proc.params[1][k];
    const std::string& actual = a.list[1][k];
    if (formal.empty() && actual.empty()) break;
    if (formal.empty() || actual.empty()) {
      report_error(s, 5);
      return false;
    }
    if (formal.ends_with("()")) {
      const ArrayCopy copy = array_copy(s, formal, actual);
      if (!copy.ok) {
        report_error(s, 5);
        return false;
      }
      text += copy.text + ":";
      continue;
    }
    if (!analyse_name(formal).valid) {
      report_error(s, 5);
      return false;
    }
    const bool function_param = formal.starts_with("FN") && formal.ends_with(")");
    text += (function_param ? "DEF " + formal : formal) + "=" + actual + ":";
  }

  text += "GOSUB" + str_number(proc.start + 1) + ":";
  if (proc.start == kForwardMark) {
    if (s.call_site_count >= kMaxCallSites) fatal_runtime(9);
    s.call_sites[++s.call_site_count] = CallSite{s.i, p};
  }

  for (int k = 0; k < kMaxParams; ++k) {
    const std::string& formal = proc.params[0][k];
    const std::string& actual = a.list[0][k];
    if (formal.empty() && actual.empty()) break;
    if (formal.empty() || actual.empty()) {
      report_error(s, 3);
      return false;
    }
    if (actual.ends_with("()")) {
      const ArrayCopy copy = array_copy(s, actual, formal);
      if (!copy.ok) {
        report_error(s, 5);
        return false;
      }
      text += copy.text + ":";
      continue;
    }
    // A constant may not be assigned, neither directly nor as the output of a call.
    if (!analyse_name(actual).valid || is_constant(s, actual)) {
      report_error(s, 5);
      return false;
    }
    text += actual + "=" + formal + ":";
  }
  return true;
}

}  // namespace

int find_procedure(const CompilerState& s, const std::string& token) {
  for (int p = s.proc_count; p >= 1; --p)
    if (s.procs[p].name == token) return p;
  return 0;
}

// A()=B()  ->  FOR ZQ=0 TO 10:A(ZQ)=B(ZQ):NEXT   (nested over ZR and ZS for 2 and 3 dimensions)
// Under OPTION BASE 1 there is no element 0, so the loops start at the array base.
ArrayCopy array_copy(const CompilerState& s, std::string d, std::string src) {
  ArrayCopy out;
  if (!d.ends_with("()") || !src.ends_with("()")) return out;
  d.resize(d.size() - 2);
  src.resize(src.size() - 2);
  const NameInfo dn = analyse_name(d), sn = analyse_name(src);
  if (!dn.valid || dn.has_paren || !sn.valid || sn.has_paren || dn.suffix != sn.suffix) return out;
  const ArrayEntry* da = find_array(s, d);
  const ArrayEntry* sa = find_array(s, src);
  if (da == nullptr || sa == nullptr || da->dims != sa->dims) return out;
  const int dims = sa->dims;
  if (dims < 1 || dims > 3 || static_cast<int>(sa->bounds.size()) != dims ||
      static_cast<int>(da->bounds.size()) != dims)
    return out;
  std::array<int, 3> b{};
  for (int k = 0; k < dims; ++k) {
    b[k] = bound_value(sa->bounds[k]);
    if (b[k] > bound_value(da->bounds[k])) return out;
  }
  const std::string from = "=" + std::to_string(s.option_base == 1 ? 1 : 0) + " TO";
  static const char* const kCounters[3] = {"ZQ", "ZR", "ZS"};
  std::string loops, index, nexts;
  for (int k = 0; k < dims; ++k) {
    loops += std::string(k == 0 ? "" : ":") + "FOR " + kCounters[k] + from + str_number(b[k]);
    index += std::string(k == 0 ? "" : ",") + kCounters[k];
    nexts += std::string(k == 0 ? "" : ":") + "NEXT";
  }
  out.text = loops + ":" + d + "(" + index + ")=" + src + "(" + index + "):" + nexts;
  out.ok = true;
  return out;
}

// NAME=expression  ->  unchanged;  A[]=B[]  ->  the array copy
void translate_assignment(CompilerState& s) {
  if (s.keyword > 0) {
    report_error(s, 5);
    return;
  }
  const std::string text = s.cur();
  const int eq = find_char(s, '=', 1, static_cast<int>(text.size()));
  if (eq == 0) {
    report_error(s, 5);
    return;
  }
  const std::string left = text.substr(0, eq - 1);
  if (!analyse_name(left).valid || left.starts_with("FN") || left == "PRINT" || left == "ERR") {
    report_error(s, 5);
    return;
  }
  // A left side written as a whole array is only ever a copy: BASIC has no A()=... of its
  // own, so anything else (A[]=B[]+1, A[]=0) would stop the program with a syntax error.
  if (left.ends_with("()")) {
    const ArrayCopy copy = array_copy(s, left, text.substr(eq));
    if (!copy.ok) {
      report_error(s, 5);
      return;
    }
    s.rewrite(s.i, copy.text);
  }
}

// NAME(IN1,IN2->OUT1)  ->  F1=IN1:F2=IN2:GOSUB start+1:OUT1=G1:
// A call of a procedure still declared only FORWARD gets GOSUB 32767, completed at the end.
void translate_procedure_call(CompilerState& s) {
  const int p = find_procedure(s, s.tokens[1]);
  if (p == 0) {
    translate_assignment(s);
    return;
  }
  // Whatever follows the name or the closing ")" would be lost from the call (SALUTA=5
  // would silently become a bare call), so such a statement is not a call.
  const std::string& name = s.procs[p].name;
  const bool with_list = !name.empty() && name.back() == '(';
  if (with_list ? statement_not_closed(s) : s.cur() != name) {
    report_error(s, 5);
    return;
  }
  Actuals actuals;
  collect_actuals(s, actuals);
  std::string text;
  build_call(s, p, actuals, text);
  s.rewrite(s.i, text);
  s.procs[p].called = true;
}

}  // namespace compiler
