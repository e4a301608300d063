// The formatted listing's statement rules, page counting and page headers. Each statement
// is matched against a fixed table of openers and closers (first match wins); the level
// moves by three, and the page count follows what an 80-column printer would use (wrapped
// lines, empty lines, a top margin of two), so that a form feed comes once a page passes 60
// counted lines and the screen pauses before its last row.
#include "listings/format.h"

#include <utility>

#include "listings/listing_tool.h"
#include "listings/source_lines.h"
#include "platform/basic_str.h"
#include "platform/screen.h"

namespace listings {

namespace {

constexpr int kNameWidth = 32;
constexpr int kDeviceColumns = 79;  // a line longer than this wraps on an 80-column device
constexpr int kScreenReserve = 2;
constexpr char kFormFeed = 12;
constexpr char kDoubleBar = char(0xCD);

}  // namespace

std::string date_time_text(const std::string& date, const std::string& time) {
  // DATE$ is "MM-DD-YYYY"; the listing shows the day first.
  std::string d = date.size() >= 10 ? date.substr(3, 2) + "-" + date.substr(0, 2) + "-" +
                                          date.substr(6, 4)
                                    : date;
  return d + " " + time;
}

FormatWriter::FormatWriter(ListingOutput& out, ListingConsole& console, std::string source_name,
                           std::string date_time, std::string unbalanced_message)
    : out_(out),
      console_(console),
      source_name_(std::move(source_name)),
      date_time_(std::move(date_time)),
      unbalanced_(std::move(unbalanced_message)) {}

void FormatWriter::begin() { header(); }

void FormatWriter::header() {
  ++page_;
  std::string name = source_name_;
  name.resize(kNameWidth, ' ');
  out_.line(name + "- DAVO SYSTEM - " + date_time_ + " - pag." + platform::basic_str(page_) +
            " ");
  out_.line(std::string(platform::kColumns, kDoubleBar));
  out_.line("");
  out_.line("");
  page_lines_ = kHeaderLines;
}

void FormatWriter::print_at(const std::string& s, int offset) {
  int blanks = level_ + offset;
  out_.line(std::string(blanks > 0 ? size_t(blanks) : 0, ' ') + s);
}

void FormatWriter::count_extra(const std::string& s, bool blank_after) {
  if (int(s.size()) + level_ > kDeviceColumns) ++page_lines_;
  if (blank_after) ++page_lines_;
}

bool FormatWriter::statement(const std::string& s) {
  // The statement rules, in their order.
  if (s.starts_with("!")) {
    out_.line(s);
  } else if (s.ends_with("->") || s == "OTHERWISE") {
    print_at(s, -2);
  } else if (s.starts_with("PROGRAM ") || s.starts_with("DIM ") || s.starts_with("CONST ")) {
    print_at(s, 0);
    out_.line("");
    count_extra(s, true);
  } else if (s.starts_with("PROCEDURE ") || s == "EXCEPTION" || s.starts_with("FUNCTION ") ||
             s.starts_with("FOR ") || s.starts_with("WHILE ") || s == "REPEAT" || s == "BEGIN" ||
             s.starts_with("CASE ")) {
    print_at(s, 0);
    level_ += kIndentStep;
  } else if (s == "THEN") {
    print_at(s, 2);
    level_ += kIndentStep;
  } else if (s == "ELSE") {
    print_at(s, -1);
  } else if (s == "END PROCEDURE" || s == "END FUNCTION" || s == "END PROGRAM" ||
             s == "END EXCEPTION") {
    level_ -= kIndentStep;
    print_at(s, 0);
    out_.line("");
    count_extra(s, true);
  } else if (s == "FORWARD") {
    print_at(s, 0);
    out_.line("");
    level_ -= kIndentStep;
    page_lines_ += 2;
  } else if (s.starts_with("END ") || s.starts_with("UNTIL ")) {
    level_ -= kIndentStep;
    print_at(s, 0);
    count_extra(s, false);
  } else {
    print_at(s, 0);
    count_extra(s, false);
  }

  // Page handling.
  const bool screen = console_.screen_device();
  const int screen_limit = console_.screen_lines() - kScreenReserve;
  if (!screen && page_lines_ > kPrinterPageLines) {
    out_.line(std::string(1, kFormFeed));
    header();
  }
  if (screen && page_lines_ > screen_limit) {
    console_.wait_key();
    console_.clear_screen();
    header();
  }
  ++page_lines_;
  if (!screen && page_lines_ > kPrinterPageLines) {
    out_.text(std::string(1, kFormFeed));
    header();
  }
  if (screen && page_lines_ > screen_limit) {
    console_.show_more();
    console_.wait_key();
    console_.clear_screen();
    header();
  }
  return !console_.escape_pressed();
}

void FormatWriter::finish() {
  if (level_ != 0) {
    out_.line("");
    out_.line(unbalanced_);
  }
  // Every page of a printer or file is ejected, the last one too (a header always follows
  // a form feed, so the last page is never empty).
  if (!console_.screen_device() && page_lines_ <= kPrinterPageLines)
    out_.text(std::string(1, kFormFeed));
  out_.line("");
}

void FormatWriter::stop() { out_.line(""); }

bool write_formatted(platform::Files& files, int channel, FormatWriter& writer) {
  SourceLines lines;
  for (;;) {
    std::string line;
    bool more = failing_with(kMessageCannotOpen, [&] {
      if (files.eof(channel)) return false;
      line = files.line_input(channel);
      return true;
    });
    if (!more) return true;
    bool go_on = failing_with(kMessageRuntimeError, [&] {
      for (const std::string& st : lines.split(line))
        if (!writer.statement(st)) return false;
      return true;
    });
    if (!go_on) return false;
  }
}

// --- the tool -------------------------------------------------------------------------

void run_format(platform::Platform& p) {
  ToolFrame t(p);
  t.run([&] {
    t.setup();
    if (!t.choose_source()) return;
    t.clear_in_menu_colour();
    t.open_files();
    ScreenConsole console(p, t.env(), t.device());
    ChannelOutput out(*p.files, kDeviceChannel);
    FormatWriter w(out, console, t.source(), date_time_text(p.clock->date(), p.clock->time()),
                   t.env().message(kMessageUnbalanced));
    failing_with(kMessageRuntimeError, [&] { w.begin(); });
    bool whole = write_formatted(*p.files, kSourceChannel, w);
    failing_with(kMessageRuntimeError, [&] { whole ? w.finish() : w.stop(); });
    t.close_files();
  });
}

}  // namespace listings
