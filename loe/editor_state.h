// Everything one run of the template editor keeps: the environment, the menu names of
// loe.dat, the character-pair table, the program, the file and device, and where the cursor
// and the window stand. A run starts from a fresh one, so nothing survives between runs.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "compiler/language.h"
#include "loe/catalogue.h"
#include "loe/model.h"
#include "common/environment.h"

namespace loe {

constexpr int kWindowTop = 6;                               // first row of the program window
constexpr int kNameField = 9;                               // the template name in the header
constexpr int kDeclarationField = 10, kStatementField = 8;  // menu item widths

struct EditorState {
  common::Environment env;
  std::array<std::string, kMenuNames + 1> names{};  // items 1..35 of loe.dat
  compiler::Language table;  // only its pair table is used, relaxed as the editor needs
  Program prog;
  // The program as its file holds it (as loaded or last saved; none for a new file): what
  // differs from it would be lost with the session.
  std::vector<std::string> kept;
  std::string file;    // the .loe file
  std::string device;  // "SCRN:", "LPT1:", "LPT2:" or "OUT.PRN"
  bool device_flag = false;
  bool printed = false;  // OUT.PRN was written in this run: later printouts are appended
  std::string template_name;
  int selection = 1;                        // the highlighted menu item, 1..35 (36 after Esc)
  int line = 1, row = kWindowTop, col = 1;  // the cursor

  int lines() const { return env.lines; }
  int window_bottom() const { return env.lines - 2; }
  int window_rows() const { return env.lines - 7; }
  int page() const { return env.lines - 8; }  // PgUp and PgDn step
  int first_shown() const { return line - row + kWindowTop; }
  bool unsaved() const { return prog.lines != kept; }
};

}  // namespace loe
