// The work that a closed terminal or an ended session would take with it. When the editor is
// made to leave (SIGHUP, SIGTERM, the quit of a terminal too small) with changes that are not
// saved, they go to a recovery file beside the program, "NAME.loe.save", never over the
// program itself; the next time that program is opened, the editor offers to load it. The
// file stays until the program is saved, so that a wrong answer loses nothing.
#pragma once
#include <string>

#include "loe/editor_state.h"
#include "platform/platform.h"

namespace loe {

// "prog.loe" -> "prog.loe.save".
std::string recovery_name(const std::string& loe_name);

// The program, when it differs from what its file holds, written to its recovery file as a
// ".loe" file is written (readable by the user only, made new and renamed into place).
// Nothing is written when there is no change; a failure is swallowed, since the session is
// over and nobody is there to be told.
void keep_unsaved_work(platform::Files& files, const EditorState& st);

// At the start, with st.prog and st.kept as the program's file gives them: when a recovery
// file of the program is there (a regular file of the user's own, readable as a program and
// not the same as the program), the bell, the question in a box in red on white and one key:
// "s" or "S" makes it the program (still unsaved: st.kept stays) and gives true; any other
// key leaves the program as its file has it and the recovery file in place.
constexpr const char* kRecoveryQuestion =
    "Ritrovate le modifiche non salvate: S = riprenderle, altro tasto = no";
bool offer_recovery(platform::Platform& p, EditorState& st);

// After a save: the recovery file, if any, is out of date and goes.
void drop_recovery(platform::Files& files, const std::string& loe_name);

}  // namespace loe
