// The hand-over from DAVO21 to the tools that run inside it (compil, xref, format, loe).
// DAVO21's main() fills in the tools it links; each tool begins from a fresh environment
// (common::environment_setup), takes its file from the work file or the file chooser, and
// when its handler returns DAVO21 starts again from its very beginning.
#pragma once
#include <functional>

#include "platform/platform.h"

namespace common {

// Which names the cross-reference lists: the program's own names (menu item 5) or the
// keywords (any other item). Decided by the shell before the tool clears its state.
enum class XrefMode { Keywords, Identifiers };

struct ToolHandlers {
  std::function<void(platform::Platform&)> compil;
  std::function<void(platform::Platform&, XrefMode)> xref;
  std::function<void(platform::Platform&)> format;
  std::function<void(platform::Platform&)> loe;
};

}  // namespace common
