// The message file that every report and notice of the compiler takes its texts from. The
// language's own tables (key.dat, tavcomp.dat) are loaded by load_tables in language.h.
#pragma once
#include <array>
#include <string>

#include "compiler/compiler_state.h"
#include "compiler/language.h"
#include "platform/files.h"

namespace compiler {

// The messages of davo.msg: every line that does not begin with ";" is the next message,
// 0..50; lines past message 50 are ignored. Raises BasicError when the file is missing.
std::array<std::string, kMessages> read_messages(platform::Files& files,
                                                 const std::string& name = "davo.msg");

}  // namespace compiler
