// The stream sink of the listings and the failure messages 3, 4 and 5: the one place where
// a failure of either tool becomes the text that the user reads.
#include "listings/listing_io.h"

#include "platform/basic_error.h"
#include "platform/basic_str.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/text.h"

namespace listings {

namespace {

constexpr int kNumberPosition = 18;  // message 3: where the error number goes
constexpr int kNamePosition = 9;     // message 5: where the source name goes

}  // namespace

void StreamOutput::flush() {
  if (buf_.empty()) return;
  os_ << platform::cp437_to_utf8(buf_);
  os_.flush();
  buf_.clear();
}

std::string failure_text(const MessageTable& messages, const ListingFailure& f,
                         const std::string& source_name) {
  switch (f.message) {
    case kMessageTables:
      return messages[kMessageTables];
    case kMessageCannotOpen:
      return platform::replace_char(messages[kMessageCannotOpen], kNamePosition, source_name);
    default:
      return platform::replace_char(messages[kMessageRuntimeError], kNumberPosition,
                               platform::basic_str(f.code));
  }
}

}  // namespace listings
