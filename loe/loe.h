// The template editor as DAVO21 hands over to it (the "loe" command):
//
//     common::ToolHandlers tools;
//     tools.loe = loe::run_loe;
//
// It starts from a cleared state with its own error handling, runs the environment set-up,
// reads loe.dat and tavcomp.dat, takes the work file plus ".loe" or a file chosen from
// "*.loe" (or a typed name), loads it or makes a new program, runs the key loop and
// returns; DAVO21 then starts again from its beginning. A recovery file of the program is
// offered before the editing starts; when the session ends during the editing (TerminalQuit),
// the unsaved changes go to it and TerminalQuit goes on up (loe/recovery.h).
#pragma once
#include <array>
#include <string>

#include "compiler/language.h"
#include "loe/catalogue.h"
#include "loe/model.h"
#include "platform/platform.h"

namespace loe {

void run_loe(platform::Platform& p);

// The 35 menu names of loe.dat (items 1..35; item 0 unused). BasicError 53 when the file is
// missing, 62 when it holds fewer than 35 items.
std::array<std::string, kMenuNames + 1> read_menu_names(platform::Files& files);
// tavcomp.dat, loaded as the compiler loads it, with the editor's relaxation.
void load_pair_table(platform::Files& files, compiler::Language& table);
// A ".loe" file. BasicError 53 when it does not exist, 9 when it holds more than 4000 lines,
// another number when it cannot be read.
Program load_program(platform::Files& files, const std::string& name);

}  // namespace loe
