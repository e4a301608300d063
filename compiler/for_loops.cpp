// FOR loops over a range or a value list, END FOR and EXIT.
// A DAVO FOR loop becomes plain BASIC assignments and jumps: the FOR line sets the control
// variable, the END FOR line steps it and jumps back, so the test sits at the end and the
// body always runs once. A value list is stored, at each pass of the FOR line, in a list
// array of that FOR statement's own and walked with an index of its own (ZT.7( and ZT.7% for
// the list at line 7): a procedure called from the loop body may run value lists of its own
// without moving the caller's.
// EXIT becomes a GOTO without target, completed by resolve_exits when its loop closes.
#include "compiler/for_loops.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "compiler/blocks.h"
#include "compiler/errors.h"
#include "compiler/lexical.h"

namespace compiler {

namespace {

constexpr int kErrorMalformed = 5;
constexpr int kErrorNoOpenLoop = 8;
constexpr int kErrorTooDeep = 9;
constexpr int kErrorBadControl = 13;
constexpr int kControlColumn = 5;  // where the control variable starts in "FOR v=..."
constexpr int kFatalTable = 9;

constexpr float kSingleMax = 1.701411e38f;
constexpr float kSingleMin = 2.938736e-39f;

constexpr const char* kCountedForm = "0";
constexpr const char* kListForm = "1";

// ForEntry field positions.
enum { kTarget = 0, kVariable = 1, kStart = 2, kLimit = 3, kStep = 4, kForm = 5 };

// List array and index variable of list depth 1..3 share this stem.
const char* list_stem(int list_depth) {
  static const char* const stems[] = {"ZT", "ZU", "ZV"};
  return stems[list_depth - 1];
}

// The name of the list array and of the index of the value list at statement i: the stem of
// its depth, "." and the statement's number (ZT.7). BASIC takes a "." inside a name; a DAVO
// program can read such a name but never assign it, nor declare or index an array by it.
std::string list_array_name(int list_depth, int i) {
  return std::string(list_stem(list_depth)) + "." + std::to_string(i);
}

// The FOR table entry of a new loop at depth d; a loop rejected half-way must not leave
// the END FOR to read what an earlier loop at the same depth stored there.
ForEntry& fresh_entry(CompilerState& s, int d) {
  s.fors[d] = ForEntry{};
  return s.fors[d];
}

bool bad_control_variable(const std::string& v) {
  const NameInfo info = analyse_name(v);
  return !info.valid || info.suffix == '$';
}

// A list value is accepted only in the form BASIC itself prints it.
bool plain_number(const std::string& x) {
  const std::string printed = single_number_text(x);
  if (printed.empty()) return false;
  return printed[0] == '-' ? printed == x : printed == " " + x;
}

// One FOR level deeper, with a cleared table entry; nullptr (error 9 reported) past the
// deepest level.
ForEntry* open_for_entry(CompilerState& s) {
  ++s.for_depth;
  if (s.for_depth > kMaxFor) {
    report_error(s, kErrorTooDeep);
    return nullptr;
  }
  return &fresh_entry(s, s.for_depth);
}

}  // namespace

std::string single_number_text(const std::string& literal) {
  if (literal.empty()) return "";
  for (char c : literal)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'E' || c == '+' || c == '-')) return "";
  char* end = nullptr;
  const float value = std::strtof(literal.c_str(), &end);
  if (end != literal.c_str() + literal.size() || !std::isfinite(value)) return "";
  // The interpreter's single precision spans about 2.9E-39 to 1.7E+38: beyond it VAL
  // overflows, below it the value is 0.
  if (std::fabs(value) > kSingleMax) return "";
  if (std::fabs(value) < kSingleMin) return " 0";

  // Seven significant digits, as single precision prints; trailing zeros dropped.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6e", std::fabs(static_cast<double>(value)));
  std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 6);
  const int exponent = std::atoi(buf + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int nd = static_cast<int>(digits.size());

  std::string text = value < 0 ? "-" : " ";
  if (exponent >= 0 && exponent <= 6) {
    std::string whole = digits.substr(0, std::min(nd, exponent + 1));
    whole.append(std::max(0, exponent + 1 - nd), '0');
    text += whole;
    if (nd > exponent + 1) text += "." + digits.substr(exponent + 1);
  } else if (exponent < 0 && -exponent - 1 + nd <= 7) {
    text += "." + std::string(-exponent - 1, '0') + digits;
  } else {
    text += digits.substr(0, 1);
    if (nd > 1) text += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += e;
  }
  return text;
}

