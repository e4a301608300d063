// The error line's hand-over and the explanation. The scratch copy differs from the program
// only in its error line, which prints exactly what it printed before, so the program's own
// output stays the same; the hand-over goes through a drive of its own (Y:), since the
// interpreter reaches no folder of the host but the ones mounted in it.
#include "vexor/runtime_error.h"

#include <stdlib.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "compiler/include_expansion.h"
#include "compiler/output.h"
#include "platform/basic_error.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "vexor/vexor.h"

namespace vexor {
namespace fs = std::filesystem;

namespace {

// The compiler writes at most 2501 lines of at most 255 characters.
constexpr std::uintmax_t kMaxProgramBytes = 1 << 20;
// A map above this size, 8 x 1,048,576 = 8,388,608 bytes, is not read at all, and result() then
// reports it as damaged.
constexpr std::uintmax_t kMaxMapBytes = 8 << 20;
// Used from both sides: the scratch program opens it as "Y:VEXERR.TXT", and result() reads the
// same name in the host folder mounted as that drive. The two must stay equal.
const char kHandOverName[] = "VEXERR.TXT";
const char kHandOverDrive[] = "Y:";

// The number at the front of a program line; -1 for none.
int line_number(const std::string& line) {
  // At most six digits are taken, so the value always fits an int: "1234567" gives 123456, and the
  // seventh digit is ignored.
  size_t k = 0;
  while (k < line.size() && k < 6 && line[k] >= '0' && line[k] <= '9') ++k;
  int n = -1;
  if (k == 0 || std::from_chars(line.data(), line.data() + k, n).ec != std::errc()) return -1;
  return n;
}

// The size is checked before any byte is read, so a file over the bound is never loaded. A missing
// file, a folder or a failed size query gives false too, with `out` left as it was.
bool read_bounded(const fs::path& p, std::uintmax_t bound, std::string& out) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return false;
  const std::uintmax_t size = fs::file_size(p, ec);
  if (ec || size > bound) return false;
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  // False when the file could not be opened. An empty file is a success with empty text.
  return bool(in) || in.eof();
}

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  const size_t last = text.find_last_not_of(" \t");
  // A text of blanks alone has no first character to keep: substr would throw on npos, so it
  // becomes the empty string here.
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::string utf8(const std::string& cp437) { return platform::cp437_to_utf8(cp437); }

struct Meaning {
  int err;
  const char* text;
};

// The errors of Microsoft BASIC that a DAVO program can meet, in a student's words.
constexpr Meaning kMeanings[] = {
    {1, "NEXT senza FOR"},
    {2, "errore di sintassi: una riga del programma BASIC non è valida"},
    {3, "RETURN senza GOSUB"},
    {4, "dati esauriti: READ non trova altri valori nei DATA"},
    {5, "chiamata di funzione non valida: un argomento fuori dal campo ammesso (per esempio "
        "SQR o LOG di un numero negativo, una posizione 0 in MID$)"},
    {6, "overflow: un numero troppo grande (o un intero fuori da -32768..32767)"},
    {7, "memoria esaurita"},
    {8, "numero di riga inesistente"},
    {9, "indice fuori dai limiti: un indice di vettore è oltre la dimensione dichiarata con "
        "DIM (o sotto il primo indice)"},
    {10, "vettore dichiarato due volte"},
    {11, "divisione per zero"},
    {12, "istruzione non ammessa fuori da un programma"},
    {13, "tipi incompatibili: un numero dove serve una stringa, o una stringa dove serve un "
         "numero"},
    {14, "spazio per le stringhe esaurito"},
    {15, "stringa troppo lunga (più di 255 caratteri)"},
    {16, "espressione di stringhe troppo complessa"},
    {17, "impossibile continuare"},
    {18, "funzione non definita"},
    {19, "manca RESUME"},
    {20, "RESUME senza errore"},
    {22, "operando mancante"},
    {23, "riga troppo lunga"},
    {24, "tempo scaduto per il dispositivo: la stampante è accesa e collegata?"},
    {25, "errore del dispositivo"},
    {26, "FOR senza NEXT"},
    {27, "carta esaurita"},
    {29, "WHILE senza WEND"},
    {30, "WEND senza WHILE"},
    {50, "FIELD oltre la lunghezza del record"},
    {51, "errore interno dell'interprete"},
    {52, "numero di file non valido: il file non è aperto (manca OPEN?) o il numero supera "
         "quelli permessi"},
    {53, "file non trovato"},
    {54, "modo del file non valido: per esempio una lettura da un file aperto in scrittura"},
    {55, "file già aperto"},
    {57, "errore di ingresso/uscita del dispositivo"},
    {58, "il file esiste già"},
    {61, "disco pieno"},
    {62, "lettura oltre la fine del file: non ci sono altri dati da leggere"},
    {63, "numero di record non valido (i record si contano da 1)"},
    {64, "nome di file non valido"},
    {66, "istruzione diretta nel file"},
    {67, "troppi file"},
    {68, "dispositivo non disponibile"},
    {69, "memoria di comunicazione piena"},
    {70, "permesso negato: il file o il disco è protetto"},
    {71, "disco non pronto"},
    {72, "errore del supporto del disco"},
    {73, "funzione non disponibile in questo BASIC"},
    {74, "rinomina tra dischi diversi"},
    {75, "errore di accesso al percorso o al file"},
    {76, "percorso non trovato"},
};

}  // namespace

