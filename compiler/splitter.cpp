// Splitting a source line into statements. Two departures from the plain word scan keep
// code from vanishing: the last word of a line with an unterminated string, and a word
// written directly against "!", are stored like any other word, so that the statement
// checks report what is wrong with them instead of the compile silently losing them.
// Editors insert tabs: outside string literals one reads as a blank, so that indenting or
// separating words with it works as blanks do (a comment kept for the listings stays as
// written, tabs and all).
#include "compiler/splitter.h"

#include <array>
#include <string_view>

namespace compiler {

namespace {

// The line with every tab outside a string literal made a blank, one character for one, so
// that the columns stay those of the line. In listing mode the text from a "!" on is
// a comment (or a directive) that the listings show as written.
std::string tabs_as_blanks(const std::string& line, SplitMode mode) {
  std::string out = line;
  bool quote = false;
  for (char& c : out) {
    if (c == '"') quote = !quote;
    if (quote) continue;
    if (c == '!' && mode == SplitMode::Listing) break;
    if (c == '\t') c = ' ';
  }
  return out;
}

bool one_of(std::string_view w, std::initializer_list<std::string_view> words) {
  for (std::string_view x : words)
    if (w == x) return true;
  return false;
}

class LineSplitter {
 public:
  LineSplitter(std::vector<std::string>& statements, std::vector<ColumnRun>* columns,
               size_t limit)
      : statements_(statements), columns_(columns), limit_(limit) {
    if (statements_.empty()) statements_.emplace_back();
  }

  bool overflow() const { return overflow_; }

  void run(const std::string& line, SplitMode mode) {
    // The line is scanned as if a blank were appended to it (position n is that blank).
    const size_t n = line.size();
    auto at = [&](size_t p) { return p < n ? line[p] : ' '; };
    size_t start = 0;
    bool quote = false;
    for (size_t p = 0; p <= n && !overflow_; ++p) {
      const char c = at(p);
      if (c == '"') quote = !quote;
      if (quote) continue;
      if (c == '!') {
        word(line, start, p);
        if (mode == SplitMode::Listing) {
          add(line.substr(p) + " ", p);  // the appended blank is the column past the line
        } else if (at(p + 1) == '$' && p + 1 < n) {
          add(line.substr(p), p);
        }
        return;
      }
      if (c != ' ') continue;
      // The EXIT IF rule: the blank after IF must not end the word, so that the condition
      // joins "EXIT" as "EXIT IF condition".
      if (!join_ && p - start == 4 && line.compare(start, 4, "EXIT") == 0 && at(p + 1) == 'I' &&
          at(p + 2) == 'F' && at(p + 3) == ' ' && p + 2 < n) {
        add("EXIT", start);
        join_ = true;
        start = p + 1;
        p += 3;
        continue;
      }
      word(line, start, p);
      start = p + 1;
    }
    // Only an unterminated string (or an EXIT IF at the line end) leaves a word open here.
    if (start < n) word(line, start, n);
  }

 private:
  void word(const std::string& text, size_t start, size_t end) {
    if (end <= start) return;
    std::string_view w(text.data() + start, end - start);
    if (join_ && w != "NOT") {
      append(w, start);
      join_ = false;
    } else if (one_of(w, {"END", "PROGRAM", "PROCEDURE", "FUNCTION", "DIM", "CONST", "UNTIL",
                          "WHILE", "CASE", "FOR", "IF"})) {
      add(std::string(w), start);
      join_ = true;
    } else if (one_of(w, {"OF", "DO"})) {
      append(w, start);
    } else if (one_of(w, {"TO", "STEP", "AND", "NOT", "OR"})) {
      append(w, start);
      join_ = true;
    } else if (w.size() >= 3 && w.substr(w.size() - 3) == "NOT") {
      add(std::string(w), start);
      join_ = true;
    } else {
      add(std::string(w), start);
    }
  }

  // The word at 0-based `start` joins the last statement after one blank.
  void append(std::string_view w, size_t start) {
    std::string& last = statements_.back();
    last += ' ';
    last += w;
    if (columns_ == nullptr) return;
    note_columns(start > 0 ? start - 1 : 0, 1);  // the blank before the word
    note_columns(start, w.size());
  }

  // A new statement whose text is that of the line from 0-based `start` on.
  void add(std::string text, size_t start) {
    if (statements_.size() > limit_) {  // entry 0 plus `limit_` statements already
      overflow_ = true;
      return;
    }
    if (columns_ != nullptr) note_columns(start, text.size());
    statements_.push_back(std::move(text));
  }

  // `count` characters standing for the line from 0-based `start` on.
  void note_columns(size_t start, size_t count) {
    if (count == 0) return;
    const int column = static_cast<int>(start) + 1;
    if (!columns_->empty() && columns_->back().column + columns_->back().count == column)
      columns_->back().count += static_cast<int>(count);
    else
      columns_->push_back({column, static_cast<int>(count)});
  }

  std::vector<std::string>& statements_;
  std::vector<ColumnRun>* columns_;
  size_t limit_;
  bool join_ = false;
  bool overflow_ = false;
};

}  // namespace

bool split_line(std::vector<std::string>& statements, const std::string& line, SplitMode mode,
                std::vector<ColumnRun>* columns, size_t limit) {
  LineSplitter splitter(statements, columns, limit);
  if (line.find('\t') == std::string::npos)
    splitter.run(line, mode);
  else
    splitter.run(tabs_as_blanks(line, mode), mode);
  return !splitter.overflow();
}

}  // namespace compiler
