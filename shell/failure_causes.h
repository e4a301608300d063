// The second line of the error notice for a command of the loop that failed: which file
// (or printer, or name) the failure concerns and what the BASIC error number means, so
// that a student learns why "Errore: il comando non è stato eseguito" appeared.
#pragma once
#include <string>

#include "platform/files.h"
#include "shell/commands.h"

namespace shell {

// The cause for the command in `w` that failed with BASIC error `code`. A program to run
// that has no ".bas" yet while its source ".r" is there is named as one to compile first.
std::string failure_cause(const platform::Files& files, const Words& w, int code);
// The cause for a word 0 that the program-run rule refuses (another extension than .bas).
std::string refused_program_cause(const std::string& word0);
// A command line of more than 11 words.
std::string too_many_words_cause();

}  // namespace shell
