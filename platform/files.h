// Files and devices as BASIC sees them: numbered channels opened for reading or writing,
// BASIC's reading rules, end-of-file test, delete with wildcards, rename, and the devices
// "SCRN:" (the Screen), "LPT1:" and "LPT2:" (a print command). Text files on disk are UTF-8
// (a file that is not valid UTF-8 is taken as code page 437); inside, text is code page 437.
// Failures raise BasicError with the BASIC error number.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/screen.h"

namespace platform {

enum class OpenMode { Input, Output, Append };
// How a written file is encoded on disk: UTF-8 text (the default) or the code page 437
// bytes as they are (the generated BASIC program, screen images).
enum class Encoding { Utf8, Cp437 };

class Channel;  // defined in files.cpp

// How much a reader takes in. Every reader opens only a regular file (never a FIFO, a device
// or a folder, and without blocking on one) and stops at its bound: past it, or not a regular
// file, is error 75, the error of a file that cannot be read. A text (source, include,
// listing input, a file shown by `type`, a ".loe") is bounded by the statement and line
// limits of its tools, far below kMaxTextFile; the data files are a few kilobytes; a screen
// image is its header and 80 x 50 cells.
constexpr size_t kMaxTextFile = size_t(16) << 20;
constexpr size_t kMaxDataFile = size_t(1) << 20;
constexpr size_t kMaxScreenImage = 7 + size_t(2) * kColumns * kMaxLines;

// The bytes of a regular file on the disk, as above: missing is 53, not a regular file or
// longer than `limit` bytes is 75 (DiskFileSystem::read).
std::string read_file_bytes(const std::filesystem::path& path, size_t limit);

// Puts `bytes` in `path` whole or not at all: they go to a new scratch file with a unique
// name beside it (created exclusively, so never a planted link or someone else's file), are
// flushed to the disk, and the scratch file is renamed over `path`. A file that was there
// keeps its permissions (and owner, where the system allows); one the user may not write is
// refused (70), as are a folder or a device (75). On any failure the old file is intact and
// the scratch file is gone; a full disk is 61, a missing folder 76. A symbolic link at
// `path` is replaced, never followed. On the disk (DiskFileSystem::replace).
void write_file_whole(const std::filesystem::path& path, std::string_view bytes);

class Files {
 public:
  // Relative names are taken from `cwd`. `data_dir` is where open_data finds the
  // installation's data files that the current folder lacks. Every file is on `disk`,
  // which must outlive this; without one, on the disk of this machine.
  Files(FileSystem& disk, std::filesystem::path cwd, std::filesystem::path data_dir = {});
  explicit Files(std::filesystem::path cwd, std::filesystem::path data_dir = {});
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // "SCRN:" writes go here (nullptr: writes to SCRN: are dropped).
  void attach_screen(Screen* screen) { screen_ = screen; }
  // The command line that LPT1: and LPT2: pipe into, run by /bin/sh -c in cwd (as $PAGER
  // and $EDITOR are): it gets the text on its standard input as UTF-8 with LF line ends
  // (CR ends a line, as on the PC). No file name is ever added to it. "" = no printer:
  // opening fails with 25; a command that cannot start, that exits with a failure, or that
  // takes nothing for several seconds while a close waits for it is 25 too.
  void set_print_command(std::string cmd) { print_command_ = std::move(cmd); }

  // OPEN name FOR mode AS #channel. Opening an input name that does not exist tries a
  // case-blind match in its folder; still missing: error 53. Input reads at most
  // `read_limit` bytes of a regular file (see read_file_bytes). Output is written to a
  // scratch file that replaces the named one at CLOSE (as write_file_whole does), so a
  // planted link is never followed and a failed output leaves the old file; Append never
  // follows a link either.
  void open(int channel, const std::string& name, OpenMode mode,
            Encoding enc = Encoding::Utf8, size_t read_limit = kMaxTextFile);
  // OPEN for input of a data file (at most kMaxDataFile bytes): the current folder first,
  // then the data folder.
  void open_data(int channel, const std::string& name);
  void close(int channel);
  void close_all();
  bool is_open(int channel) const;

  // LINE INPUT #: the next whole line (CR LF, LF or CR end it). Past the end: error 62.
  std::string line_input(int channel);
  // INPUT # of a string field: leading blanks skipped; a quoted string up to its closing
  // quote, else up to a comma or the line end (trailing blanks dropped).
  std::string input_string(int channel);
  // INPUT # of a numeric field: separated by commas, blanks or line ends.
  double input_number(int channel);
  // INPUT$(n, #channel): n bytes as they are.
  std::string input_bytes(int channel, int n);
  bool eof(int channel);

