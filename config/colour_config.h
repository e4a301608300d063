// DAVO2CFG, the colour configuration: shows the picture with the grid of colour samples,
// lets the user move a blinking cursor over it and give its colour (normal or bright) to
// the five colour items, and writes the new attributes to davo.ini on confirmation.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace config {

constexpr int kItems = 5;  // Menu, Barre, Guida, Edit, Finestre
using Colours = std::array<int, kItems>;

inline constexpr const char* kIniFile = "davo.ini";
inline constexpr const char* kColourPicture = "davo-c.bld";
inline constexpr const char* kMonoPicture = "davo-m.bld";

constexpr int kStartRow = 12, kStartCol = 42;
constexpr int kNewColumn = 51, kCurrentColumn = 66, kFirstLabelRow = 19;
constexpr int kQuestionRow = 25;
constexpr int kSaveMessage = 42, kBrightMessage = 43, kFirstKeyMessage = 44;
constexpr int kKeyMessages = 4;  // 44 to 47

// Whether an attribute hides its text: the foreground's colour, bright or not, is that of
// the background (0 on 0, 8 on 0, 12 on 4, ...). Such a colour is never saved.
bool unreadable(int attribute);
// The davo.ini line in BASIC's 14-column print zones, CR LF included.
std::string ini_line(const Colours& colours);
// Writes davo.ini through a scratch file renamed over it: on any failure the old davo.ini
// stays as it was, the scratch file is removed and a BasicError names the fault.
void write_ini(platform::Files& files, const Colours& colours);

// The whole program. Returns true when davo.ini was written. Enter with an item whose new
// colour is unreadable names it on the last row instead of asking to save. The picture is looked for in
// the current folder, the data folder, then `picture_folders`. A missing davo.msg,
// davo.ini or picture is a BasicError before davo.ini can change.
bool run(platform::Platform& p, std::vector<std::filesystem::path> picture_folders = {});

}  // namespace config
