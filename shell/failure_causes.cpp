// The causes of the command loop's failures. Each command names the file its failure is
// most likely about: the one it reads (type, print, del, a program run), the one a rename
// would make (ren onto an existing name), the printer for a device error.
#include "shell/failure_causes.h"

#include "common/error_causes.h"

namespace shell {
namespace {
namespace err = platform::err;

bool is_device_error(int code) {
  return code == err::kDeviceTimeout || code == err::kDeviceFault || code == err::kOutOfPaper;
}

bool ends_with_source_extension(const std::string& name) {
  return name.size() >= 2 && name[name.size() - 2] == '.' &&
         (name.back() == 'r' || name.back() == 'R');
}

std::string stem(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string program_run_cause(const platform::Files& files, const std::string& word0, int code) {
  if (word0.empty()) return "Manca il nome del programma da eseguire";
  const std::string program = program_file(word0);
  const std::string source = stem(program) + ".r";
  if (code == err::kFileNotFound && files.exists(source))
    return program + " non c'\x8A ancora: prima compilare " + source;
  return common::error_cause(code, program);
}
}  // namespace

std::string failure_cause(const platform::Files& files, const Words& w, int code) {
  const std::string& c = w[0];
  if (is_device_error(code)) return common::error_cause(code);
  if (c == "work") return common::error_cause(code, "davo.prj");
  if (c == "del" || c == "type" || c == "print") return common::error_cause(code, w[1]);
  if (c == "ren") {
    const bool about_new_name = code == err::kFileAlreadyExists || code == err::kBadFileName ||
                                code == err::kPathNotFound;
    return common::error_cause(code, about_new_name ? w[2] : w[1]);
  }
  if (is_command(c)) return common::error_cause(code);
  return program_run_cause(files, c, code);
}

std::string refused_program_cause(const std::string& word0) {
  if (ends_with_source_extension(word0))
    return word0 + " \x8A un sorgente DAVO: compilarlo, poi eseguire " + stem(word0);
  return "Si eseguono solo i programmi BASIC (.bas), non " + word0;
}

std::string too_many_words_cause() { return "Comando troppo lungo: al massimo 11 parole"; }

}  // namespace shell