  // PRINT #channel, text; (nothing added) and PRINT #channel, text (CR LF added).
  void print(int channel, const std::string& text);
  void print_line(int channel, const std::string& text);
  // PRINT #channel, number;  (leading blank when not negative, trailing blank).
  void print_number(int channel, double value);

  // A print command takes the text at its own pace: a write never waits for it, and these
  // let a caller wait while it polls its keys. busy: whether text is still on its way to
  // the command or, after end_output, the command has not ended yet; it moves what can
  // move, waiting at most wait_ms. Any other channel is never busy.
  bool busy(int channel, int wait_ms = 0);
  // No more text comes: the command gets the end of its input once it has taken the rest.
  void end_output(int channel);
  // Closes the channel at once and without an error: what the print command has not taken
  // is dropped, and it is ended when it does not end by itself within a moment.
  void abandon(int channel);

  // KILL pattern (* and ? allowed): no match is error 53.
  void kill(const std::string& pattern);
  // NAME from AS to: missing from is 53, existing to is 58.
  void rename(const std::string& from, const std::string& to);
  bool exists(const std::string& name) const;
  // The real path for a name: case-blind match of an existing file, else cwd / name.
  std::filesystem::path resolve(const std::string& name) const;
  // Whole-file helpers for programs that read or write a file at once: read_all as a
  // text input is read, write_all through write_file_whole.
  std::string read_all(const std::string& name) const;  // code page 437 text
  void write_all(const std::string& name, const std::string& text, Encoding enc) const;
  // Whether two names are the same file on the disk (same device and inode); false when
  // either does not exist.
  bool same_file(const std::string& a, const std::string& b) const;

  const std::filesystem::path& cwd() const { return cwd_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  // Where the files are: what reads or writes a path that resolve() gave goes through here.
  FileSystem& file_system() const { return *disk_; }

 private:
  Channel& get(int channel);
  FileSystem* disk_;
  std::filesystem::path cwd_, data_dir_;
  Screen* screen_ = nullptr;
  std::string print_command_;
  std::map<int, std::unique_ptr<Channel>> channels_;
};

// Closes a channel on every way out of a scope, so that an error while reading a file does
// not leave its channel open (the next OPEN of that number would fail with 55). On the normal
// way out, close() closes at once and reports what closing finds (a disk full at the end of
// a written file); the destructor closes quietly, since an error may be on its way up.
class ChannelGuard {
 public:
  ChannelGuard(Files& files, int channel) : files_(files), channel_(channel) {}
  ~ChannelGuard();
  ChannelGuard(const ChannelGuard&) = delete;
  ChannelGuard& operator=(const ChannelGuard&) = delete;
  void close() { files_.close(channel_); }

 private:
  Files& files_;
  int channel_;
};

// The DOS listing of a pattern, as "dir" writes it. Lines without their line ends:
//
//    " Volume in drive C has no label"
//    " Directory of /the/absolute/folder"
//    ""
//    entries ...
//    "        N file(s)          BYTES bytes"      (N after leading blanks: the entry count)
//    "                           FREE bytes free"
//
// Wide form (/w), the one the file chooser reads: five entries a row, entry k (0..4) of a
// row starts at position kWideField * k of the line (0-based: 0, 15, 30, 45, 60), so when
// the line is printed from screen column 3 the entries stand at columns 3, 18, 33, 48 and
// 63 and the longest row ends in column 76. Each entry is the real file name as it is on
// disk (case kept), left-aligned; a name longer than kWideNameMax (14) characters is cut to
// 14, so at least one blank always separates two entries; folders are shown as "[NAME]"
// (cut the same way). Rows carry no trailing blanks, so the last row may be short.
// Long form: one entry a line, the name padded to kLongNameWidth (longer names are kept
// whole), then the size right-aligned in 12 columns or "<DIR>", then "MM-DD-YYYY  HH:MM".
// Entries: the names in the folder that match the pattern (case-blind; "*.*" and "" mean
// all; names beginning with "." are hidden), sorted case-blind. Folders count in N like
// files, so N is always the number of entries listed; BYTES sums the files only. No match:
// no entry lines and N = 0. A pattern that names a folder lists that folder.
constexpr int kWideField = 15;
constexpr int kWideEntries = 5;
constexpr int kWideNameMax = 14;
constexpr int kLongNameWidth = 30;
std::vector<std::string> directory_listing(const Files& files, const std::string& pattern,
                                           bool wide);
// Whether a file name matches a DOS pattern with * and ? (case-blind).
bool matches_pattern(const std::string& name, const std::string& pattern);

}  // namespace platform