// FOR v=a TO b [STEP c]   ->   v=a
void translate_for(CompilerState& s) {
  ForEntry* opened = open_for_entry(s);
  if (!opened) return;
  ForEntry& entry = *opened;
  push_block(s, kBlockFor);

  // Plain character scans: an "=" or " TO " inside a string or brackets counts too.
  const std::string st = s.cur();
  const size_t eq = st.find('=', 4);
  if (eq == std::string::npos) {
    report_error(s, kErrorMalformed);
    return;
  }
  const std::string v = st.substr(4, eq - 4);
  const size_t to = st.find(" TO ", eq + 1);
  if (to == std::string::npos) {
    report_error(s, kErrorMalformed);
    return;
  }
  const std::string a = st.substr(eq + 1, to - eq - 1);
  const size_t limit_from = to + 4;
  const size_t step_at = st.find(" STEP ", limit_from);
  const std::string b = st.substr(limit_from, step_at == std::string::npos
                                                  ? std::string::npos
                                                  : step_at - limit_from);
  const std::string c = step_at == std::string::npos ? "1" : st.substr(step_at + 6);

  entry.f[kTarget] = line_text(s.i + 1);
  entry.f[kVariable] = v;
  entry.f[kStart] = a;
  entry.f[kLimit] = b;
  entry.f[kStep] = c;
  entry.f[kForm] = kCountedForm;
  s.rewrite(s.i, v + "=" + a);

  if (bad_control_variable(v)) {
    report_error(s, kErrorBadControl, kControlColumn);
    return;
  }
  if (v.empty() || a.empty() || b.empty()) report_error(s, kErrorMalformed);
}

// FOR v=(x1,...,xn) DO   ->   ZT.i( 1)=x1:...:ZT.i( n)=xn:ZT.i%=1:v=ZT.i(1)   (i: this line)
// The index is set here, so every pass over the loop starts at the first value.
void translate_for_list(CompilerState& s) {
  ForEntry* opened = open_for_entry(s);
  if (!opened) return;
  ForEntry& entry = *opened;
  // Marked as a value list before anything can fail: its END FOR must give back the list
  // level taken here, also for a loop refused below.
  entry.f[kForm] = kListForm;
  push_block(s, kBlockFor);
  ++s.list_depth;
  if (s.list_depth > kMaxListDepth) {
    report_error(s, kErrorTooDeep);
    return;
  }
  entry.list_array = list_array_name(s.list_depth, s.i);
  const std::string& stem = entry.list_array;

  const std::string st = s.cur();
  const size_t eq = st.find('=', 4);
  if (eq == std::string::npos) {
    report_error(s, kErrorMalformed);
    return;
  }
  const std::string v = st.substr(4, eq - 4);
  entry.f[kVariable] = v;
  entry.f[kStart] = "1";
  entry.f[kStep] = "1";
  if (eq + 1 >= st.size() || st[eq + 1] != '(') {
    report_error(s, kErrorMalformed);
    return;
  }

  // Values end at "," or ")"; neither nesting nor strings are looked for inside the list.
  std::string list = stem + "(";
  int k = 1;
  size_t from = eq + 2;
  for (;;) {
    const size_t end = st.find_first_of(",)", from);
    if (end == std::string::npos) {
      report_error(s, kErrorMalformed);
      return;
    }
    const std::string x = st.substr(from, end - from);
    if (!plain_number(x)) {
      report_error(s, kErrorMalformed);
      return;
    }
    // The list array is never dimensioned: BASIC would stop at the 11th element.
    if (k > kMaxListValues) {
      report_error(s, kErrorTooDeep);
      return;
    }
    list += line_text(k) + ")=" + x + ":";
    if (st[end] == ')') {
      // Text between the list and " DO" would be dropped without a word.
      if (end + 4 != st.size()) {
        report_error(s, kErrorMalformed);
        return;
      }
      break;
    }
    list += stem + "(";
    ++k;
    from = end + 1;
  }
  entry.f[kTarget] = line_text(s.i + 1);
  entry.f[kLimit] = line_text(k);
  s.rewrite(s.i, list + stem + "%=1:" + v + "=" + stem + "(1)");

  if (bad_control_variable(v)) report_error(s, kErrorBadControl, kControlColumn);
}

