// Numbered channels over the files of a FileSystem and the devices SCRN: and LPT1:/LPT2:,
// with BASIC's reading rules. A text file is read whole at OPEN (a regular file only, up to a bound) and
// converted to code page 437 once (UTF-8 when it is valid UTF-8, else taken as code page 437
// bytes); writes go to a scratch file that replaces the named one at CLOSE, converted back
// to UTF-8 unless the channel was opened with Encoding::Cp437.
#include "platform/files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/basic_error.h"
#include "platform/basic_str.h"
#include "platform/cp437.h"
#include "platform/disk_file_system.h"
#include "platform/process.h"
#include "platform/signal_cleanup.h"
#include "platform/text.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr int kMaxChannel = 255;
constexpr size_t kMaxField = 255;

enum class Device { None, Screen, Printer };

Device device_of(const std::string& name) {
  std::string u = upper(name);
  if (u == "SCRN:") return Device::Screen;
  if (u == "LPT1:" || u == "LPT2:" || u == "LPT1" || u == "LPT2" || u == "PRN") return Device::Printer;
  return Device::None;
}

// Names inside the programs are code page 437; on disk they are UTF-8.
fs::path disk_path(const fs::path& base, const std::string& name) {
  fs::path n = cp437_to_utf8(name);
  return n.is_absolute() ? n : base / n;
}

void check_name(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos ||
      name.find_first_of("*?\"<>|") != std::string::npos)
    throw BasicError(err::kBadFileName);
}

// Bytes below 128 are the same text in code page 437 and in UTF-8, so a plain ASCII text
// (the usual source, table and program) needs no conversion either way: skipping it halves
// the cost of reading and copying a source for a compile.
bool is_ascii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Text from disk into code page 437.
std::string decode_text(std::string bytes, Encoding enc) {
  if (enc == Encoding::Cp437 || is_ascii(bytes)) return bytes;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 && is_valid_utf8(bytes))
    bytes.erase(0, 3);
  return utf8_to_cp437(bytes);
}

bool glob_match(const std::string& name, size_t n, const std::string& pat, size_t p) {
  while (p < pat.size()) {
    if (pat[p] == '*') {
      for (size_t k = n; k <= name.size(); ++k)
        if (glob_match(name, k, pat, p + 1)) return true;
      return false;
    }
    if (n >= name.size()) return false;
    if (pat[p] != '?' && pat[p] != name[n]) return false;
    ++p, ++n;
  }
  return n == name.size();
}

}  // namespace

std::string read_file_bytes(const fs::path& path, size_t limit) {
  return disk_file_system().read(path, limit);
}

void write_file_whole(const fs::path& path, std::string_view bytes) {
  disk_file_system().write_whole(path, bytes);
}

bool matches_pattern(const std::string& name, const std::string& pattern) {
  std::string n = lower(name), p = lower(pattern);
  if (glob_match(n, 0, p, 0)) return true;
  // As in DOS, "NAME.*" also matches NAME without an extension (so "*.*" matches all).
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0)
    return glob_match(n, 0, p.substr(0, p.size() - 2), 0);
  return false;
}

// --- channels ---------------------------------------------------------------------------

class Channel {
 public:
  virtual ~Channel() = default;
  OpenMode mode = OpenMode::Input;
  // Input: the whole text in code page 437 and the read position.
  std::string data;
  size_t pos = 0;
  virtual void write(const std::string& text) { (void)text; throw BasicError(err::kBadFileMode); }
  virtual void finish() {}
  // A device that takes its time (the print command): see Files::busy and Files::abandon.
  virtual bool busy(int wait_ms) { (void)wait_ms; return false; }
  virtual void end_output() {}
  virtual void abandon() {}
};

namespace {

// Output: a writer that replaces the named file when the channel is closed; Append: one
// that adds to the named file itself.
class FileChannel : public Channel {
 public:
  FileChannel(FileSystem& disk, const fs::path& path, OpenMode m, Encoding enc)
      : writer_(m == OpenMode::Output ? disk.replace(path) : disk.append(path)), enc_(enc) {
    mode = m;
  }
  void write(const std::string& text) override {
    const std::string& bytes =
        enc_ == Encoding::Cp437 || is_ascii(text) ? text : cp437_to_utf8(text);
    writer_->write(bytes);
  }
  void finish() override {
    std::unique_ptr<FileWriter> done = std::move(writer_);
    done->finish();
  }

