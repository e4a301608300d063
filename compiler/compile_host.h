// What a compile talks to besides files: the report channel (error reports and the
// summary), the screen notices (progress line, messages 3, 4, 5 and 26), and the Esc poll.
// The interactive compil tool puts these on the Screen and the chosen device; davoc on
// standard output and standard error; tests into strings.
#pragma once
#include <string>
#include <vector>

namespace compiler {

class CompileHost {
 public:
  virtual ~CompileHost() = default;
  // One line on the report channel (code page 437, without its line end).
  virtual void report_line(const std::string& line) = 0;
  // Text on the screen (with or without a line end), outside the report channel.
  virtual void screen_text(const std::string& text, bool line_end) = 0;
  // The progress line after statement `index` (text already built from message 22).
  virtual void progress(const std::string& text) { (void)text; }
  // False for a host that shows no progress line: the walk then builds none.
  virtual bool shows_progress() const { return true; }
  // Per-statement Esc poll: true abandons the compile.
  virtual bool escape_pressed() { return false; }
  virtual void beep() {}
  // The lines on the report channel from here on are the summary, not error reports (a
  // host that pages the report on the screen still shows them after the user stopped it).
  virtual void summary_begins() {}
  // The lines that follow belong together (the three lines of one error report): a host
  // that pages the report keeps them on one page.
  virtual void report_block_begins(const std::vector<std::string>& lines) { (void)lines; }
  // After the three lines of an error report: where the statement came from (the source
  // or include file, its physical line and column) and the message with its detail.
  // davoc --locate prints it for editors; the others ignore it.
  virtual void located(const std::string& file, int line, int column,
                       const std::string& message) {
    (void)file, (void)line, (void)column, (void)message;
  }
};

}  // namespace compiler
