// Control statements: WHILE, REPEAT ... UNTIL, IF ... THEN ... ELSE ... END IF, CASE with
// its labels and OTHERWISE. Every statement keeps its own BASIC line, so a structure turns
// into jumps between those lines: the opening line tests and jumps forward, the closing
// line jumps back or is a plain ":". Forward targets lie past statements not translated
// yet; the per-kind stacks remember which line still waits for its target, and the
// closing statement appends it there.
#include "compiler/control.h"

#include "compiler/blocks.h"
#include "compiler/errors.h"
#include "compiler/lexical.h"

namespace compiler {

namespace {

constexpr int kErrorMalformed = 5;
constexpr int kErrorNoOpen = 8;
constexpr int kErrorTooDeep = 9;

// The statement from 1-based column `column` on.
std::string from_column(const std::string& text, size_t column) {
  return text.size() >= column ? text.substr(column - 1) : std::string();
}

}  // namespace

// WHILE cond   ->   IF NOT (cond) GOTO      (target: the line after END WHILE)
void translate_while(CompilerState& s) {
  if (s.while_depth >= kMaxWhile) {
    report_error(s, kErrorTooDeep);
    return;
  }
  ++s.while_depth;
  push_block(s, kBlockWhile);
  s.whiles[s.while_depth] = s.i;
  s.rewrite(s.i, "IF NOT (" + from_column(s.cur(), 7) + ") GOTO");
}

// END WHILE   ->   GOTO w      (w: the WHILE line, which gets its exit target here)
void translate_end_while(CompilerState& s) {
  if (s.while_depth == 0) {
    report_error(s, kErrorNoOpen);
    return;
  }
  pop_block(s, kBlockWhile);
  resolve_exits(s, 10 * kBlockWhile + s.while_depth);
  const int w = s.whiles[s.while_depth];
  s.rewrite(s.i, "GOTO" + line_text(w));
  s.append(w, line_text(s.i + 1));
  --s.while_depth;
}

// REPEAT   ->   :      (the loop goes back to the line after it)
void translate_repeat(CompilerState& s) {
  if (s.repeat_depth >= kMaxRepeat) {
    report_error(s, kErrorTooDeep);
    return;
  }
  ++s.repeat_depth;
  push_block(s, kBlockRepeat);
  s.rewrite(s.i, ":");
  s.repeats[s.repeat_depth] = s.i + 1;
}

// UNTIL cond   ->   IF NOT (cond) GOTO r
void translate_until(CompilerState& s) {
  if (s.repeat_depth == 0) {
    report_error(s, kErrorNoOpen);
    return;
  }
  pop_block(s, kBlockRepeat);
  resolve_exits(s, 10 * kBlockRepeat + s.repeat_depth);
  s.rewrite(s.i, "IF NOT (" + from_column(s.cur(), 7) + ") GOTO" +
                     line_text(s.repeats[s.repeat_depth]));
  --s.repeat_depth;
}

// IF cond   ->   IF NOT (cond) GOTO      (target: after ELSE, or after END IF)
void translate_if(CompilerState& s) {
  if (s.if_depth >= kMaxIf) {
    report_error(s, kErrorTooDeep);
    return;
  }
  ++s.if_depth;
  push_block(s, kBlockIf);
  if (s.next() != "THEN") {
    report_error(s, kErrorMalformed);
    return;
  }
  s.ifs[s.if_depth].patch = s.i;
  s.rewrite(s.i, "IF NOT (" + from_column(s.cur(), 4) + ") GOTO");
}

// THEN   ->   :
void translate_then(CompilerState& s) {
  IfLevel& level = s.ifs[s.if_depth];
  if (s.if_depth == 0 || level.then_seen) {
    report_error(s, kErrorMalformed);
    return;
  }
  level.then_seen = true;
  s.rewrite(s.i, ":");
}

// ELSE   ->   GOTO      (target: after END IF; the IF test now lands after this line)
void translate_else(CompilerState& s) {
  IfLevel& level = s.ifs[s.if_depth];
  if (s.if_depth == 0 || level.else_seen) {
    report_error(s, kErrorMalformed);
    return;
  }
  level.else_seen = true;
  s.rewrite(s.i, "GOTO");
  s.append(level.patch, line_text(s.i + 1));
  level.patch = s.i;
}

// END IF   ->   :
void translate_end_if(CompilerState& s) {
  if (s.if_depth == 0) {
    report_error(s, kErrorNoOpen);
    return;
  }
  pop_block(s, kBlockIf);
  IfLevel& level = s.ifs[s.if_depth];
  level.then_seen = false;
  level.else_seen = false;
  s.rewrite(s.i, ":");
  s.append(level.patch, line_text(s.i + 1));
  --s.if_depth;
}

// CASE sel OF   ->   :      (the labels compare their values with sel)
void translate_case(CompilerState& s) {
  if (s.case_depth >= kMaxCase) {
    report_error(s, kErrorTooDeep);
    return;
  }
  ++s.case_depth;
  const std::string st = s.cur();
  // "CASE OF" has no selector at all: as malformed as a missing " OF".
  if (!st.ends_with(" OF") || st.size() <= 8) {
    report_error(s, kErrorMalformed, static_cast<int>(st.size()));
    return;
  }
  push_block(s, kBlockCase);
  CaseLevel& level = s.cases[s.case_depth];
  level = CaseLevel{};  // nothing of an earlier CASE at this depth carries over
  level.selector = st.substr(5, st.size() - 8);
  s.rewrite(s.i, ":");
  if (!s.next().ends_with("->")) {
    report_error(s, kErrorMalformed);
    return;
  }
  level.label_open = false;
}

// v1,v2,...->   ->   IF v1<>sel AND v2<>sel ... GOTO      (target: the next label's test,
// OTHERWISE or END CASE)
void translate_case_label(CompilerState& s) {
  if (s.case_depth == 0) {
    report_error(s, kErrorMalformed);
    return;
  }
  CaseLevel& level = s.cases[s.case_depth];
  if (level.label_open) {
    report_error(s, kErrorTooDeep);
    return;
  }
  level.label_open = true;
  // OTHERWISE already took the last test's jump: a label after it could never be reached,
  // and a second target appended to that jump would break the line.
  if (level.otherwise) {
    report_error(s, kErrorMalformed);
    return;
  }
  const int len = static_cast<int>(s.cur().size());
  split_parts(s, 1, len - 2);
  std::string text = "IF ";
  for (int p = 0; p <= s.last_part; ++p) {
    // An empty value ("->" alone, "1,,2->") would leave BASIC a bare "<>".
    if (s.parts[p].empty()) {
      report_error(s, kErrorMalformed);
      return;
    }
    text += s.parts[p] + "<>" + level.selector + (p < s.last_part ? " AND " : " GOTO");
  }
  s.rewrite(s.i, text);
  if (level.label_count > 0) s.append(level.open_label, line_text(s.i));
  level.open_label = s.i;
}

// END ->   ->   GOTO      (target: END CASE)
void translate_case_label_end(CompilerState& s) {
  if (s.case_depth == 0) {
    report_error(s, kErrorMalformed);
    return;
  }
  CaseLevel& level = s.cases[s.case_depth];
  s.rewrite(s.i, "GOTO");
  if (level.label_count >= kMaxCaseLabels) {
    report_error(s, kErrorTooDeep);
    return;
  }
  ++level.label_count;
  if (!level.label_open) {
    report_error(s, kErrorNoOpen);
    return;
  }
  level.label_open = false;
  level.end_jumps[level.label_count] = s.i;
}

// OTHERWISE   ->   :      (the last label's test lands here)
void translate_otherwise(CompilerState& s) {
  CaseLevel& level = s.cases[s.case_depth];
  if (s.case_depth == 0 || level.otherwise || level.label_open) {
    report_error(s, kErrorMalformed);
    return;
  }
  s.rewrite(s.i, ":");
  s.append(level.open_label, line_text(s.i));
  level.otherwise = true;
}

// END CASE   ->   :      (every END -> jumps here, and so does the last test without
// OTHERWISE)
void translate_end_case(CompilerState& s) {
  if (s.case_depth == 0) {
    report_error(s, kErrorNoOpen);
    return;
  }
  pop_block(s, kBlockCase);
  CaseLevel& level = s.cases[s.case_depth];
  s.rewrite(s.i, ":");
  for (int k = 1; k <= level.label_count; ++k) {
    s.append(level.end_jumps[k], line_text(s.i));
    level.end_jumps[k] = 0;
  }
  if (!level.otherwise) s.append(level.open_label, line_text(s.i));
  level.otherwise = false;
  level.label_count = 0;
  --s.case_depth;
}

}  // namespace compiler