 private:
  std::unique_ptr<FileWriter> writer_;
  Encoding enc_;
};

// SCRN: a CR ends the line there; the LF of a CR LF pair is dropped, and a bare LF ends
// the line too, so that both kinds of text files come out one line per row.
class ScreenChannel : public Channel {
 public:
  explicit ScreenChannel(Screen* s) : screen_(s) { mode = OpenMode::Output; }
  void write(const std::string& text) override {
    if (!screen_) return;
    std::string run;
    for (char c : text) {
      if (c == '\r' || c == '\n') {
        screen_->print(run);
        run.clear();
        if (c == '\r' || !after_cr_) screen_->newline();
        after_cr_ = c == '\r';
      } else {
        run += c;
        after_cr_ = false;
      }
    }
    screen_->print(run);
  }

 private:
  Screen* screen_;
  bool after_cr_ = false;
};

// LPT1:/LPT2: the text (as UTF-8, with LF line ends) goes to the standard input of the
// print command, a command line that /bin/sh runs (as $PAGER and $EDITOR are run), in a
// process group of its own; no name of the user's is ever part of that line. Writes never
// block: what the command has not taken yet waits in a queue and goes as it takes it, so a
// print command that does not read cannot hang the program. A socket pair instead of a
// pipe lets a send to a print command that has died fail with an error instead of a SIGPIPE.
class PrinterChannel : public Channel {
 public:
  PrinterChannel(const std::string& command, const fs::path& cwd) {
    mode = OpenMode::Output;
    if (command.find_first_not_of(" \t") == std::string::npos) throw BasicError(err::kDeviceFault);
    ProcessSpec spec;
    spec.argv = {"/bin/sh", "-c", command};
    spec.own_group = true;  // ending it ends what the command line started
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0)
      throw BasicError(err::kDeviceFault);
    spec.cwd = cwd;
    spec.stdin_fd = sv[1];
    // The print command's chatter ("request id is ...") would spoil the screen.
    spec.stdout_fd = spec.stderr_fd = kNullDevice;
    int rc = print_command_.start(spec);
    ::close(sv[1]);
    if (rc != 0) {
      ::close(sv[0]);
      throw BasicError(err::kDeviceFault);
    }
    fd_ = sv[0];
  }
  // Closed without finish (an error on its way up, the program ending): the command is
  // ended, never waited for without a bound.
  ~PrinterChannel() override { abandon(); }
  void write(const std::string& text) override {
    // A CR ends the line, as on the PC's printer; a print command here wants LF line ends
    // (a bare CR would print the next line over the last one).
    std::string lines;
    for (char c : text) {
      if (c == '\r' || (c == '\n' && !after_cr_)) lines += '\n';
      else if (c != '\n') lines += c;
      after_cr_ = c == '\r';
    }
    queue_ += cp437_to_utf8(lines);
    send_queue(0);
  }
  bool busy(int wait_ms) override {
    if (fd_ >= 0 && !queue_.empty()) send_queue(wait_ms);
    if (!queue_.empty()) return true;
    if (!ending_) return false;
    if (fd_ >= 0) {
      ::close(fd_);  // the end of its input
      fd_ = -1;
    }
    if (!print_command_.running()) return false;
    for (int waited = 0;; waited += kPollMs) {
      if (print_command_.try_wait(status_)) return false;
      if (waited >= wait_ms) return true;
      ::usleep(kPollMs * 1000);
    }
  }
  void end_output() override { ending_ = true; }
  // What was written is still the command's when it takes it within a moment, as a copy
  // to a file keeps what was written; then it gets the end of its input, and a command
  // that has not ended by itself by then is ended. Never throws (a destructor calls it).
  void abandon() override {
    ending_ = true;
    try {
      for (int waited = 0; waited < kAbandonMomentMs && busy(kPollMs); waited += kPollMs) {
      }
    } catch (const BasicError&) {
    }
    queue_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (print_command_.running()) status_ = print_command_.end(SIGTERM, kChildGraceMs);
  }
  // The rest is sent and the command's end awaited, each while the command shows signs of
  // life: one that takes nothing for kStallMs is ended, and that is a device fault.
  void finish() override {
    end_output();
    int idle = 0;
    for (size_t left = queue_.size(); busy(kPollMs);) {
      idle = queue_.size() < left ? 0 : idle + kPollMs;
      left = queue_.size();
      if (idle >= kStallMs) {
        abandon();
        throw BasicError(err::kDeviceFault);
      }
    }
    if (!status_.success()) throw BasicError(err::kDeviceFault);
  }

