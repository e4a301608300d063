// The settings that DAVO2HLP and DAVO2CFG read at their start: the message table of
// davo.msg and the five colours of davo.ini, read as the shell reads them. A missing or
// malformed file is a BasicError whose text names the file and the fault.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/files.h"

namespace help {

constexpr int kMessageCount = 51;  // messages 0..50
constexpr int kColourCount = 5;    // Menu, Barre, Guida, Edit, Finestre

struct Settings {
  std::vector<std::string> messages;  // kMessageCount entries
  std::array<int, kColourCount> colours{};
};

std::vector<std::string> read_messages(platform::Files& files);
std::array<int, kColourCount> read_colours(platform::Files& files);
inline Settings read_settings(platform::Files& files) {
  return Settings{read_messages(files), read_colours(files)};
}

}  // namespace help
