// The line map: built from the origins that the loader keeps for every statement (the file
// and the physical line where it starts), written and read as a small text of records. The
// reader refuses anything it does not fully understand, so that a damaged map never names
// a wrong line.
#include "compiler/line_map.h"

#include <charconv>
#include <set>

#include "compiler/include_expansion.h"
#include "compiler/output.h"
#include "platform/basic_error.h"

namespace compiler {

namespace {

// The reader compares the whole first line, so a change to the record layout needs a new number
// here to keep old maps from being misread.
const char kHeader[] = "DAVO-LINE-MAP 1";
// 1073741824, which has ten digits: hence the length limit of 10 in take_number.
constexpr int kMaxNumber = 1 << 30;

// One blank-separated word of a record, consumed from the front of `rest`.
std::string_view take_word(std::string_view& rest) {
  // Without a blank, find gives npos and the word is everything that is left. Just one blank is
  // consumed, so a text keeps its indentation: "7   A=1" gives "7" and leaves "  A=1". The views
  // point into the record, which must outlive them.
  size_t blank = rest.find(' ');
  std::string_view word = rest.substr(0, blank);
  rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  return word;
}

bool take_number(std::string_view& rest, int& value) {
  std::string_view word = take_word(rest);
  if (word.empty() || word.size() > 10) return false;
  // from_chars stops at the first character it cannot use, so `end` must be compared with the end
  // of the word or "8x" would pass as 8. It does accept a minus sign, which is why the value is
  // tested against 0.
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size() && value >= 0 &&
         value <= kMaxNumber;
}

bool take_u64(std::string_view& rest, uint64_t& value, int base) {
  std::string_view word = take_word(rest);
  if (word.empty()) return false;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  return ec == std::errc() && end == word.data() + word.size();
}

std::string hex16(uint64_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string out(16, '0');
  // Filled from the last digit backwards, four bits at a time; 0x1f gives fourteen zeros and then
  // "1f".
  for (int k = 15; k >= 0; --k, v >>= 4) out[k] = digits[v & 15];
  return out;
}

}  // namespace

Fingerprint fingerprint(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ULL;
  // The bytes are taken as unsigned: a negative char, such as an accented letter, would be
  // sign-extended and change the upper bits of the hash too. The product wraps at 64 bits, as the
  // hash requires.
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return {bytes.size(), h};
}

const LineMap::Line* LineMap::find(int basic) const {
  for (const Line& l : lines)
    if (l.basic == basic) return &l;
  return nullptr;
}

std::string LineMap::file_name(int file) const {
  return file >= 0 && file < static_cast<int>(files.size()) ? files[file] : std::string();
}

std::string LineMap::text(int file, int line) const {
  auto it = texts.find({file, line});
  return it == texts.end() ? std::string() : it->second;
}

// A file that could not be read has size 0 and hash 0. No text matches that, because even an empty
// one hashes to the non-zero starting value.
bool LineMap::same_source(int file, const std::string& text_now) const {
  return file >= 0 && file < static_cast<int>(sources.size()) &&
         sources[file] == fingerprint(text_now);
}

std::string line_map_name(const std::string& bas_name) {
  size_t slash = bas_name.find_last_of("/\\");
  size_t dot = bas_name.rfind('.');
  // A dot before the last slash belongs to a folder: in "a.b/PROG" the dot is at 1 and the slash
  // at 3, so the ending is added and nothing is cut off.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return bas_name + ".MAP";
  return bas_name.substr(0, dot) + ".MAP";
}

std::string format_line_map(const LineMap& map) {
  std::string out = std::string(kHeader) + "\r\n";
  out += "BAS " + std::to_string(map.bas.size) + " " + hex16(map.bas.hash) + "\r\n";
  // The files must come before the lines and texts, since the reader refuses an index whose FILE
  // record it has not yet seen.
  for (size_t f = 0; f < map.files.size(); ++f) {
    const Fingerprint source = f < map.sources.size() ? map.sources[f] : Fingerprint{};
    out += "FILE " + std::to_string(f) + " " + std::to_string(source.size) + " " +
           hex16(source.hash) + " " + map.files[f] + "\r\n";
  }
  for (const LineMap::Line& l : map.lines)
    out += "LINE " + std::to_string(l.basic) + " " + std::to_string(l.statement) + " " +
           std::to_string(l.file) + " " + std::to_string(l.line) + " " + l.text + "\r\n";
  for (const auto& [where, text] : map.texts)
    out += "TEXT " + std::to_string(where.first) + " " + std::to_string(where.second) + " " +
           text + "\r\n";
  return out;
}

std::optional<LineMap> parse_line_map(const std::string& text) {
  const std::vector<std::string> records = physical_lines(text);
  if (records.size() < 2 || records[0] != kHeader) return std::nullopt;
  LineMap map;
  bool bas_seen = false;
  for (size_t r = 1; r < records.size(); ++r) {
    std::string_view rest = records[r];
    const std::string_view kind = take_word(rest);
    // A second BAS record fails this test, matches no other kind and ends in the refusal at the
    // bottom of the chain.
    if (kind == "BAS" && !bas_seen) {
      if (!take_u64(rest, map.bas.size, 10) || !take_u64(rest, map.bas.hash, 16) ||
          !rest.empty())
        return std::nullopt;
      bas_seen = true;
    } else if (kind == "FILE") {
      int index = 0;
      Fingerprint source;
      // The index must be the next free one, so that a file's position in `files` is its number. A
      // gap or a repeat refuses the map.
      if (!take_number(rest, index) || index != static_cast<int>(map.files.size()) ||
          !take_u64(rest, source.size, 10) || !take_u64(rest, source.hash, 16) || rest.empty())
        return std::nullopt;
      map.files.emplace_back(rest);
      map.sources.push_back(source);
    } else if (kind == "LINE") {
      LineMap::Line l;
      // BASIC line numbers must rise strictly, which also rules out duplicates; the first line has
      // nothing to be compared with.
      if (!take_number(rest, l.basic) || !take_number(rest, l.statement) ||
          !take_number(rest, l.file) || !take_number(rest, l.line) || rest.empty() ||
          l.file >= static_cast<int>(map.files.size()) ||
          (!map.lines.empty() && l.basic <= map.lines.back().basic))
        return std::nullopt;
      l.text = std::string(rest);
      map.lines.push_back(l);
    } else if (kind == "TEXT") {
      int file = 0, line = 0;
      // The text may be empty here, unlike a name or a statement, because a source line can be
      // blank.
      if (!take_number(rest, file) || !take_number(rest, line) ||
          file >= static_cast<int>(map.files.size()))
        return std::nullopt;
      map.texts[{file, line}] = std::string(rest);
    } else if (!(kind.empty() && rest.empty())) {
      return std::nullopt;
    }
  }
  if (!bas_seen) return std::nullopt;
  return map;
}

LineMap build_line_map(const CompilerState& s, const std::vector<bool>& written,
                       const std::string& bas_text, const platform::Files& files) {
  LineMap map;
  map.bas = fingerprint(bas_text);
  map.files = s.origin_files;
  // Without origin files the source itself becomes file 0, so origins that point to 0 remain
  // valid.
  if (map.files.empty()) map.files.push_back(s.source_name);
  std::set<std::pair<int, int>> wanted;
  for (int k = 1; k <= s.n && k < static_cast<int>(s.origins.size()); ++k) {
    if (k >= static_cast<int>(written.size()) || !written[k]) continue;
    const CompilerState::Origin& o = s.origins[k];
    if (o.file < 0 || o.file >= static_cast<int>(map.files.size()) || o.line < 1) continue;
    const std::string& statement = k < static_cast<int>(s.loaded.size()) ? s.loaded[k] : s.src[k];
    // The statement number is given twice because it is also the BASIC line number. Statements
    // that are not written leave gaps, so the numbers rise but need not be consecutive.
    map.lines.push_back({k, k, o.file, o.line, statement});
    // Two statements on one physical line, such as "A=1 B=0", share a single entry and so a single
    // TEXT record.
    wanted.insert({o.file, o.line});
  }
  // The texts as the files hold them now, just after the compile read them.
  map.sources.assign(map.files.size(), Fingerprint{});
  for (int f = 0; f < static_cast<int>(map.files.size()); ++f) {
    std::vector<std::string> lines;
    try {
      const std::string text = files.read_all(map.files[f]);
      map.sources[f] = fingerprint(text);
      lines = physical_lines(text);
    } catch (const platform::BasicError&) {
      continue;  // gone meanwhile: the map still names the file and the line
    }
    // The set is sorted by file and then by line, so lower_bound finds the first wanted line of
    // this file and the loop ends at the next file. A line beyond the end of the file as it is now
    // gets no text.
    for (auto it = wanted.lower_bound({f, 1}); it != wanted.end() && it->first == f; ++it)
      if (it->second <= static_cast<int>(lines.size())) map.texts[*it] = lines[it->second - 1];
  }
  return map;
}

void write_line_map(const CompilerState& s, platform::Files& files, const std::string& bas_name,
                    const std::string& bas_text) {
  // This stays outside the try: build_line_map deals with unreadable sources itself, so the catch
  // below is needed just for the writing.
  const std::string text =
      format_line_map(build_line_map(s, emit_filter(s), bas_text, files));
  // The program itself is written: a map that cannot be written leaves the old one, which
  // its fingerprint no longer matches, so VEXOR shows the BASIC line instead.
  try {
    files.write_all(line_map_name(bas_name), text, platform::Encoding::Utf8);
  } catch (const platform::BasicError&) {
  }
}

}  // namespace compiler