 private:
  static constexpr int kPollMs = 20;
  static constexpr int kAbandonMomentMs = 300;
  static constexpr int kStallMs = 10000;

  // Sends what the command takes, waiting at most wait_ms for it to take anything.
  void send_queue(int wait_ms) {
    struct pollfd pfd {fd_, POLLOUT, 0};
    if (::poll(&pfd, 1, wait_ms) <= 0) return;
    while (!queue_.empty()) {
      ssize_t n = send(fd_, queue_.data(), queue_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n <= 0) {
        queue_.clear();  // the command has gone: nothing will take the rest
        throw BasicError(err::kDeviceFault);
      }
      queue_.erase(0, size_t(n));
    }
  }

  Process print_command_;
  ExitStatus status_;
  std::string queue_;
  int fd_ = -1;
  bool after_cr_ = false;
  bool ending_ = false;
};

}  // namespace

// --- Files ----------------------------------------------------------------------------

Files::Files(FileSystem& disk, fs::path cwd, fs::path data_dir)
    : disk_(&disk), cwd_(std::move(cwd)), data_dir_(std::move(data_dir)) {}

Files::Files(fs::path cwd, fs::path data_dir)
    : Files(disk_file_system(), std::move(cwd), std::move(data_dir)) {}

Files::~Files() { close_all(); }

fs::path Files::resolve(const std::string& name) const {
  fs::path p = disk_path(cwd_, name);
  if (disk_->stat(p).kind != FileKind::None) return p;
  fs::path dir = p.parent_path();
  std::string want = lower(p.filename().string());
  for (const std::string& entry : disk_->list(dir))
    if (lower(entry) == want) return dir / entry;
  return p;
}

bool Files::exists(const std::string& name) const {
  if (name.empty()) return false;
  return disk_->stat(resolve(name)).kind != FileKind::None;
}

Channel& Files::get(int channel) {
  if (channel < 1 || channel > kMaxChannel) throw BasicError(err::kBadFileNumber);
  auto it = channels_.find(channel);
  if (it == channels_.end()) throw BasicError(err::kBadFileNumber);
  return *it->second;
}

bool Files::is_open(int channel) const { return channels_.count(channel) != 0; }

void Files::open(int channel, const std::string& name, OpenMode mode, Encoding enc,
                 size_t read_limit) {
  if (channel < 1 || channel > kMaxChannel) throw BasicError(err::kBadFileNumber);
  if (is_open(channel)) throw BasicError(err::kFileAlreadyOpen);
  std::unique_ptr<Channel> ch;
  switch (device_of(name)) {
    case Device::Screen:
      if (mode == OpenMode::Input) throw BasicError(err::kBadFileMode);
      ch = std::make_unique<ScreenChannel>(screen_);
      break;
    case Device::Printer:
      if (mode == OpenMode::Input) throw BasicError(err::kBadFileMode);
      if (print_command_.empty()) throw BasicError(err::kDeviceFault);
      ch = std::make_unique<PrinterChannel>(print_command_, cwd_);
      break;
    case Device::None: {
      check_name(name);
      fs::path path = resolve(name);
      const FileKind kind = disk_->stat(path).kind;
      if (kind == FileKind::Folder) throw BasicError(err::kPathFileAccessError);
      if (mode == OpenMode::Input) {
        if (kind == FileKind::None) throw BasicError(err::kFileNotFound);
        ch = std::make_unique<Channel>();
        ch->mode = OpenMode::Input;
        ch->data = decode_text(disk_->read(path, read_limit), enc);
      } else {
        ch = std::make_unique<FileChannel>(*disk_, path, mode, enc);
      }
      break;
    }
  }
  channels_[channel] = std::move(ch);
}

