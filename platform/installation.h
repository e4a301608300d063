// Where this installation's files are: the folder of the running executable, and the data
// folder that the programs read a data file from when the current folder lacks it. Every
// program (the terminal ones, davoc, the listings on the command line) finds it by the
// same rule.
#pragma once
#include <filesystem>

namespace platform {

// The folder of the running executable (from /proc/self/exe, else argv0's folder, else
// argv0 found on PATH, else the current folder).
std::filesystem::path executable_dir(const char* argv0);

// $DAVO_DATA when set and not empty, else exe_dir/../share/davo when that folder exists
// (an installed system), else the source tree's data/ (a program run from its build tree).
std::filesystem::path data_folder(const std::filesystem::path& exe_dir);
// The same for the running executable.
std::filesystem::path data_folder();

}  // namespace platform
