// DAVO2HLP, the help viewer: lays the list of the nine help topics over the screen it was
// given, lets the user choose one with the keys or the mouse, shows it in the help window,
// and on Esc puts the screen it found back and removes its screen-image files.
#pragma once
#include <string>
#include <vector>

#include "platform/platform.h"

namespace help {

inline constexpr const char* kFoundScreenImage = "help1.$$$";
constexpr int kTopicCount = 9;
constexpr int kBoxTop = 3, kBoxLeft = 46;  // the topic box; topic t sits on row t + 3
constexpr int kFirstTopicRow = kBoxTop + 1;
constexpr int kLastTopicRow = kBoxTop + kTopicCount;

// The topic titles: element 0 holds the topic count as text, 1..9 the titles.
std::vector<std::string> topic_titles();

// The line count from the command tail, read as BASIC's VAL reads it: 43 and 50 are taken,
// anything else (no tail included) means 25.
int line_count_from_tail(const std::string& tail);

// The whole program on a platform whose Screen already holds the caller's screen. Reads
// davo.msg and davo.ini (a missing or malformed one is a BasicError before the screen is
// touched), runs the choice loop, restores the screen. On a failure after the screen was
// saved, the screen is restored and the image files removed before the error goes on.
void run(platform::Platform& p);

}  // namespace help
