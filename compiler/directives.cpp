// The "!$" directives translated during the walk into fixed BASIC statements: number type,
// free memory, segment, key reading, array base, or a line of BASIC given verbatim. (The
// include directive is expanded before loading, in include_expansion.cpp.)
#include "compiler/directives.h"

#include "compiler/errors.h"
#include "compiler/layout.h"

namespace compiler {

// !$DOUBLE -> DEFDBL A-Z      !$FREE -> ZQ=FRE(0)      !$SEGMENT=n -> DEF SEG=n
// !$KEY -> :  (GET stops or starts waiting)            !$VEXOR="text" -> text
// !$BASE 0 / !$BASE 1 -> OPTION BASE 0 / OPTION BASE 1
void translate_directive(CompilerState& s) {
  const std::string d = s.cur();
  s.reported = d;
  s.reports_this_statement = 0;
  if (d == "!$DOUBLE") {
    s.rewrite(s.i, "DEFDBL A-Z");
    s.double_precision = true;
  } else if (d == "!$FREE") {
    s.rewrite(s.i, "ZQ=FRE(0)");
  } else if (d.starts_with("!$SEGMENT=")) {
    std::string value = d.substr(10);
    s.rewrite(s.i, value.empty() ? "DEF SEG" : "DEF SEG=" + value);
  } else if (d == "!$KEY") {
    s.rewrite(s.i, ":");
    s.key_wait = !s.key_wait;
  } else if (d.starts_with("!$VEXOR=")) {
    // The text between the quotes: from the 10th character to the one before the last.
    s.rewrite(s.i, d.size() >= 10 ? d.substr(9, d.size() - 10) : std::string());
  } else if (d == "!$BASE 0") {
    s.rewrite(s.i, "OPTION BASE 0");
    s.option_base = 0;
  } else if (d == "!$BASE 1") {
    s.rewrite(s.i, "OPTION BASE 1");
    s.option_base = 1;
  } else {
    report_error(s, 5);
  }
  // Also after an unrecognised directive: a typing slip in one directive before BEGIN is
  // one report, not a cascade ending in the fatal layout error.
  after_declaration_check(s);
}

}  // namespace compiler
