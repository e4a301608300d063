// The editor's argument vector. nano gets the data folder's davo.nanorc as its only rc
// file, so that a user's own rc cannot bring back tabs or automatic indentation for this
// session; vim keeps the user's vimrc and gets our settings as commands that run after it
// and after its file-type detection (which takes ".r" for the R language).
#include "platform/editor_command.h"

#include <cctype>

#include "platform/command_processor_posix.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// The options of a DAVO session in vim: colouring on (DAVO's, loaded after these), Tab
// and the shift commands give two blanks, and nothing indents a new line. The smallest vim
// (vim.tiny) has no colouring and lacks the indentation options, hence the "silent!".
const char* const kVimSettings[] = {
    "silent! syntax enable",
    "set filetype=davo",
    "set expandtab softtabstop=2 shiftwidth=2 noautoindent",
    "silent! set nosmartindent nocindent indentexpr=",
};

std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// By the end of the name: the edit commands give ".r" itself for an empty name.
bool davo_source(const std::string& file) {
  std::string name = lower(file);
  auto ends = [&](const std::string& e) {
    return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
  };
  return ends(".r") || ends(".inc");
}

bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

EditorKind editor_kind(const std::string& program, const char* path_env) {
  std::string found = find_on_path(program, path_env);
  if (found.empty()) return EditorKind::Other;
  std::error_code ec;
  fs::path real = fs::canonical(found, ec);
  std::string name = (ec ? fs::path(found) : real).filename().string();
  if (name == "nano") return EditorKind::Nano;
  if (name == "vim" || name.rfind("vim.", 0) == 0) return EditorKind::Vim;
  return EditorKind::Other;
}

std::vector<std::string> editor_command(std::vector<std::string> editor, const std::string& file,
                                        const fs::path& data_dir, const char* path_env) {
  std::vector<std::string> argv = std::move(editor);
  if (file.empty()) return argv;
  EditorKind kind = davo_source(file) ? editor_kind(argv[0], path_env) : EditorKind::Other;
  std::error_code ec;
  fs::path data = data_dir.empty() ? data_dir : fs::absolute(data_dir, ec);
  if (kind == EditorKind::Nano) {
    fs::path rc = data / kNanoSyntaxFile;
    if (!data.empty() && is_file(rc)) {
      argv.push_back("--rcfile=" + rc.string());
      argv.push_back("--syntax=davo");
    }
    argv.push_back("--tabstospaces");
  } else if (kind == EditorKind::Vim) {
    for (const char* command : kVimSettings) {
      argv.push_back("-c");
      argv.push_back(command);
    }
    fs::path syntax = data / kVimSyntaxFile;
    if (!data.empty() && is_file(syntax)) {
      argv.push_back("-c");
      argv.push_back("silent! source " + vim_file_name(syntax.string()));
    }
  }
  argv.push_back(file[0] == '-' || file[0] == '+' ? "./" + file : file);
  return argv;
}

std::string vim_file_name(const std::string& path) {
  // The characters that fnameescape() escapes on Unix; a leading "+" or ">" would be read
  // as an argument of the command, and a lone "-" as the alternate file.
  static const std::string special = " \t\n*?[{`$\\%#'\"|!<";
  if (path == "-") return "\\-";
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (special.find(c) != std::string::npos || (i == 0 && (c == '+' || c == '>'))) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace platform