// Recognises a program by its first and last lines, which must name each other's numbers. With a
// last line numbered 500, the first must be "0", the header text and " 500", and the last "500",
// the error line's text and " 499". `numbers` runs parallel to `lines`, with -1 where a line has
// no number, and explain() relies on that.
std::optional<DavoProgram> recognise_program(const std::string& bas_bytes) {
  DavoProgram p;
  p.lines = compiler::physical_lines(bas_bytes);
  while (!p.lines.empty() && p.lines.back().empty()) p.lines.pop_back();
  // Header and error line must be two different lines; this also keeps back() and front() below
  // off an empty list.
  if (p.lines.size() < 2) return std::nullopt;
  for (const std::string& line : p.lines) p.numbers.push_back(line_number(line));
  const int last = p.numbers.back();
  // Shuts out both -1 (no number) and 0, so the line before the last, `last - 1`, is never
  // negative.
  if (last < 1 ||
      p.lines.back() != std::to_string(last) + compiler::kRuntimeErrorLine + " " +
                            std::to_string(last - 1) ||
      p.lines.front() != "0" + std::string(compiler::kHeaderLine) + " " + std::to_string(last))
    return std::nullopt;
  p.error_line = last;
  return p;
}

std::string scratch_program(const DavoProgram& program, const std::string& hand_over) {
  std::string goto_word = "GOTO";
  std::string prints = compiler::kRuntimeErrorLine;
  // Holds only while kRuntimeErrorLine ends in the word GOTO: four characters are cut off blindly.
  // If that text changes, this must change with it.
  prints.resize(prints.size() - goto_word.size());  // up to and with the ":" before GOTO
  std::string text;
  for (size_t k = 0; k + 1 < program.lines.size(); ++k) text += program.lines[k] + "\r\n";
  // The bare CLOSE comes first because the failed program may still have files open, number 1
  // among them, and OPEN on a number in use is itself an error. The last CLOSE #1 gets the two
  // numbers written out before the jump.
  text += std::to_string(program.error_line) + prints + "CLOSE:OPEN \"O\",#1,\"" + hand_over +
          "\":PRINT #1,ERR;ERL:CLOSE #1:GOTO " + std::to_string(program.error_line - 1) + "\r\n";
  return text;
}

std::optional<CaughtError> parse_hand_over(const std::string& text) {
  std::istringstream in(text);
  CaughtError e;
  if (!(in >> e.err >> e.erl) || e.err < 1 || e.erl < 0) return std::nullopt;
  return e;
}

