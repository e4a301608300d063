// The start of a template-editor run and its way out. Failures of the start-up (loe.dat,
// tavcomp.dat, the chooser, a ".loe" that exists but cannot be loaded) are reported and
// the editor is left; only a file that does not exist (or is empty) leads to the
// new-program question, so that an unreadable program is never replaced by a skeleton.
#include "loe/loe.h"

#include "common/chooser.h"
#include "common/data_fields.h"
#include "common/environment.h"
#include "compiler/language.h"
#include "loe/dialogs.h"
#include "loe/editor.h"
#include "loe/phrases.h"
#include "loe/recovery.h"
#include "loe/screen.h"
#include "platform/basic_error.h"
#include "platform/basic_str.h"
#include "platform/cp437.h"
#include "platform/text.h"
#include "screenlib/boxes.h"
#include "screenlib/waits.h"

namespace loe {
namespace {
constexpr int kLoadChannel = 2;
constexpr int kQuestionFg = 4, kQuestionBg = 7;
const char* const kNamePrompt = "Nome del file [.LOE]  :  ";

// Before the editing screen exists: the report on a clear screen, the key marker, a key.
void startup_failure(platform::Platform& p, const std::string& text) {
  p.screen.beep();
  p.screen.color(7, 0);
  p.screen.cls();
  show_text(p, kMessageRow, text);
  common::key_marker_and_wait(p);
}

std::string error_text(const EditorState& st, int code) {
  return platform::replace_char(st.env.message(msg::kRuntimeError), msg::kErrorAt,
                             platform::basic_str(code));
}

// The name typed after the chooser was left without a file: "" leaves the editor.
std::string typed_name(platform::Platform& p, EditorState& st) {
  common::set_colour(p, st.env, common::Menu);
  p.screen.cls();
  p.screen.locate(1, 1);
  p.screen.print(kNamePrompt);
  std::string name =
      screenlib::read_field(p, platform::kColumns - int(std::string(kNamePrompt).size()) - 1);
  if (name.empty()) return name;
  if (!platform::lower(name).ends_with(".loe")) name += ".LOE";
  return name;
}

// The beep, message 37 in the message box in red on white, and one key: "s" makes a
// library, any other key a main program.
Program new_program_question(platform::Platform& p, EditorState& st) {
  p.screen.beep();
  int f = kQuestionFg, b = kQuestionBg;
  p.screen.color(f, b);
  screenlib::message_box(p, st.env.message(msg::kNewProgram), f, b);
  const std::string k = p.wait_key();
  return k == "s" || k == "S" ? new_library() : new_main_program();
}
}  // namespace

std::array<std::string, kMenuNames + 1> read_menu_names(platform::Files& files) {
  common::FieldReader reader(common::read_data_lines(files, "loe.dat"));
  std::array<std::string, kMenuNames + 1> names{};
  for (int i = 1; i <= kMenuNames; ++i)
    if (reader.next_string(names[size_t(i)]) != common::FieldReader::Status::Ok)
      throw platform::BasicError(platform::err::kInputPastEnd);
  return names;
}

void load_pair_table(platform::Files& files, compiler::Language& table) {
  compiler::load_tables(table, files);
  relax_pair_table(table);
}

namespace {
// One line as it stands on disk into code page 437: UTF-8 when it is valid UTF-8, else its
// bytes as code page 437. Line by line, so one stray byte does not turn every other
// line's letters into other characters.
std::string decode_line(std::string_view bytes, bool first) {
  if (first && bytes.substr(0, 3) == "\xEF\xBB\xBF" && platform::is_valid_utf8(bytes))
    bytes.remove_prefix(3);
  return platform::is_valid_utf8(bytes) ? platform::utf8_to_cp437(bytes) : std::string(bytes);
}
}  // namespace

Program load_program(platform::Files& files, const std::string& name) {
  files.open(kLoadChannel, name, platform::OpenMode::Input, platform::Encoding::Cp437);
  platform::ChannelGuard guard(files, kLoadChannel);
  std::vector<std::string> raw;
  while (!files.eof(kLoadChannel)) {
    if (raw.size() == size_t(kMaxLines))
      throw platform::BasicError(platform::err::kSubscriptOutOfRange);
    raw.push_back(files.line_input(kLoadChannel));
  }
  guard.close();
  std::vector<std::string> lines;
  std::map<std::string, std::string> disk_bytes;
  for (const std::string& bytes : raw) {
    lines.push_back(decode_line(bytes, lines.empty()));
    if (platform::cp437_to_utf8(lines.back()) != bytes) disk_bytes[lines.back()] = bytes;
  }
  Program prog = program_from_lines(std::move(lines));
  prog.disk_bytes = std::move(disk_bytes);
  return prog;
}

void run_loe(platform::Platform& p) {
  EditorState st;
  st.env = common::environment_setup(p);
  if (p.screen.lines() != st.env.lines) p.screen.set_width(platform::kColumns, st.env.lines);

  try {
    st.names = read_menu_names(*p.files);
    load_pair_table(*p.files, st.table);
  } catch (const platform::BasicError& e) {
    p.files->close_all();
    return startup_failure(p, error_text(st, e.code()));
  }
  st.selection = 1;

  try {
    if (!st.env.work_file.empty()) {
      st.file = st.env.work_file + ".loe";
      st.device = common::output_device_prompt(p, st.env);
    } else {
      const common::ChooserResult r = common::file_chooser(p, st.env, "*.loe");
      if (r.chosen) {
        st.file = r.file;
        st.device = r.device;
      } else {
        st.file = typed_name(p, st);
        if (st.file.empty()) return;
        st.device = common::output_device_prompt(p, st.env);
      }
    }
  } catch (const platform::BasicError& e) {
    p.files->close_all();
    return startup_failure(p, error_text(st, e.code()));
  }

  bool fresh = !p.files->exists(st.file);
  if (!fresh) {
    try {
      st.prog = load_program(*p.files, st.file);
    } catch (const platform::BasicError&) {
      return startup_failure(
          p, platform::replace_char(st.env.message(msg::kCannotOpen), msg::kCannotOpenAt, st.file));
    }
    // An empty file holds no program and no placeholder to start from: it is offered the
    // skeletons like a missing one (nothing is lost, as it is written only when saved).
    fresh = st.prog.count() == 0;
    st.kept = st.prog.lines;
  }
  if (offer_recovery(p, st)) fresh = false;
  if (fresh) {
    st.prog = new_program_question(p, st);
    st.kept = st.prog.lines;  // a skeleton is made again at will: nothing to lose yet
  }
  st.device_flag = common::output_device_flag(st.device);

  build_screen(p, st);
  {
    // From here on the work is the user's: a closed terminal or an ended session leaves
    // through the key reads (TerminalQuit), and the changes go to the recovery file first.
    platform::SessionEndHold hold(*p.console);
    try {
      Editor(p, st).run();
    } catch (const platform::TerminalQuit&) {
      keep_unsaved_work(*p.files, st);
      throw;
    }
  }
  p.files->close(kDeviceChannel);
}

}  // namespace loe
