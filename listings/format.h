// The formatted listing: a DAVO source written one statement a line, indented by its block
// structure, under numbered page headers, with the pauses of the screen or the form feeds
// of a printer or file. The source itself is never changed.
#pragma once
#include <string>

#include "listings/listing_io.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace listings {

constexpr int kIndentStep = 3;
constexpr int kPrinterPageLines = 60;
constexpr int kHeaderLines = 6;

// "DD-MM-YYYY HH:MM:SS" from DATE$ ("MM-DD-YYYY") and TIME$ ("HH:MM:SS").
std::string date_time_text(const std::string& date, const std::string& time);

// The listing's state and rules, fed one statement at a time.
class FormatWriter {
 public:
  // `unbalanced_message` is message 40, written at the end when the level is not 0.
  FormatWriter(ListingOutput& out, ListingConsole& console, std::string source_name,
               std::string date_time, std::string unbalanced_message);
  // The first page header.
  void begin();
  // Prints one statement by its rule, then the page handling. False when Esc was pressed:
  // the caller then calls stop().
  bool statement(const std::string& s);
  // The end of the source: message 40 when the blocks do not close, the last form feed,
  // the line end.
  void finish();
  // Esc: only the line end.
  void stop();

  int level() const { return level_; }
  int page() const { return page_; }
  int page_lines() const { return page_lines_; }

 private:
  void header();
  void print_at(const std::string& s, int offset);
  // One more line for the wrap of a long statement and one for the empty line after it.
  void count_extra(const std::string& s, bool blank_after);

  ListingOutput& out_;
  ListingConsole& console_;
  std::string source_name_, date_time_, unbalanced_;
  int level_ = 0;
  int page_ = 0;
  int page_lines_ = 0;
};

// Lists the whole source of an open input channel. False when Esc stopped it. A failed
// line read: ListingFailure 5; a line of more than 50 statements or a failing device:
// ListingFailure 3.
bool write_formatted(platform::Files& files, int channel, FormatWriter& writer);

// The tool inside DAVO21: everything from the cleared state to the end (the caller then
// restarts DAVO21). Fits common::ToolHandlers::format.
void run_format(platform::Platform& p);

}  // namespace listings
