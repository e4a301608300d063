// Output program assembly: the completion of calls of FORWARD procedures, the summary on
// the report channel, and the BASIC program written with each statement's index as its
// line number, a header line 0 and the run-time error line N+1.
#pragma once
#include <string>
#include <vector>

#include "compiler/compiler_state.h"
#include "platform/files.h"

namespace compiler {

// Completes every recorded call of a FORWARD procedure with the line after the
// definition's header; a call of a procedure that was never defined is error 14 (detail:
// the procedure's name), reported for the call statement. A written line longer than the
// interpreter loads (255 characters with its number) is error 9 on its statement. A
// program without room for line n+1 ends in the fatal path (9) before the summary. The
// summary is printed here when there were errors; a clean one waits for the program to be
// in place (clean_summary), so that a failed write is never announced as written.
void end_fixups_and_summary(CompilerState& s);
void clean_summary(CompilerState& s);

// Which statements 0..n+1 are written: everything except the bodies (PROCEDURE ... END
// PROCEDURE, as they really stand in the program) of procedures that are never called.
std::vector<bool> emit_filter(const CompilerState& s);

// The texts of line 0 and line n+1 before their line numbers (" n+1" and " n" follow):
// VEXOR knows a DAVO program by them.
inline constexpr char kHeaderLine[] = "CLEAR ,,2048:ON ERROR GOTO";
inline constexpr char kRuntimeErrorLine[] = "PRINT:PRINT\"[ Runtime error #\"STR$(ERR)\"]\":GOTO";

// DEMO.r -> DEMO.BAS
std::string output_name(const std::string& source_name);

// The text of the BASIC program (code page 437, lines ended by CR LF). Sets entries 0 and
// n+1; a program of 2500 statements leaves no room for line n+1 (fatal 9).
std::string assemble_program(CompilerState& s);
// Writes the program and gives back the text written.
std::string write_program(CompilerState& s, platform::Files& files, const std::string& name);

}  // namespace compiler
