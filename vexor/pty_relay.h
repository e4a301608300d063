// VEXOR between the terminal and the interpreter. The interpreter's text interface takes
// whatever one read of its terminal gives as typed text ("Mario" and Enter read together
// become the five letters and a note sign, and the INPUT never ends), so the interpreter
// runs on a pseudo-terminal of the real terminal's size, its output is copied to the real
// terminal untouched, and the user's input is passed on one key at a time, each only when
// the interpreter has read the previous one (the pseudo-terminal's input queue is empty).
//
// A key is one byte, one UTF-8 sequence, or one escape sequence (CSI, SS3, or Esc and one
// key for Alt). Ctrl-C is a key like the others, which the interpreter takes as BASIC's
// Break. Ctrl-D (which the interpreter would take as a character), a terminal closed
// mid-run, SIGTERM, SIGINT, SIGHUP and the timeout end the interpreter's whole session
// (TERM, then KILL after a short grace). The real terminal's modes are put back exactly on
// every way out, and so is its main screen when the interpreter could not do it.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/process.h"

namespace vexor {

// Bytes in the first key of `typed`; 0 when `typed` holds only the beginning of a key (an
// escape or UTF-8 sequence cut short, or a lone Esc that may begin one).
size_t key_length(std::string_view typed);

// The interpreter's output, held from the sequence that leaves its screen (the alternate
// screen's end) until the user has seen the last screen: the sequence and whatever comes
// after it wait, unless more output follows while the program is still running.
class ScreenEndHold {
 public:
  // What to show now of `chunk` (with whatever was held before it).
  std::string pass(std::string_view chunk);
  // What is held: to be shown when the last screen has been seen.
  std::string release();

 private:
  std::string held_;
};

struct RelayOptions {
  // When the program has ended: keep its last screen with `hint` on the bottom row until a
  // key is pressed.
  bool wait_at_end = true;
  std::string hint;
  // Text shown under the program's output once it has ended on its own (lines end in
  // "\n"), before the hint: the explanation of a run-time error.
  std::function<std::string()> epilogue;
  double timeout = 0;  // seconds; 0 = none
};

// How the run ended.
struct RelayResult {
  platform::ExitStatus status;  // the interpreter's (start_error set: it did not start)
  int signal = 0;               // the signal that ended the run early (SIGHUP: terminal closed)
  bool timed_out = false;
  bool ended_by_user = false;   // Ctrl-D
  // The shell's number for it: 0 after Ctrl-D, 124 after the timeout, 128 + the signal,
  // else the interpreter's.
  int exit_code() const;
};

// Runs `spec` (its argv and environment; the standard streams are the pseudo-terminal) with
// the terminal on standard input and output, as described above.
RelayResult relay_run(platform::ProcessSpec spec, const RelayOptions& options);

}  // namespace vexor
