// The listings for scripts: the same generators as the tools, with a device that is not
// the screen and no keyboard, writing the bytes that "OUT.PRN" would hold to a stream.
#include "listings/listing_cli.h"


#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "listings/format.h"
#include "listings/listing_io.h"
#include "listings/listing_tool.h"
#include "listings/xref.h"
#include "platform/basic_error.h"
#include "platform/cp437.h"
#include "platform/disk_file_system.h"
#include "platform/installation.h"
#include "platform/system_clock.h"
#include "common/environment.h"

namespace listings {

namespace fs = std::filesystem;

namespace {

// Both paths share one source channel and hand their writers a default ListingConsole, which
// reports no screen and never sees Esc.
void list(ListingMode mode, const std::string& source, platform::Files& files,
          platform::Clock& clock, const MessageTable& messages, ListingOutput& out) {
  ListingConsole no_screen;
  KeywordList keywords;
  // Format does without key.dat, so its absence stops only the cross-references, and there a table
  // failure comes before any attempt to open the source.
  if (mode != ListingMode::Format) keywords.load(files, kTableChannel);
  // Failing here throws message 5; the outer failing_with in run_listing_cli rethrows a
  // ListingFailure unchanged, so it does not turn into message 3.
  failing_with(kMessageCannotOpen,
               [&] { files.open(kSourceChannel, source, platform::OpenMode::Input); });
  if (mode == ListingMode::Format) {
    FormatWriter w(out, no_screen, source, date_time_text(clock.date(), clock.time()),
                   messages[kMessageUnbalanced]);
    w.begin();
    write_formatted(files, kSourceChannel, w);
    w.finish();
  } else {
    XrefTable table;
    // The whole source is read into the table before a line is written, so a failure while
    // building leaves the output empty.
    build_xref(files, kSourceChannel, keywords,
               mode == ListingMode::XrefKeywords ? XrefMode::Keywords : XrefMode::Identifiers,
               no_screen, table);
    write_xref_table(table, source, out, no_screen);
  }
  files.close(kSourceChannel);
}

}  // namespace

int run_listing_cli(ListingMode mode, const std::string& file, platform::Files& files,
                    platform::Clock& clock, std::ostream& out, std::ostream& err) {
  MessageTable messages;
  try {
    // The other failure texts come from this table, so when it cannot be read the error's own text
    // is printed instead.
    messages = common::read_message_file(files);
  } catch (const platform::BasicError& e) {
    err << "davoc: " << e.what() << "\n";
    return 2;
  }
  // Listing text is code page 437 inside; StreamOutput and the failure branch convert it back to
  // UTF-8.
  const std::string source = platform::utf8_to_cp437(file);
  StreamOutput sink(out);
  try {
    // Catches what list() has not already numbered: a subscript error, for example, becomes
    // message 3 with code 9.
    failing_with(kMessageRuntimeError, [&] { list(mode, source, files, clock, messages, sink); });
  } catch (const ListingFailure& f) {
    // Lines written before the failure still reach the stream, ahead of the message. The throw
    // skipped the close at the end of list(), hence close_all().
    sink.flush();
    files.close_all();
    err << platform::cp437_to_utf8(failure_text(messages, f, source)) << "\n";
    return 2;
  }
  sink.flush();
  return 0;
}

int run_listing_cli(ListingMode mode, const std::string& file, std::ostream& out,
                    std::ostream& err) {
  // With an error code, current_path reports failure through ec instead of throwing.
  std::error_code ec;
  platform::Files files(platform::disk_file_system(), fs::current_path(ec),
                        platform::data_folder());
  platform::SystemClock clock;
  return run_listing_cli(mode, file, files, clock, out, err);
}

const char* listing_cli_help() {
  return "Listings (the bytes the xref and format tools write to OUT.PRN: UTF-8, CR LF, form\n"
         "feeds), on standard output:\n"
         "  davoc --xref FILE.r           the program's own names with their line numbers\n"
         "  davoc --xref-keywords FILE.r  the keywords and predefined names it uses\n"
         "  davoc --format FILE.r         the listing indented by its blocks, with page headers\n"
         "Exit status 0, or 2 with message 3, 4 or 5 of davo.msg on standard error.\n";
}

}  // namespace listings
