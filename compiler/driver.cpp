// The compile driver: tables, include expansion, loading through the splitter, the walk
// that sends each statement through the checks to its translator by a fixed sequence of
// prefix tests (first match wins, read it top to bottom), and the end: fix-ups, summary,
// the BASIC program. Every failure of the compiler itself lands in one fatal path.
#include "compiler/driver.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "compiler/assignments.h"
#include "compiler/control.h"
#include "compiler/declarations.h"
#include "compiler/directives.h"
#include "compiler/errors.h"
#include "compiler/for_loops.h"
#include "compiler/include_expansion.h"
#include "compiler/io_statements.h"
#include "compiler/language.h"
#include "compiler/layout.h"
#include "compiler/lexical.h"
#include "compiler/line_map.h"
#include "compiler/origins.h"
#include "compiler/other_statements.h"
#include "compiler/output.h"
#include "compiler/splitter.h"
#include "compiler/structure.h"
#include "platform/file_times.h"
#include "platform/text.h"

namespace compiler {

namespace {

constexpr int kMsgRuntime = 3, kMsgTables = 4, kMsgOpen = 5;
constexpr int kMsgProgress = 22, kMsgErrorsNotice = 26;
constexpr int kRuntimeNumberPosition = 18, kOpenNamePosition = 9;
constexpr int kProgressNamePosition = 27;

// The dispatch makes some forty of these tests a statement: the first character and the
// length reject almost every candidate before any comparison of the texts.
bool starts(std::string_view t, std::string_view p) {
  return !t.empty() && t[0] == p[0] && t.substr(0, p.size()) == p;
}
bool is(std::string_view t, std::string_view p) {
  return t.size() == p.size() && !t.empty() && t[0] == p[0] && t == p;
}
bool ends(std::string_view t, std::string_view p) {
  return t.size() >= p.size() && t.substr(t.size() - p.size()) == p;
}

void declaration_part(CompilerState& s) {
  const std::string& t = s.cur();
  if (starts(t, "FUNCTION ")) translate_function(s);
  else if (starts(t, "DIM ")) translate_dim(s);
  else if (starts(t, "PROGRAM ")) translate_program(s);
  else if (starts(t, "CONST ")) translate_const(s);
  else {
    // The layout still follows the statement, so that one misplaced statement before BEGIN
    // is one report, not a cascade ending in the fatal layout error.
    report_error(s, 5);
    after_declaration_check(s);
  }
}

bool first_token_is_constant(const CompilerState& s) {
  for (int k = s.const_count; k >= 1; --k)
    if (s.consts[k].name == s.tokens[1]) return true;
  return false;
}

bool first_token_is_procedure(const CompilerState& s) {
  for (int k = s.proc_count; k >= 1; --k)
    if (s.procs[k].name == s.tokens[1]) return true;
  return false;
}

void statement_part(CompilerState& s) {
  const std::string_view t = s.cur();  // read only before the one translator runs
  if (!s.main_body) {
    if (starts(t, "PROCEDURE ")) return translate_procedure(s);
    if (is(t, "END PROCEDURE")) return translate_end_procedure(s);
  }
  if (is(t, "BEGIN")) return translate_begin(s);
  if (is(t, "END ->")) return translate_case_label_end(s);
  if (ends(t, "->")) return translate_case_label(s);
  if (starts(t, "CASE ")) return translate_case(s);
  if (is(t, "END CASE")) return translate_end_case(s);
  if (is(t, "OTHERWISE")) return translate_otherwise(s);
  if (starts(t, "WHILE ")) return translate_while(s);
  if (is(t, "END WHILE")) return translate_end_while(s);
  if (is(t, "REPEAT")) return translate_repeat(s);
  if (starts(t, "UNTIL ")) return translate_until(s);
  if (starts(t, "IF ")) return translate_if(s);
  if (is(t, "THEN")) return translate_then(s);
  if (is(t, "ELSE")) return translate_else(s);
  if (is(t, "END IF")) return translate_end_if(s);
  if (is(t, "END PROGRAM")) return translate_end_program(s);
  // EXITS=1 only begins with the letters of EXIT: it goes on to the rows below.
  if (is(t, "EXIT") || starts(t, "EXIT ")) return translate_exit(s);
  if (starts(t, "CHAIN(")) return translate_chain(s);
  if (starts(t, "READ(")) return translate_read(s);
  if (starts(t, "GET(")) return translate_get(s);
  if (starts(t, "CLOSE(")) return translate_close(s);
  if (starts(t, "CALL(")) return translate_call(s);
  if (starts(t, "POKE(")) return translate_poke(s);
  if (starts(t, "OPEN(")) return translate_open(s);
  if (starts(t, "PRINT(")) return translate_print(s);
  if (starts(t, "USING(")) return translate_using(s);
  if (starts(t, "DATA(")) return translate_data(s);
  if (starts(t, "SEEK(")) return translate_seek(s);
  if (starts(t, "RANDOMIZE(")) return translate_randomize(s);
  if (starts(t, "FOR ") && ends(t, " DO")) return translate_for_list(s);
  if (starts(t, "FOR ")) return translate_for(s);
  if (is(t, "END FOR")) return translate_end_for(s);
  if (starts(t, "INPUT(")) return translate_input(s);
  if (is(t, "EXCEPTION")) return translate_exception(s);
  if (is(t, "END EXCEPTION")) return translate_end_exception(s);
  if (is(t, "RESTORE") || is(t, "CLEAR") || is(t, "PRINT")) return;
  if (starts(t, "SWAP(")) return translate_swap(s);
  if (starts(t, "PAUSE(")) return translate_pause(s);
  if (starts(t, "SHELL(")) return translate_shell(s);
  if (first_token_is_constant(s)) return report_error(s, 5);
  if (first_token_is_procedure(s)) return translate_procedure_call(s);
  translate_assignment(s);
}

// Which phase a failure happened in decides the message the fatal path shows.
enum class Phase { Tables, Expansion, Other };

struct Driver {
  Driver(const CompileRequest& r, platform::Files& f, CompilerState& st)
      : request(r), files(f), s(st) {}
  const CompileRequest& request;
  platform::Files& files;
  CompilerState& s;
  Phase phase = Phase::Other;
  std::vector<std::string> read_names;  // the source and the includes, as they were read

