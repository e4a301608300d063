// The argument vector that starts the user's editor on one file for DAVO21's edit, edlin
// and pagedt. On a DAVO source (".r", or ".inc" for an included file) nano and vim are set
// up for DAVO: Tab types blanks, no indentation that the user did not type, DAVO's
// colouring from the syntax files of the data folder. Any other editor or file gets the
// editor's own words and the file name, as the user wrote them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The syntax files in the data folder.
constexpr const char* kNanoSyntaxFile = "davo.nanorc";
constexpr const char* kVimSyntaxFile = "davo.vim";

enum class EditorKind { Other, Nano, Vim };

// Which editor `program` (a path, or a name looked for on `path_env`) really is: the name
// of the file it leads to after its symbolic links ("vi" may be vim, or another vi).
EditorKind editor_kind(const std::string& program, const char* path_env);

// `editor`: the words of the editor variable (never empty). `file`: "" for none; always
// one argument, and one that begins with "-" or "+" gets "./" in front, so that no editor
// takes it for an option or a line number.
std::vector<std::string> editor_command(std::vector<std::string> editor, const std::string& file,
                                        const std::filesystem::path& data_dir,
                                        const char* path_env);

// `path` as a file name in a vim command line (what vim's fnameescape() gives).
std::string vim_file_name(const std::string& path);

}  // namespace platform
