// The layout rules of a program: declarations, then procedures and the EXCEPTION block,
// then the main body. The jump over the procedure part is opened here (":GOTO" on the last
// declaration) and completed by the main BEGIN.
#include "compiler/layout.h"

#include "compiler/errors.h"

namespace compiler {

namespace {
bool begins_block(const std::string& t) {
  return t.compare(0, 10, "PROCEDURE ") == 0 || t == "EXCEPTION";
}
}  // namespace

void after_declaration_check(CompilerState& s) {
  const std::string& next = s.next();
  if (s.i < s.n && begins_block(next)) {
    s.procedure_part = true;
    s.append(s.i, ":GOTO");
    s.jump_over = s.i;
  }
  if (s.i < s.n && next == "BEGIN") s.main_body = true;
}

bool after_block_check(CompilerState& s) {
  const std::string& next = s.next();
  if (s.i < s.n && next == "BEGIN") {
    s.main_body = true;
    return true;
  }
  if (s.i < s.n && begins_block(next)) return true;
  report_layout_fatal(s);
  return false;
}

void report_layout_fatal(CompilerState& s) { report_error(s, 2, 1); }

}  // namespace compiler
