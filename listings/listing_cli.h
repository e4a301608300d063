// The listings from the command line (davoc --xref, --xref-keywords, --format): the same
// text that the tools write to "OUT.PRN", on a stream, for scripts and teachers.
#pragma once
#include <iosfwd>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"

namespace listings {

enum class ListingMode { XrefIdentifiers, XrefKeywords, Format };

// Writes the listing of `file` (named in the title and headers as given) to `out` in the
// bytes of "OUT.PRN" (UTF-8, CR LF, form feeds). Returns 0, or 2 after writing the failure
// message (3, 4 or 5) to `err`. Data files (davo.msg, key.dat) come from the current folder
// of `files`, then its data folder.
int run_listing_cli(ListingMode mode, const std::string& file, platform::Files& files,
                    platform::Clock& clock, std::ostream& out, std::ostream& err);

// The same in the current directory, with the installation's data folder and the system
// clock.
int run_listing_cli(ListingMode mode, const std::string& file, std::ostream& out,
                    std::ostream& err);

// The paragraph for davoc's --help.
const char* listing_cli_help();

}  // namespace listings