  void screen(const std::string& text, bool line_end) {
    if (s.host != nullptr) s.host->screen_text(text, line_end);
  }

  void delete_temp() {
    try {
      if (files.exists(request.temp_name)) files.kill(request.temp_name);
    } catch (const platform::BasicError&) {
    }
  }

  // The loader: each line of the expanded source through the splitter as it comes.
  std::vector<std::string> statements = std::vector<std::string>(1);
  std::vector<ColumnRun> columns;
  LineOrigin last_origin;

  void load_line(const std::string& line, LineOrigin origin) {
    const size_t last = statements.size() - 1;
    const size_t last_length = statements[last].size();
    columns.clear();
    // More than 2500 statements overflow the source array.
    if (!split_line(statements, line, SplitMode::Compile,
                    request.track_origins ? &columns : nullptr, kMaxStatements))
      fatal_runtime(9);
    if (request.track_origins)
      note_line_origins(s, statements, last, last_length, columns, origin.file, origin.line);
    last_origin = origin;
  }

  void finish_loading() {
    s.n = static_cast<int>(statements.size()) - 1;
    for (int k = 1; k <= s.n; ++k) s.src[k] = statements[k];
    // The end-of-source report carries the number n+1: it points at the last line.
    if (request.track_origins) finish_origins(s, statements, last_origin.file, last_origin.line);
    s.loaded = std::move(statements);
  }

  // Message 22 with the source name in it, up to the character that the statement number
  // replaces (its last one): the same for the whole walk.
  std::string progress_prefix;

  void progress() {
    if (s.host == nullptr || !s.host->shows_progress()) return;
    if (progress_prefix.empty()) {
      progress_prefix = platform::replace_char(message(s, kMsgProgress), kProgressNamePosition,
                                          s.source_name);
      if (!progress_prefix.empty()) progress_prefix.pop_back();
    }
    s.host->progress(progress_prefix + str_number(s.i));
  }