void Files::open_data(int channel, const std::string& name) {
  if (exists(name) || data_dir_.empty())
    return open(channel, name, OpenMode::Input, Encoding::Utf8, kMaxDataFile);
  check_name(name);
  Files data(*disk_, data_dir_);
  fs::path p = data.resolve(name);
  if (disk_->stat(p).kind == FileKind::None) throw BasicError(err::kFileNotFound);
  open(channel, p.string(), OpenMode::Input, Encoding::Utf8, kMaxDataFile);
}

void Files::close(int channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;  // CLOSE of a closed channel is allowed
  std::unique_ptr<Channel> ch = std::move(it->second);
  channels_.erase(it);
  ch->finish();
}

bool Files::busy(int channel, int wait_ms) { return get(channel).busy(wait_ms); }

void Files::end_output(int channel) { get(channel).end_output(); }

void Files::abandon(int channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  std::unique_ptr<Channel> ch = std::move(it->second);
  channels_.erase(it);
  ch->abandon();
}

void Files::close_all() {
  // The error handlers call this after a failure: closing must not fail again.
  while (!channels_.empty()) {
    try {
      close(channels_.begin()->first);
    } catch (const BasicError&) {
    }
  }
}

ChannelGuard::~ChannelGuard() {
  try {
    if (files_.is_open(channel_)) files_.close(channel_);
  } catch (const BasicError&) {
  }
}

namespace {
Channel& input_channel(Channel& ch) {
  if (ch.mode != OpenMode::Input) throw BasicError(err::kBadFileMode);
  return ch;
}
bool at_line_end(const Channel& ch) {
  return ch.pos < ch.data.size() && (ch.data[ch.pos] == '\r' || ch.data[ch.pos] == '\n');
}
// Consumes one line end: CR LF, CR or LF.
void skip_line_end(Channel& ch) {
  if (ch.pos < ch.data.size() && ch.data[ch.pos] == '\r') {
    ++ch.pos;
    if (ch.pos < ch.data.size() && ch.data[ch.pos] == '\n') ++ch.pos;
  } else if (ch.pos < ch.data.size() && ch.data[ch.pos] == '\n') {
    ++ch.pos;
  }
}
void skip_blanks(Channel& ch) {
  while (ch.pos < ch.data.size() && (ch.data[ch.pos] == ' ' || ch.data[ch.pos] == '\t')) ++ch.pos;
}
// After a field: blanks, then one comma or one line end.
void end_field(Channel& ch) {
  skip_blanks(ch);
  if (ch.pos < ch.data.size() && ch.data[ch.pos] == ',')
    ++ch.pos;
  else
    skip_line_end(ch);
}

// BASIC's reading of a number: sign, digits, point, E or D exponent; &H and &O forms.
// What does not read as a number reads as 0, as INPUT # does.
double parse_number(const std::string& t) {
  std::string s = upper(t);
  if (s.size() > 2 && s[0] == '&') {
    int base = s[1] == 'H' ? 16 : s[1] == 'O' ? 8 : 0;
    if (base) return double(std::strtol(s.c_str() + 2, nullptr, base));
  }
  for (auto& c : s)
    if (c == 'D') c = 'E';
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str()) return 0;
  return v;
}
}  // namespace

std::string Files::line_input(int channel) {
  Channel& ch = input_channel(get(channel));
  if (ch.pos >= ch.data.size()) throw BasicError(err::kInputPastEnd);
  size_t end = ch.data.find_first_of("\r\n", ch.pos);
  if (end == std::string::npos) end = ch.data.size();
  std::string line = ch.data.substr(ch.pos, end - ch.pos);
  ch.pos = end;
  skip_line_end(ch);
  return line;
}