// END FOR, counted:    v=v+c:IF (v<=b AND c>=0) OR (v>=b AND c<0) GOTO target
// END FOR, value list: ZT.i%=ZT.i%+1:IF ZT.i%<= n THEN v=ZT.i(ZT.i%):GOTO target
void translate_end_for(CompilerState& s) {
  const int d = s.for_depth;
  if (d < 1) {
    report_error(s, kErrorNoOpenLoop);
    return;
  }
  pop_block(s, kBlockFor);
  resolve_exits(s, 10 * kBlockFor + d);
  // A ninth nested FOR was refused its table entry: its END FOR has nothing to read.
  if (d > kMaxFor) fatal_runtime(kFatalTable);
  const ForEntry& e = s.fors[d];
  const std::string& v = e.f[kVariable];
  if (e.f[kForm] == kListForm) {
    // A fourth nested list was refused at its FOR (error 9): it has no list array, so its
    // END FOR only closes it, and the loops around it close as usual.
    if (s.list_depth > kMaxListDepth) {
      --s.for_depth;
      --s.list_depth;
      return;
    }
    if (s.list_depth < 1) fatal_runtime(kFatalTable);
    const std::string& z = e.list_array;
    s.rewrite(s.i, z + "%=" + z + "%+1:IF " + z + "%<=" + e.f[kLimit] + " THEN " + v + "=" +
                       z + "(" + z + "%):GOTO" + e.f[kTarget]);
    --s.for_depth;
    --s.list_depth;
    return;
  }
  const std::string& b = e.f[kLimit];
  const std::string& c = e.f[kStep];
  s.rewrite(s.i, v + "=" + v + "+" + c + ":IF (" + v + "<=" + b + " AND " + c + ">=0) OR (" + v +
                     ">=" + b + " AND " + c + "<0) GOTO" + e.f[kTarget]);
  --s.for_depth;
}

// EXIT             ->    GOTO      (target appended when the loop closes)
// EXIT IF cond     ->   IF cond GOTO
void translate_exit(CompilerState& s) {
  const std::string st = s.cur();
  // Only the condition form may follow the word, and it needs a condition.
  if (st != "EXIT" && (st.compare(0, 8, "EXIT IF ") != 0 || st.size() == 8)) {
    report_error(s, kErrorMalformed);
    return;
  }
  if (s.for_depth == 0 && s.while_depth == 0 && s.repeat_depth == 0) {
    report_error(s, kErrorMalformed);
    return;
  }
  int loop_id = 0;
  for (int k = s.block_depth - 1; k >= 0 && loop_id == 0; --k) {
    const int code = s.blocks[k];
    if (code == kBlockWhile) loop_id = 10 * code + s.while_depth;
    if (code == kBlockFor) loop_id = 10 * code + s.for_depth;
    if (code == kBlockRepeat) loop_id = 10 * code + s.repeat_depth;
  }
  // A loop counted in its depth but absent from the block stack was itself refused.
  if (loop_id == 0) {
    report_error(s, kErrorMalformed);
    return;
  }
  if (s.exit_count >= kMaxExits) {
    // The 31st pending EXIT already said so; a further one is refused without a slot.
    report_error(s, kErrorTooDeep);
    return;
  }
  s.exits[s.exit_count] = ExitEntry{loop_id, s.i};
  ++s.exit_count;
  if (s.exit_count > kMaxExits - 1) {
    report_error(s, kErrorTooDeep);
    return;
  }
  s.rewrite(s.i, (st.size() > 5 ? st.substr(5) : std::string()) + " GOTO");
}

}  // namespace compiler