std::string error_meaning(int err) {
  // The table has gaps, 21 and 28 for example; those numbers, and those past its end, fall through
  // to the general text.
  for (const Meaning& m : kMeanings)
    if (m.err == err) return m.text;
  return "errore senza descrizione";
}

Explanation explain(const CaughtError& error, const std::string& bas_name,
                    const DavoProgram& program, MapState state, const compiler::LineMap* map,
                    bool source_changed) {
  Explanation e;
  e.lines.push_back("Errore di esecuzione " + std::to_string(error.err) + ": " +
                    error_meaning(error.err) + ".");
  // The map counts only in the state Found. One of another version may also hold this BASIC line
  // number, but would lead to the wrong source line.
  const compiler::LineMap::Line* at =
      state == MapState::Found && map != nullptr ? map->find(error.erl) : nullptr;
  if (at != nullptr) {
    e.file = utf8(map->file_name(at->file));
    e.line = at->line;
    e.lines.push_back("Nel file " + e.file + ", riga " + std::to_string(at->line) +
                      " (istruzione " + std::to_string(at->statement) + "):");
    // The text comes from the map, not from the file on disk, so it stays the compiled line even
    // after the source was edited. Trimming lets a line of one statement compare equal to that
    // statement, and then the extra line is left out.
    const std::string line = trimmed(map->text(at->file, at->line));
    e.lines.push_back("    " + utf8(line));
    // A line of several statements: which one.
    if (line != at->text)
      e.lines.push_back("    (istruzione " + std::to_string(at->statement) + ": " +
                        utf8(at->text) + ")");
    if (source_changed)
      e.lines.push_back("(" + e.file + " è cambiato dopo la compilazione: questa è la riga "
                        "del programma compilato. Ricompilare il sorgente.)");
    return e;
  }
  e.file = bas_name;
  for (size_t k = 0; k < program.numbers.size(); ++k)
    if (program.numbers[k] == error.erl) {
      // The position in the file counted from 1, not the BASIC number: if the 13th line is
      // numbered 120, an error at 120 gives 13 here.
      e.line = static_cast<int>(k) + 1;
      e.lines.push_back("Alla riga " + std::to_string(error.erl) + " del programma BASIC " +
                        bas_name + ":");
      e.lines.push_back("    " + utf8(program.lines[k]));
      break;
    }
  // Still 0 means that no program line has this number, so only the number can be told, without
  // the line's text.
  if (e.line == 0)
    e.lines.push_back("Alla riga " + std::to_string(error.erl) + " del programma BASIC " +
                      bas_name + ".");
  const std::string map_name = compiler::line_map_name(bas_name);
  switch (state) {
    case MapState::Missing:
      e.lines.push_back("(Manca la mappa delle righe " + map_name +
                        ": ricompilando il sorgente DAVO si vede la sua riga.)");
      break;
    case MapState::Damaged:
      e.lines.push_back("(La mappa delle righe " + map_name +
                        " è danneggiata: ricompilando il sorgente DAVO si vede la sua riga.)");
      break;
    case MapState::OtherVersion:
      e.lines.push_back("(La mappa delle righe " + map_name +
                        " è di un'altra versione del programma: ricompilando il sorgente DAVO "
                        "si vede la sua riga.)");
      break;
    // Reached with a matching map that has no entry for this BASIC line.
    case MapState::Found:
      e.lines.push_back("(Questa riga non viene da un'istruzione del sorgente DAVO.)");
      break;
  }
  return e;
}

std::string explanation_text(const Explanation& e, bool located) {
  std::string prefix;
  // Each line gets the same prefix, for example "PROG.BAS:13: ", the continuation lines included.
  if (located) prefix = e.file + ":" + std::to_string(e.line) + ": ";
  std::string out;
  for (const std::string& line : e.lines) out += prefix + line + "\n";
  return out;
}