std::string Files::input_string(int channel) {
  Channel& ch = input_channel(get(channel));
  skip_blanks(ch);
  if (ch.pos >= ch.data.size()) throw BasicError(err::kInputPastEnd);
  std::string field;
  if (ch.data[ch.pos] == '"') {
    size_t close = ch.data.find('"', ch.pos + 1);
    size_t stop = close == std::string::npos ? ch.data.size() : close;
    // A quoted string may not run past its line.
    size_t eol = ch.data.find_first_of("\r\n", ch.pos + 1);
    if (eol < stop) stop = eol;
    field = ch.data.substr(ch.pos + 1, stop - ch.pos - 1);
    ch.pos = stop < ch.data.size() && ch.data[stop] == '"' ? stop + 1 : stop;
    // Whatever stands between the closing quote and the separator is dropped.
    while (ch.pos < ch.data.size() && ch.data[ch.pos] != ',' && !at_line_end(ch)) ++ch.pos;
  } else {
    size_t stop = ch.data.find_first_of(",\r\n", ch.pos);
    if (stop == std::string::npos) stop = ch.data.size();
    field = ch.data.substr(ch.pos, stop - ch.pos);
    ch.pos = stop;
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
  }
  if (field.size() > kMaxField) field.resize(kMaxField);
  end_field(ch);
  return field;
}

double Files::input_number(int channel) {
  Channel& ch = input_channel(get(channel));
  while (ch.pos < ch.data.size() && std::string_view(" \t\r\n").find(ch.data[ch.pos]) != std::string_view::npos)
    ++ch.pos;
  if (ch.pos >= ch.data.size()) throw BasicError(err::kInputPastEnd);
  size_t stop = ch.data.find_first_of(", \t\r\n", ch.pos);
  if (stop == std::string::npos) stop = ch.data.size();
  std::string token = ch.data.substr(ch.pos, stop - ch.pos);
  ch.pos = stop;
  end_field(ch);
  return parse_number(token);
}

std::string Files::input_bytes(int channel, int n) {
  Channel& ch = input_channel(get(channel));
  if (n < 0) throw BasicError(err::kIllegalFunctionCall);
  if (ch.pos + size_t(n) > ch.data.size()) throw BasicError(err::kInputPastEnd);
  std::string s = ch.data.substr(ch.pos, size_t(n));
  ch.pos += size_t(n);
  return s;
}

bool Files::eof(int channel) {
  Channel& ch = get(channel);
  if (ch.mode != OpenMode::Input) return true;
  return ch.pos >= ch.data.size();
}

void Files::print(int channel, const std::string& text) {
  Channel& ch = get(channel);
  if (ch.mode == OpenMode::Input) throw BasicError(err::kBadFileMode);
  ch.write(text);
}

void Files::print_line(int channel, const std::string& text) { print(channel, text + "\r\n"); }

void Files::print_number(int channel, double value) { print(channel, basic_str(value) + " "); }

void Files::kill(const std::string& pattern) {
  check_name(pattern.find_first_of("*?") == std::string::npos ? pattern : std::string("x"));
  if (pattern.find_first_of("*?") == std::string::npos) {
    fs::path p = resolve(pattern);
    if (disk_->stat(p).kind != FileKind::Regular) throw BasicError(err::kFileNotFound);
    if (!disk_->remove(p)) throw BasicError(err::kPathFileAccessError);
    return;
  }
  fs::path full = disk_path(cwd_, pattern);
  fs::path dir = full.parent_path();
  std::string pat = full.filename().string();
  std::vector<fs::path> victims;
  for (const std::string& entry : disk_->list(dir)) {
    if (disk_->stat(dir / entry).kind == FileKind::Regular &&
        matches_pattern(utf8_to_cp437(entry), utf8_to_cp437(pat)))
      victims.push_back(dir / entry);
  }
  if (victims.empty()) throw BasicError(err::kFileNotFound);
  for (auto& v : victims)
    if (!disk_->remove(v)) throw BasicError(err::kPathFileAccessError);
}

