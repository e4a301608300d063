// Waiting in the screen library: a pause on the time-of-day clock, the wait for a key, and
// a bounded line read for the prompt boxes (the answer never runs out of its box).
#pragma once
#include <string>

#include "platform/platform.h"

namespace screenlib {

// Waits until `seconds` have passed on the platform clock (across midnight too).
void pause(platform::Platform& p, double seconds);
// Waits for a key; the key is read and discarded.
void wait_for_key(platform::Platform& p);
// Reads a line at the cursor in the current colours, at most max_len characters:
// Backspace erases, Esc clears, Enter ends; extended keys are ignored.
std::string read_field(platform::Platform& p, int max_len);

}  // namespace screenlib
