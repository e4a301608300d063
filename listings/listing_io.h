// What the two listing tools write to and what they need of the screen while they write:
// an output sink (the chosen device, standard output, or a test's string), the paging and
// Esc hooks of the screen, and the numbered failures that end a listing (messages 3, 4, 5).
#pragma once
#include <array>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/basic_error.h"
#include "platform/files.h"

namespace listings {

// Where the lines of a listing go. Text is code page 437.
class ListingOutput {
 public:
  virtual ~ListingOutput() = default;
  virtual void text(const std::string& s) = 0;  // PRINT #, s;
  virtual void line(const std::string& s) = 0;  // PRINT #, s  (with the line end)
};

// A channel of the file layer: "SCRN:", "LPT1:", "LPT2:" or a file such as "OUT.PRN".
class ChannelOutput : public ListingOutput {
 public:
  ChannelOutput(platform::Files& files, int channel) : files_(files), channel_(channel) {}
  void text(const std::string& s) override { files_.print(channel_, s); }
  void line(const std::string& s) override { files_.print_line(channel_, s); }

 private:
  platform::Files& files_;
  int channel_;
};

// A stream that receives the bytes a text file on disk would hold: UTF-8, lines ended by
// CR LF. Buffered in memory and written at flush(), so that a listing of thousands of
// lines costs one write.
class StreamOutput : public ListingOutput {
 public:
  explicit StreamOutput(std::ostream& os) : os_(os) {}
  ~StreamOutput() override { flush(); }
  void text(const std::string& s) override { buf_ += s; }
  void line(const std::string& s) override {
    buf_ += s;
    buf_ += "\r\n";
  }
  void flush();

 private:
  std::ostream& os_;
  std::string buf_;
};

// For tests: the code page 437 text with "\n" line ends.
class StringOutput : public ListingOutput {
 public:
  void text(const std::string& s) override { out += s; }
  void line(const std::string& s) override {
    out += s;
    out += '\n';
  }
  std::string out;
};

// The screen side of a listing: whether the device is the screen, its line count, the
// pauses between pages and the Esc poll. The default is a device that is not the screen.
class ListingConsole {
 public:
  virtual ~ListingConsole() = default;
  virtual bool screen_device() const { return false; }
  virtual int screen_lines() const { return 25; }
  virtual void wait_key() {}
  virtual void clear_screen() {}
  // "----- More ------" at the first column of the last row.
  virtual void show_more() {}
  // Reads a key that is waiting, if any; true when it is Esc.
  virtual bool escape_pressed() { return false; }
};

// The ways a listing ends early: message 3 (run-time error `code`), 4 (key.dat) or 5 (the
// source or the device cannot be opened or read).
constexpr int kMessageRuntimeError = 3;
constexpr int kMessageTables = 4;
constexpr int kMessageCannotOpen = 5;
constexpr int kMessageUnbalanced = 40;

constexpr int kOutOfMemory = 7;

// Thrown to end a listing; the tool's handler shows its message.
struct ListingFailure {
  int message = kMessageRuntimeError;
  int code = 0;
};

using MessageTable = std::array<std::string, 51>;

// The failure's message as the user sees it: message 3 with the error number (as BASIC
// prints a number) over its 18th character, message 5 with the source name over its 9th.
std::string failure_text(const MessageTable& messages, const ListingFailure& f,
                         const std::string& source_name);

// Runs fn; a run-time failure inside it (a BasicError, or the library's own failures of
// memory and of bounds, as errors 7 and 9) ends the listing with the given message.
template <class Fn>
auto failing_with(int message, Fn&& fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (const ListingFailure&) {
    throw;
  } catch (const platform::BasicError& e) {
    throw ListingFailure{message, e.code()};
  } catch (const std::bad_alloc&) {
    throw ListingFailure{message, kOutOfMemory};
  } catch (const std::out_of_range&) {
    throw ListingFailure{message, platform::err::kSubscriptOutOfRange};
  } catch (const std::length_error&) {
    throw ListingFailure{message, platform::err::kSubscriptOutOfRange};
  }
}

}  // namespace listings