void Files::rename(const std::string& from, const std::string& to) {
  check_name(from);
  check_name(to);
  fs::path src = resolve(from);
  if (disk_->stat(src).kind == FileKind::None) throw BasicError(err::kFileNotFound);
  fs::path dst_existing = resolve(to);
  fs::path dst = disk_path(cwd_, to);
  // A change of case only is allowed: the "existing" target is the file itself.
  if (disk_->stat(dst_existing).kind != FileKind::None && !disk_->same_file(src, dst_existing))
    throw BasicError(err::kFileAlreadyExists);
  disk_->rename(src, dst);
}

std::string Files::read_all(const std::string& name) const {
  check_name(name);
  fs::path p = resolve(name);
  return decode_text(disk_->read(p, kMaxTextFile), Encoding::Utf8);
}

void Files::write_all(const std::string& name, const std::string& text, Encoding enc) const {
  check_name(name);
  disk_->write_whole(resolve(name), enc == Encoding::Cp437 ? text : cp437_to_utf8(text));
}

bool Files::same_file(const std::string& a, const std::string& b) const {
  if (a.empty() || b.empty()) return false;
  return disk_->same_file(resolve(a), resolve(b));
}

// --- directory listing ------------------------------------------------------------------

std::vector<std::string> directory_listing(const Files& files, const std::string& pattern,
                                           bool wide) {
  std::string pat = pattern.empty() ? "*.*" : pattern;
  FileSystem& disk = files.file_system();
  fs::path full = disk_path(files.cwd(), pat);
  fs::path dir = full.parent_path();
  std::string name_pat = utf8_to_cp437(full.filename().string());
  if (pat.find_first_of("*?") == std::string::npos &&
      disk.stat(full).kind == FileKind::Folder) {
    dir = full;  // "dir FOLDER" lists the folder
    name_pat = "*.*";
  }
  struct Entry {
    std::string name;  // code page 437
    bool is_dir;
    uintmax_t size;
    std::time_t mtime;
  };
  std::vector<Entry> entries;
  for (const std::string& raw : disk.list(dir)) {
    if (raw.empty() || raw[0] == '.') continue;  // hidden on this system
    std::string name = utf8_to_cp437(raw);
    if (!matches_pattern(name, name_pat)) continue;
    const FileInfo info = disk.stat(dir / raw);
    if (info.kind == FileKind::None) continue;
    entries.push_back({name, info.kind == FileKind::Folder, info.size, info.mtime});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    std::string la = lower(a.name), lb = lower(b.name);
    return la != lb ? la < lb : a.name < b.name;
  });

  std::vector<std::string> out;
  out.push_back(" Volume in drive C has no label");
  std::error_code ec;
  out.push_back(" Directory of " + utf8_to_cp437(fs::absolute(dir, ec).lexically_normal().string()));
  out.push_back("");
  uintmax_t bytes = 0;
  for (auto& e : entries)
    if (!e.is_dir) bytes += e.size;
  if (wide) {
    std::string row;
    for (size_t i = 0; i < entries.size(); ++i) {
      std::string shown = entries[i].is_dir ? "[" + entries[i].name + "]" : entries[i].name;
      if (shown.size() > size_t(kWideNameMax)) shown.resize(size_t(kWideNameMax));
      if (i % kWideEntries != 0) row.resize(size_t(kWideField) * (i % kWideEntries), ' ');
      row += shown;
      if (i % kWideEntries == kWideEntries - 1 || i + 1 == entries.size()) {
        out.push_back(row);
        row.clear();
      }
    }
  } else {
    for (auto& e : entries) {
      char when[32];
      std::tm tm{};
      localtime_r(&e.mtime, &tm);
      std::strftime(when, sizeof when, "%m-%d-%Y  %H:%M", &tm);
      char line[512];
      std::string size = e.is_dir ? "<DIR>" : std::to_string(e.size);
      std::snprintf(line, sizeof line, "%-*s %12s  %s", kLongNameWidth, e.name.c_str(),
                    size.c_str(), when);
      out.push_back(line);
    }
  }
  char line[128];
  std::snprintf(line, sizeof line, "%9zu file(s) %14ju bytes", entries.size(), bytes);
  out.push_back(line);
  const uintmax_t free_bytes = disk.free_space(dir);
  std::snprintf(line, sizeof line, "%17s %14ju bytes free", "", free_bytes);
  out.push_back(line);
  return out;
}

}  // namespace platform
