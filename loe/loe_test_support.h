// Shared by the editor's tests: a headless machine on a memory file system, or in a fresh
// temporary folder for a fixture that needs the disk itself (data files from the
// installation's data/), the editor started on a program with scripted keys, and small
// readers of screen rows and files.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "loe/editor.h"
#include "loe/editor_state.h"
#include "loe/loe.h"
#include "loe/screen.h"
#include "platform/headless.h"
#include "testsupport/test_folder.h"
#include "common/environment.h"

namespace loe::test {

inline std::filesystem::path installed_data() {
  return std::filesystem::path(DAVO_SOURCE_DIR) / "data";
}

inline std::string ext(int scan) { return platform::key::ext(scan); }
inline std::string fkey(int n) { return ext(platform::key::kF1 + n - 1); }
inline std::string shift_f(int n) { return ext(platform::key::kShiftF1 + n - 1); }
inline const std::string kUp = ext(platform::key::kUp), kDown = ext(platform::key::kDown),
                         kLeft = ext(platform::key::kLeft), kRight = ext(platform::key::kRight),
                         kPgUp = ext(platform::key::kPgUp), kPgDn = ext(platform::key::kPgDn),
                         kHome = ext(platform::key::kHome), kEnd = ext(platform::key::kEnd),
                         kEnter = "\r", kEsc = "\x1b";

inline std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += l + "\r\n";
  return s;
}

class LoeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_.reset();
    folder_ = real_disk() ? testsupport::TestFolder::on_disk("davo-loe-")
                          : testsupport::TestFolder::in_memory("/davo-memory/loe", installed_data());
    make_machine(installed_data());
  }
  // Whether the fixture's tests need the disk itself: modes, links and devices planted by
  // hand, or the recovery file (the user's own file, written and checked on the disk).
  virtual bool real_disk() const { return false; }
  platform::FileSystem& file_system() { return folder_->file_system(); }
  // A machine whose data folder is `data` (empty: none, the files come from the folder).
  void make_machine(const std::filesystem::path& data) {
    machine_ = std::make_unique<platform::HeadlessPlatform>(file_system(), dir(), data);
    // What the message area showed while the editor waited for keys, in order.
    machine_->console.on_present = [this](const platform::Screen& s) {
      for (int r = 2; r <= 4; ++r) {
        std::string t = s.row_text(r);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        if (!t.empty() && (shown_.empty() || shown_.back() != t)) shown_.push_back(t);
      }
    };
    machine_->clock.set(10 * 3600 + 5 * 60 + 9, "03-14-2027");
    // The chooser's "dir" writes the listing as the platform's command processor does.
    machine_->commands.action = [this](const std::string& line) {
      const std::string tail = " /w > dd.tmp";
      if (line.starts_with("dir ") && line.size() > tail.size() && line.ends_with(tail)) {
        std::string pattern = line.substr(4, line.size() - 4 - tail.size());
        std::string text;
        for (auto& l : platform::directory_listing(*p().files, pattern, true)) text += l + "\r\n";
        write_file("dd.tmp", text);
      }
      return 0;
    };
  }
  void TearDown() override {
    machine_.reset();
    folder_.reset();
  }

  platform::Platform& p() { return machine_->p; }
  platform::HeadlessConsole& console() { return machine_->console; }
  platform::Screen& screen() { return machine_->p.screen; }
  platform::RecordingCommandProcessor& commands() { return machine_->commands; }
  const std::filesystem::path& dir() const { return folder_->path(); }

  std::string text(int r, int a = 1, int b = platform::kColumns) const {
    return machine_->p.screen.row_text(r).substr(size_t(a - 1), size_t(b - a + 1));
  }
  std::string trimmed_row(int r) const {
    std::string t = text(r);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  uint8_t attr(int r, int c) const { return machine_->p.screen.attr_at(r, c); }

  void write_file(const std::string& name, const std::string& bytes) const {
    folder_->write(name, bytes);
  }
  std::string read_file(const std::string& name) const { return folder_->read(name); }
  bool exists(const std::string& name) const { return folder_->exists(name); }
  void make_folder(const std::string& name) const { folder_->make_folder(name); }
  void remove_file(const std::string& name) const { folder_->remove(name); }
  void set_read_only(const std::string& name, bool read_only) const {
    folder_->set_read_only(name, read_only);
  }

  void keys(const std::vector<std::string>& ks) { console().push_keys(ks); }
  void type(const std::string& s) { console().push_text(s); }

  // The work file "prog" and its program: run_loe then opens prog.loe after the device
  // prompt (answered with `device`).
  void with_work_file(const std::vector<std::string>& lines, const std::string& device = "") {
    write_file("davo.prj", "prog\r\n");
    if (!lines.empty()) write_file("prog.loe", crlf_lines(lines));
    type(device);
    keys({kEnter});
  }
  // Runs the editor to its end; false when the script ran out first.
  bool run() {
    try {
      run_loe(p());
      return true;
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
  }
  // An editor on a program without the start-up (for the key tests).
  EditorState& state(const std::vector<std::string>& lines, int screen_lines = 25) {
    st_ = std::make_unique<EditorState>();
    st_->env = common::environment_setup(p());
    st_->env.lines = screen_lines;
    screen().set_width(platform::kColumns, screen_lines);
    st_->names = read_menu_names(*p().files);
    load_pair_table(*p().files, st_->table);
    st_->prog = program_from_lines(lines);
    st_->file = "prog.loe";
    st_->device = "SCRN:";
    build_screen(p(), *st_);
    editor_ = std::make_unique<Editor>(p(), *st_);
    return *st_;
  }
  Editor& editor() { return *editor_; }
  // Keys through the editor's loop (each one as the loop handles it).
  void press(const std::vector<std::string>& ks) {
    for (auto& k : ks) {
      editor_->before_key();
      editor_->handle_key(k);
    }
    editor_->before_key();
  }
  // The keys queued for the dialogs that an action reads, then the action key.
  void press_with(const std::string& action, const std::vector<std::string>& dialog) {
    keys(dialog);
    press({action});
  }

  // Whether the message area showed a row equal to `t` at some wait.
  bool was_shown(const std::string& t) const {
    return std::find(shown_.begin(), shown_.end(), t) != shown_.end();
  }
  bool was_shown_prefix(const std::string& t) const {
    return std::any_of(shown_.begin(), shown_.end(),
                       [&](const std::string& s) { return s.starts_with(t); });
  }
  std::vector<std::string> shown_;
  std::unique_ptr<EditorState> st_;
  std::unique_ptr<Editor> editor_;

 private:
  std::unique_ptr<testsupport::TestFolder> folder_;
  std::unique_ptr<platform::HeadlessPlatform> machine_;
};

}  // namespace loe::test