  CompileOutcome walk_and_finish() {
    CompileOutcome out;
    s.funcs[1] = "FRC(";
    s.funcs[2] = "ASN(";
    s.funcs[3] = "ACS(";
    s.func_count = 3;
    s.field_last = -1;
    if (!starts(s.src[1], "PROGRAM ")) {
      s.i = 1;
      s.reported = s.src[1];
      report_error(s, 2, 1);
    } else {
      for (s.i = 1; s.i <= s.n; ++s.i) {
        translate_statement(s);
        if (s.walk_stopped) break;
        if (s.host != nullptr && s.host->escape_pressed()) {
          delete_temp();
          out.kind = CompileOutcome::Abandoned;
          out.error_count = s.error_count;
          return out;
        }
        progress();
      }
      if (!s.walk_stopped) {
        if (!s.main_body || s.main_begin_seen) {
          s.i = s.n + 1;
          s.reports_this_statement = 0;
          report_error(s, 2, 1);
        } else {
          end_fixups_and_summary(s);
        }
      }
    }
    out.error_count = s.error_count;
    if (s.error_count != 0) {
      screen("", true);
      screen(message(s, kMsgErrorsNotice), true);
      out.kind = CompileOutcome::Errors;
      if (s.walk_stopped || !s.main_body) out.fatal_number = 2;
      // The program of an earlier compile no longer stands for this source: dated before
      // it (its text untouched), so that the shell asks before running it.
      const std::string name =
          request.output_name.empty() ? output_name(s.source_name) : request.output_name;
      platform::date_before(files.resolve(name), files.resolve(s.source_name));
    } else {
      std::string name =
          request.output_name.empty() ? output_name(s.source_name) : request.output_name;
      // Never the source or one of its includes under another name: that would replace
      // the program with its translation.
      for (const std::string& input : read_names)
        if (files.same_file(input, name))
          throw OpenFailure(platform::err::kPathFileAccessError, name);
      const std::string bas_text = write_program(s, files, name);
      if (request.write_line_map) write_line_map(s, files, name, bas_text);
      clean_summary(s);
      out.kind = CompileOutcome::Written;
      out.bas_name = name;
    }
    delete_temp();
    return out;
  }

  CompileOutcome run() {
    try {
      phase = Phase::Tables;
      if (request.language != nullptr)
        s.language = *request.language;
      else
        load_tables(s.language, files);
      phase = Phase::Expansion;
      expand_includes(
          s, files, request.temp_name,
          [this](const std::string& line, LineOrigin origin) {
            phase = Phase::Other;  // a failure while loading is no table or open failure
            load_line(line, origin);
            phase = Phase::Expansion;
          },
          &read_names);
      if (request.track_origins) s.origin_files = read_names;
      phase = Phase::Other;
      finish_loading();
      screen("", true);
      return walk_and_finish();
    } catch (const OpenFailure& e) {
      return fatal(e.code(), &e.name());
    } catch (const platform::BasicError& e) {
      return fatal(e.code(), nullptr);
    } catch (const std::bad_alloc&) {
      return fatal(7, nullptr);  // BASIC's "Out of memory"
    }
  }

  CompileOutcome fatal(int number, const std::string* open_name) {
    if (s.host != nullptr) s.host->beep();
    if (open_name != nullptr) {
      screen(platform::replace_char(message(s, kMsgOpen), kOpenNamePosition, *open_name), true);
    } else if (phase == Phase::Tables) {
      screen(message(s, kMsgTables), true);
    } else {
      screen(platform::replace_char(message(s, kMsgRuntime), kRuntimeNumberPosition,
                               str_number(number)),
             false);
    }
    files.close_all();
    CompileOutcome out;
    out.kind = CompileOutcome::Fatal;
    out.fatal_number = number;
    out.error_count = s.error_count;
    return out;
  }
};

}  // namespace

void translate_statement(CompilerState& s) {
  s.reports_this_statement = 0;
  std::string& t = s.cur();
  if (!t.empty() && t[0] == '!') return translate_directive(s);
  if (!t.empty() && t[0] == '?') t = "PRINT" + t.substr(1);
  statement_checks(s);
  if (!s.main_body && !s.procedure_part) return declaration_part(s);
  classify_tokens(s);
  register_header_functions(s);
  if (!check_references(s)) return report_error(s, 14);
  statement_part(s);
}

CompileOutcome run_compile(const CompileRequest& request) {
  auto state = std::make_unique<CompilerState>();
  CompilerState& s = *state;
  s.messages = request.messages;
  s.host = request.host;
  s.source_name = request.source_name;
  if (request.files == nullptr) {
    CompileOutcome out;
    out.kind = CompileOutcome::Fatal;
    out.fatal_number = platform::err::kBadFileNumber;
    return out;
  }
  CompileRequest tracked = request;
  tracked.track_origins = request.track_origins || request.write_line_map;
  Driver d{tracked, *request.files, s};
  return d.run();
}

}  // namespace compiler
