// The compiler's two data files, key.dat (the 80 keywords, whose index is their class) and
// tavcomp.dat (the 64 x 9 bit matrix of forbidden character pairs), and the message file
// that every report and notice takes its texts from.
#pragma once
#include <array>
#include <string>

#include "compiler/compiler_state.h"
#include "platform/files.h"

namespace compiler {

// Loads key.dat and tavcomp.dat (the current folder first, then the data folder) into the
// state. A missing or short file raises the file layer's BasicError (53, 62).
void load_tables(CompilerState& s, platform::Files& files);
// The messages of davo.msg: every line that does not begin with ";" is the next message,
// 0..50; lines past message 50 are ignored. Raises BasicError when the file is missing.
std::array<std::string, kMessages> read_messages(platform::Files& files,
                                                 const std::string& name = "davo.msg");

}  // namespace compiler
