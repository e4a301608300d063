// The environment set-up and the shared notices. The readers check the data files strictly
// (counts, numbers, length) because DAVO21 cannot draw a menu or a notice without them:
// a damaged file must end the program with a clear complaint instead of a loop of errors.
#include "common/environment.h"

#include "common/data_fields.h"
#include "platform/text.h"
#include "screenlib/boxes.h"

namespace common {
namespace {
namespace err = platform::err;

// Data files are read on a channel of their own, far from the ones the tools use.
constexpr int kDataChannel = 250;
constexpr int kMarkerCol = 77;
constexpr int kNoticePad = 6;
constexpr int kFieldWidths[4] = {80, 16, 25, 8};

const char* const kMsgFile = "davo.msg";
const char* const kIniFile = "davo.ini";
const char* const kPrjFile = "davo.prj";
}  // namespace

std::vector<std::string> read_data_lines(platform::Files& files, const std::string& name) {
  std::vector<std::string> lines;
  try {
    files.open_data(kDataChannel, name);
    while (!files.eof(kDataChannel)) lines.push_back(files.line_input(kDataChannel));
    files.close(kDataChannel);
  } catch (const platform::BasicError& e) {
    files.close(kDataChannel);
    if (e.code() == err::kFileNotFound)
      throw DataFileError(e.code(), name, "file mancante (ne' qui ne' nella cartella dei dati)");
    throw DataFileError(e.code(), name,
                        "file illeggibile (errore " + std::to_string(e.code()) + ")");
  }
  return lines;
}

std::array<std::string, kMessageCount> read_message_file(platform::Files& files) {
  std::array<std::string, kMessageCount> messages{};
  int n = 0;
  for (const std::string& line : read_data_lines(files, kMsgFile)) {
    if (!line.empty() && line[0] == ';') continue;
    if (n == kMessageCount)
      throw DataFileError(err::kSubscriptOutOfRange, kMsgFile,
                          "piu' di " + std::to_string(kMessageCount) +
                              " messaggi (righe non di commento)");
    messages[size_t(n++)] = line;
  }
  if (n == 0) throw DataFileError(err::kInputPastEnd, kMsgFile, "nessun messaggio (file vuoto)");
  // A cut file would show blank lines where its last messages belong.
  if (n < kMessageCount)
    throw DataFileError(err::kInputPastEnd, kMsgFile,
                        "solo " + std::to_string(n) + " messaggi invece di " +
                            std::to_string(kMessageCount) + " (file troncato)");
  return messages;
}

std::array<int, kColourCount> read_colour_file(platform::Files& files) {
  static const char* const kNames[kColourCount] = {"Menu", "Barre", "Guida", "Edit",
                                                   "Finestre"};
  FieldReader in(read_data_lines(files, kIniFile));
  std::array<int, kColourCount> colours{};
  for (int i = 0; i < kColourCount; ++i) {
    long v = 0;
    std::string text;
    switch (in.next_integer(v, text)) {
      case FieldReader::Status::End:
        throw DataFileError(err::kInputPastEnd, kIniFile,
                            "solo " + std::to_string(i) + " colori invece di 5");
      case FieldReader::Status::NotANumber:
        throw DataFileError(13, kIniFile,
                            "\"" + text + "\" non e' un numero (colore " + kNames[i] + ")");
      case FieldReader::Status::Ok:
        break;
    }
    if (v < -32768 || v > 32767)
      throw DataFileError(6, kIniFile, text + " e' fuori misura (colore " + kNames[i] + ")");
    colours[size_t(i)] = int(v);
  }
  return colours;
}

Settings read_settings(platform::Files& files) {
  auto messages = read_message_file(files);
  return Settings{std::vector<std::string>(messages.begin(), messages.end()), read_colour_file(files)};
}

std::string read_work_file(platform::Files& files) {
  std::vector<std::string> lines;
  try {
    lines = read_data_lines(files, kPrjFile);
  } catch (const DataFileError& e) {
    if (e.code() == err::kFileNotFound) return "";  // no record yet: no work file
    throw;
  }
  if (lines.empty()) return "";
  FieldReader in({lines.front()});
  std::string name;
  in.next_string(name);
  return name;
}

int line_count_from_tail(const std::string& tail) {
  size_t i = tail.find_first_not_of(' ');
  std::string t = i == std::string::npos ? "" : tail.substr(i);
  t = platform::upper(t);
  if (t == "/43") return 43;
  if (t == "/50") return 50;
  return 25;
}

uint16_t choose_video_segment(const platform::Console& console) {
  // The terminal backend reports a terminal without colours, or DAVO_MONO=1, as no colours.
  return console.has_colours() ? platform::kColourSegment : platform::kMonoSegment;
}

Environment environment_setup(platform::Platform& p) {
  Environment env;
  env.segment = choose_video_segment(*p.console);
  p.screen.set_segment(env.segment);
  for (int f = 0; f < 4; ++f)
    env.fields[size_t(f)] = "\\" + std::string(size_t(kFieldWidths[f] - 2), ' ') + "\\";
  env.messages = read_message_file(*p.files);
  env.colours = read_colour_file(*p.files);
  env.work_file = read_work_file(*p.files);
  env.lines = line_count_from_tail(p.command_tail);
  env.blank_line = std::string(platform::kColumns, ' ');
  env.current_menu = env.current_item = 1;
  return env;
}

void set_colour(platform::Platform& p, Environment& env, int attribute) {
  env.fg = (attribute & 7) + ((attribute & 8) ? 8 : 0);
  env.bg = (attribute & 0x70) / 16;
  p.screen.color(env.fg, env.bg);
}

void key_marker_and_wait(platform::Platform& p) {
  p.screen.locate(p.screen.lines(), kMarkerCol);
  p.screen.print(" T ");
  (void)p.wait_key();
}

void error_notice(platform::Platform& p, Environment& env, const std::string& cause) {
  set_colour(p, env, Finestre);
  const std::string pad(kNoticePad, ' ');
  std::vector<std::string> lines{pad + env.message(msg::kErrorNotice) + pad};
  // The cause keeps a margin of two blanks from the frame when it is the wider line.
  if (!cause.empty()) lines.push_back("  " + cause + "  ");
  screenlib::message_box(p, lines, env.fg, env.bg);
  key_marker_and_wait(p);
}

void argument_error_notice(platform::Platform& p, Environment& env, const std::string& cause) {
  error_notice(p, env, cause);
  key_marker_and_wait(p);
}

void reread_colours(platform::Platform& p, Environment& env) {
  env.colours = read_colour_file(*p.files);
  p.screen.set_width(platform::kColumns, env.lines);
}

}  // namespace common
