// The recovery file: written on the way out of an ended session, offered at the next start,
// removed by the next save. It is written as the program's own file would be (UTF-8, CR LF),
// so that it is also a ".loe" file that any text editor opens.
#include "loe/recovery.h"

#include "loe/loe.h"
#include "loe/output.h"
#include "platform/basic_error.h"
#include "platform/cp437.h"
#include "platform/own_file.h"
#include "screenlib/boxes.h"

namespace loe {
namespace {
constexpr int kQuestionFg = 4, kQuestionBg = 7;

// The recovery file's path, or "" when it would be the program itself.
std::filesystem::path recovery_path(const platform::Files& files, const std::string& loe_name) {
  const std::filesystem::path path = files.resolve(recovery_name(loe_name));
  return path == files.resolve(loe_name) ? std::filesystem::path() : path;
}
}  // namespace

std::string recovery_name(const std::string& loe_name) { return loe_name + ".save"; }

void keep_unsaved_work(platform::Files& files, const EditorState& st) {
  if (st.file.empty() || !st.unsaved()) return;
  const std::filesystem::path path = recovery_path(files, st.file);
  if (path.empty()) return;
  try {
    platform::write_own_file(path, platform::cp437_to_utf8(loe_text(st.prog)));
  } catch (const platform::BasicError&) {
  }
}

bool offer_recovery(platform::Platform& p, EditorState& st) {
  const std::filesystem::path path = recovery_path(*p.files, st.file);
  if (path.empty() || !platform::is_own_file(path)) return false;
  Program found;
  try {
    found = load_program(*p.files, recovery_name(st.file));
  } catch (const platform::BasicError&) {
    return false;  // left where it is, for the user to look at
  }
  if (found.count() == 0 || found.lines == st.kept) return false;
  p.screen.beep();
  int f = kQuestionFg, b = kQuestionBg;
  p.screen.color(f, b);
  screenlib::message_box(p, kRecoveryQuestion, f, b);
  const std::string k = p.wait_key();
  if (k != "s" && k != "S") return false;
  st.prog = std::move(found);
  return true;
}

void drop_recovery(platform::Files& files, const std::string& loe_name) {
  const std::filesystem::path path = recovery_path(files, loe_name);
  if (!path.empty()) platform::remove_own_file(path);
}

}  // namespace loe