ErrorCapture::ErrorCapture(const fs::path& program, const fs::path& folder)
    : program_(program), folder_(folder) {
  // The interpreter's --mount list is split at commas.
  if (folder.empty() || folder.string().find(',') != std::string::npos) return;
  // `active_` is set only at the very end, so every early return leaves the capture off: the
  // original program is then run without extra options, and result() gives nothing.
  std::string bytes;
  if (!read_bounded(program, kMaxProgramBytes, bytes)) return;
  std::optional<DavoProgram> davo = recognise_program(bytes);
  if (!davo) return;
  davo_ = std::move(*davo);
  // Taken from the original bytes, not from the scratch copy, since it is compared with the
  // fingerprint stored in the map.
  fingerprint_ = compiler::fingerprint(bytes);
  // The copy keeps the program's file name, so `folder` must not be the program's own folder:
  // opening with trunc would overwrite the program.
  scratch_ = folder / program.filename();
  std::ofstream out(scratch_, std::ios::binary | std::ios::trunc);
  out << scratch_program(davo_, std::string(kHandOverDrive) + kHandOverName);
  out.close();
  // Tested after close(), because a full disk may show only when the buffered bytes are written
  // out.
  active_ = bool(out);
}

std::string ErrorCapture::program_argument(const std::string& original) const {
  return active_ ? scratch_.string() : original;
}

std::vector<std::string> ErrorCapture::interpreter_options() const {
  // With the folder /tmp/run this gives "--mount=Z:.,Y:/tmp/run".
  if (!active_) return {};
  // The current folder stays drive Z:, the interpreter's own default.
  return {"--mount=Z:.," + std::string(kHandOverDrive) + folder_.string()};
}

// To be called once the interpreter has ended. The hand-over file is written by the error line
// alone, so a run without an error leaves none and gives no explanation.
std::optional<Explanation> ErrorCapture::result() const {
  if (!active_) return std::nullopt;
  std::string hand_over;
  if (!read_bounded(folder_ / kHandOverName, 256, hand_over)) return std::nullopt;
  std::optional<CaughtError> error = parse_hand_over(hand_over);
  if (!error) return std::nullopt;

  const std::string bas_name = program_.filename().string();
  const std::string map_name = compiler::line_map_name(bas_name);
  MapState state = MapState::Missing;
  std::optional<compiler::LineMap> map;
  const fs::path map_path = find_program(program_.parent_path(), map_name);
  std::error_code ec;
  if (!map_path.empty()) {
    // Assumed damaged until proved otherwise: an unknown size, a map over the bound, a failed read
    // and a failed parse all simply leave this state.
    state = MapState::Damaged;
    const std::uintmax_t size = fs::file_size(map_path, ec);
    if (!ec && size <= kMaxMapBytes) {
      try {
        platform::Files files(map_path.parent_path());
        map = compiler::parse_line_map(files.read_all(map_path.filename().string()));
      } catch (const platform::BasicError&) {
      }
      if (map) state = map->bas == fingerprint_ ? MapState::Found : MapState::OtherVersion;
    }
  }
  // A source edited since the compile: its line numbers may have moved.
  bool changed = false;
  // The state is tested first because `map` may be empty in the others, and find() on it would
  // then be undefined.
  const compiler::LineMap::Line* at = state == MapState::Found ? map->find(error->erl) : nullptr;
  if (at != nullptr) {
    try {
      // The source is looked for in the current folder under the name kept in the map. If it
      // cannot be read, `changed` stays false and no note about an edit is added.
      platform::Files here(fs::current_path(ec));
      changed = !map->same_source(at->file, here.read_all(map->file_name(at->file)));
    } catch (const platform::BasicError&) {
      // gone or unreadable: nothing to compare with
    }
  }
  return explain(*error, bas_name, davo_, state, map ? &*map : nullptr, changed);
}

}  // namespace vexor
