// The command loop, the command table and the start of DAVO21. Every outside program is a
// command line given to the platform's command processor, which starts it from an argument
// vector: typed names never reach a shell.
#include "shell/commands.h"

#include <filesystem>

#include "common/error_causes.h"
#include "platform/basic_str.h"
#include "platform/cp437.h"
#include "platform/file_times.h"
#include "platform/text.h"
#include "screenlib/boxes.h"
#include "shell/failure_causes.h"
#include "shell/file_commands.h"
#include "shell/menu.h"

namespace shell {
namespace {
namespace err = platform::err;
constexpr int kProbeChannel = 1;
const char* const kBye = "Bye ... ";
const char* const kVexorBanner = "Carico l'interprete di Vexor ....";
const char* const kMissingTool = "Strumento non disponibile in questa installazione: ";
// Before the run of a program older than its source (code page 437: \x8A is e grave,
// \x97 u grave).
const char* const kStaleProgram = "il programma BASIC \x8A pi\x97 vecchio del sorgente: ricompilare?";
const char* const kStaleKeys = " S o Esc = torna al menu     N = esegui comunque ";

void run_outside(platform::Platform& p, const std::string& line) { (void)p.commands->run(line); }

// edit, edlin, pagedt: a word 1 without "." gets ".r". An empty word 1 (the name box
// answered with Enter alone) starts nothing: ".r" would be a hidden file on this system,
// one that the chooser never lists.
void editor_start(platform::Platform& p, const Words& w) {
  if (w[1].empty()) return;
  std::string file = w[1];
  if (file.find('.') == std::string::npos) file += ".r";
  run_outside(p, w[0] + " " + file);
}

void missing_tool(platform::Platform& p, common::Environment& env, const std::string& name) {
  p.screen.beep();
  common::set_colour(p, env, common::Finestre);
  screenlib::message_box(p, "  " + std::string(kMissingTool) + name + "  ", env.fg, env.bg);
  common::key_marker_and_wait(p);
}

template <typename Run>
Outcome hand_over(platform::Platform& p, common::Environment& env, const char* name, bool present,
                  Run run) {
  if (!present) {
    missing_tool(p, env, name);
    return Outcome::Continue;
  }
  try {
    run();
  } catch (const common::DataFileError&) {
    throw;
  } catch (const platform::BasicError& e) {
    // A tool traps its own errors; one that escapes still ends in a notice.
    general_error(p, env, common::error_cause(e.code()));
  }
  return Outcome::Restart;
}
}  // namespace

Words split_words(const std::string& line) {
  Words w{};
  size_t index = 0;
  for (char c : line) {
    // Past word 10 any further use of the array is out of its bounds.
    if (index >= w.size()) throw platform::BasicError(err::kSubscriptOutOfRange);
    if (c == ' ' && !w[index].empty())
      ++index;
    else
      w[index] += c;
  }
  return w;
}

namespace {
// A program older than its DAVO source (NAME.r beside NAME.bas): edited since the last
// compile, or that compile failed (a failed compile dates the old program before its
// source). The student is told before the run; S or Esc goes back, N runs it anyway.
bool run_anyway(platform::Platform& p, common::Environment& env, const std::string& bas) {
  const std::string source = bas.substr(0, bas.size() - 4) + ".r";
  if (!platform::modified_after(p.files->resolve(source), p.files->resolve(bas))) return true;
  p.screen.beep();
  common::set_colour(p, env, common::Finestre);
  screenlib::message_box(p, std::string(kStaleProgram), env.fg, env.bg);
  p.screen.locate(p.screen.lines(), 1);
  p.screen.print(kStaleKeys);
  for (;;) {
    const std::string k = p.wait_key();
    if (k == "n" || k == "N") return true;
    if (k == "s" || k == "S" || k == "\x1b") return false;
  }
}
}  // namespace


bool is_command(const std::string& word0) {
  static const char* const kCommands[] = {"work", "dir",    "del",    "type", "print",  "compil",
                                          "xref", "format", "loe",    "help", "colors", "dos",
                                          "exit", "edit",   "edlin",  "ren",  "pagedt"};
  for (const char* c : kCommands)
    if (word0 == c) return true;
  return false;
}

std::string program_file(const std::string& word0) {
  if (platform::lower(word0).ends_with(".bas")) return word0;
  if (word0.find('.') != std::string::npos) return "";
  return word0 + ".bas";
}

void run_program_word(platform::Platform& p, common::Environment& env, const std::string& word0) {
  const std::string name = program_file(word0);
  if (name.empty()) {
    p.screen.beep();
    return common::error_notice(p, env, refused_program_cause(word0));
  }
  p.files->open(kProbeChannel, name, platform::OpenMode::Input);
  p.files->close(kProbeChannel);
  // Names on this system are case-sensitive: give VEXOR the name as it is on disk. The
  // disk's name is UTF-8, a command line code page 437 (the command processor converts).
  std::filesystem::path real = p.files->resolve(name);
  std::string shown = (std::filesystem::path(name).parent_path() /
                       platform::utf8_to_cp437(real.filename().string()))
                          .string();
  if (!run_anyway(p, env, shown)) return;
  p.screen.color(7, 0);
  p.screen.set_width(platform::kColumns, 25);
  p.screen.cls();
  p.screen.print_line(kVexorBanner);
  run_outside(p, "VEXOR " + shown + " /F:10 /S:1024 /D");
}

Outcome dispatch(platform::Platform& p, ShellState& state, const common::ToolHandlers& tools) {
  const Words& w = state.words;
  common::Environment& env = state.env;
  const std::string& c = w[0];
  if (c == "work") {
    work_command(p, env, w[1]);
  } else if (c == "dir") {
    dir_command(p, w[1]);
  } else if (c == "del") {
    del_command(p, env, w[1]);
  } else if (c == "type") {
    copy_command(p, env, w[1], kScreenDevice);
  } else if (c == "print") {
    copy_command(p, env, w[1], kPrinterDevice);
  } else if (c == "compil") {
    return hand_over(p, env, "compil", bool(tools.compil), [&] { tools.compil(p); });
  } else if (c == "xref") {
    // The mode is taken now: the tool clears everything when it starts.
    common::XrefMode mode = env.current_item == 5 ? common::XrefMode::Identifiers : common::XrefMode::Keywords;
    return hand_over(p, env, "xref", bool(tools.xref), [&] { tools.xref(p, mode); });
  } else if (c == "format") {
    return hand_over(p, env, "format", bool(tools.format), [&] { tools.format(p); });
  } else if (c == "loe") {
    return hand_over(p, env, "loe", bool(tools.loe), [&] { tools.loe(p); });
  } else if (c == "help") {
    run_outside(p, "DAVO2HLP" + platform::basic_str(env.lines));
  } else if (c == "colors") {
    run_outside(p, "DAVO2CFG");
    common::reread_colours(p, env);
  } else if (c == "dos") {
    p.screen.cls();
    run_outside(p, "");
  } else if (c == "exit") {
    p.screen.cls();
    // The terminal keeps the cleared screen; "Bye ... " is written on it after the end.
    p.present();
    p.console->suspend();
    p.screen.print_line(kBye);
    return Outcome::Exit;
  } else if (c == "edit" || c == "edlin") {
    editor_start(p, w);
  } else if (c == "ren") {
    ren_command(p, env, w[1], w[2]);
  } else if (c == "pagedt") {
    editor_start(p, w);
  } else {
    run_program_word(p, env, c);
  }
  return Outcome::Continue;
}

void general_error(platform::Platform& p, common::Environment& env, const std::string& cause) {
  p.screen.beep();
  p.files->close_all();
  common::error_notice(p, env, cause);
}

Outcome command_loop(platform::Platform& p, ShellState& state, const common::ToolHandlers& tools) {
  for (;;) {
    bool split = false;  // the words are this command's, not the last one's
    try {
      const std::string line = get_command_line(p, state.env, state.mouse);
      state.words = split_words(line);
      split = true;
      Outcome o = dispatch(p, state, tools);
      if (o != Outcome::Continue) return o;
    } catch (const common::DataFileError&) {
      throw;  // without its data files the menu cannot come back: the caller ends
    } catch (const platform::BasicError& e) {
      std::string cause;
      if (split)
        cause = failure_cause(*p.files, state.words, e.code());
      else if (e.code() == err::kSubscriptOutOfRange)
        cause = too_many_words_cause();
      else
        cause = common::error_cause(e.code());
      general_error(p, state.env, cause);
    }
  }
}

ShellExit run_davo21(platform::Platform& p, const common::ToolHandlers& tools) {
  for (;;) {
    ShellState state;  // a start clears everything
    try {
      screenlib::mouse_reset(p, state.mouse);
      screenlib::mouse_show(p, state.mouse);
      state.env = common::environment_setup(p);
      if (command_loop(p, state, tools) == Outcome::Exit) return {0, "", std::string(kBye) + "\n"};
    } catch (const common::DataFileError& e) {
      p.files->close_all();
      return {1, e.what(), ""};
    }
  }
}

}  // namespace shell
