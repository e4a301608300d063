// F9/F10 saving, F5 source preparation and Shift+F1 printing, as texts. The F5 rules are
// tried in order on every line (a comment or directive line first: it is written as it
// stands); each test that cuts a fixed tail off a line first checks that the line really
// ends with that tail.
#include "loe/output.h"

#include <algorithm>

#include "platform/basic_error.h"
#include "platform/basic_str.h"
#include "platform/cp437.h"
#include "platform/screen.h"

namespace loe {
namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kUnfilledStep = " STEP espressione";  // 17 characters
constexpr const char* kUnfilledList = "(lista)";            // 7 characters

bool contains(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

bool holds_phrase_word(const std::string& line) {
  for (int k = kName; k <= kExpression; ++k)
    if (contains(line, kPhraseWords[k])) return true;
  return false;
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

// Rule 3: a FOR whose variable, start and limit are filled and whose step is not.
bool only_step_unfilled(const std::string& line) {
  if (!contains(line, "FOR ") || contains(line, "var=")) return false;
  size_t step = line.find(" STEP "), expr = line.find("espressione");
  return step != std::string::npos && expr != std::string::npos && step < expr &&
         line.ends_with(kUnfilledStep);
}
}  // namespace

std::string source_name(const std::string& loe_name) {
  return loe_name.substr(0, loe_name.size() >= 4 ? loe_name.size() - 4 : 0) + ".r";
}

std::string loe_text(const Program& prog) {
  std::string out;
  size_t size = 0;
  for (const auto& l : prog.lines) size += l.size() + 2;
  out.reserve(size);
  for (const auto& l : prog.lines) out.append(l).append(kCrLf);
  return out;
}

std::string loe_file_bytes(const Program& prog) {
  std::string out;
  for (const auto& l : prog.lines) {
    auto kept = prog.disk_bytes.find(l);
    out.append(kept != prog.disk_bytes.end() ? kept->second : platform::cp437_to_utf8(l));
    out.append(kCrLf);
  }
  return out;
}

PreparedSource prepare_source(const Program& prog) {
  PreparedSource r;
  r.text.reserve(prog.lines.size() * 24);
  auto write = [&](const std::string& s) { r.text.append(s).append(kCrLf); };
  for (const std::string& line : prog.lines) {
    // Directives (F7) are for the compiler and comments (F8) belong to the student's
    // source: both go as they are, whatever text they hold.
    if (is_comment(line)) {
      write(line);
      continue;
    }
    if (holds_block_placeholder(line)) continue;
    if (only_step_unfilled(line)) {
      write(line.substr(0, line.size() - std::string(kUnfilledStep).size()));
      continue;
    }
    if (contains(line, "PRINT(lista)")) {
      write("PRINT");
      continue;
    }
    if (contains(line, "PROCEDURE") && line.ends_with(kUnfilledList) && !contains(line, "nome")) {
      size_t at = line.find("PROCEDURE ");
      if (at != std::string::npos && at + 10 <= line.size() - 7) {
        std::string name = trimmed(line.substr(at + 10, line.size() - 7 - (at + 10)));
        if (!name.empty() &&
            std::find(r.procedures.begin(), r.procedures.end(), name) == r.procedures.end())
          r.procedures.push_back(name);
        write(line.substr(0, line.size() - std::string(kUnfilledList).size()));
        continue;
      }
    }
    // A call of such a procedure is its whole statement: the name and "(lista)".
    const std::string t = trimmed(line);
    auto call = std::find_if(r.procedures.begin(), r.procedures.end(),
                             [&](const std::string& n) { return t == n + kUnfilledList; });
    if (call != r.procedures.end()) {
      write(*call);
      continue;
    }
    if (holds_phrase_word(line)) {
      ++r.left_out;
      continue;
    }
    write(line);
  }
  return r;
}

std::string print_text(const Program& prog, const std::string& loe_name, const std::string& date,
                       const std::string& time) {
  // DATE$ is MM-DD-YYYY; the header shows DD-MM-YYYY.
  const std::string day_first =
      date.size() >= 10 ? date.substr(3, 2) + "-" + date.substr(0, 2) + "-" + date.substr(6, 4)
                        : date;
  std::string name = loe_name.substr(0, 28);
  name.resize(28, ' ');
  std::string out;
  int page = 0;
  auto header = [&] {
    ++page;
    out += name + "-- DAVO SYSTEM --" + day_first + "  " + time + "  -- pag." +
           platform::basic_str(page) + " " + kCrLf;
    out += std::string(80, char(205)) + kCrLf;
    out += kCrLf;
  };
  header();
  int on_page = 0;
  for (size_t i = 0; i < prog.lines.size(); ++i) {
    if (on_page == kPageLines) {
      out += std::string(kCrLf) + kCrLf;
      header();
      on_page = 0;
    }
    out += prog.lines[i] + kCrLf;
    ++on_page;
  }
  out += char(12);
  return out;
}

void replace_file(platform::Files& files, const std::string& name, const std::string& text) {
  files.write_all(name, text, platform::Encoding::Utf8);
}

void replace_file_bytes(platform::Files& files, const std::string& name, const std::string& bytes) {
  files.write_all(name, bytes, platform::Encoding::Cp437);
}

}  // namespace loe
