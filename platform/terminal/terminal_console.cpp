// The ncursesw backend. Output: a shadow copy of the cells decides what to send, so an
// unchanged screen costs nothing; code page 437 becomes Unicode only here. Input: raw bytes
// from the terminal go through KeyDecoder (read with poll(), so waiting never spins). The
// restore sequence is prepared at set-up, so that a signal handler can write it with
// async-signal-safe calls only.
#include "platform/terminal/terminal_console.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/signal_cleanup.h"

namespace platform {
namespace {

constexpr int kInkeyWaitMs = 30;     // a poll with nothing pending waits this long
constexpr int kWaitKeySliceMs = 250;  // wait_key wakes this often to follow resizes
constexpr const char* kMouseOn = "\033[?1002h\033[?1006h";
constexpr const char* kMouseOff = "\033[?1006l\033[?1002l";

// --- what the signal handlers may touch ------------------------------------------------
char g_restore[512];
size_t g_restore_len = 0;
struct termios g_saved_termios;
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_set_up = 0;  // a console exists (g_active: and has the terminal)
volatile sig_atomic_t g_resized = 0;
// While a program holds the session's end, SIGHUP and SIGTERM are only noted here; the key
// reads then end the program by unwinding (TerminalQuit), so that it can keep its work.
volatile sig_atomic_t g_end_held = 0;
volatile sig_atomic_t g_end_signal = 0;

void write_all_fd(int fd, const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    s += w;
    n -= size_t(w);
  }
}

void restore_terminal_raw() {
  if (!g_active) return;
  g_active = 0;
  write_all_fd(STDOUT_FILENO, g_restore, g_restore_len);
  tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_termios);
}

const int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

bool is_session_end(int sig) { return sig == SIGHUP || sig == SIGTERM; }

void on_fatal_signal(int sig) {
  // While the editor holds the session's end, the signal is only noted: the key reads then
  // unwind (TerminalQuit), so that the work is kept before the program ends.
  if (is_session_end(sig) && g_end_held) {
    g_end_signal = sig;
    return;
  }
  // A child that had the terminal is ended first; it leaves the terminal's modes and
  // screen as it pleased, so they are restored even while the console is suspended.
  if (end_children_on_signal(sig) && g_set_up) g_active = 1;
  restore_terminal_raw();
  remove_scratch_on_signal();
  // SA_RESETHAND put the default action back: raise it again, so the process ends as the
  // signal says (a core for a crash, the usual status for the others).
  end_by_signal(sig);
}

void on_winch(int) { g_resized = 1; }

// A TerminalQuit that no main() catches ends the program as a caught one would (status 1,
// exit handlers run); any other uncaught exception gets the usual report, on a terminal
// already restored so that it can be read.
std::terminate_handler g_previous_terminate = nullptr;

[[noreturn]] void on_terminate() {
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const TerminalQuit&) {
      restore_terminal_raw();
      std::exit(1);
    } catch (...) {
    }
  }
  restore_terminal_raw();
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

void install_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_fatal_signal;
  sigemptyset(&sa.sa_mask);
  for (int s : kFatalSignals) {
    // A held end may be signalled again and again (the terminal closed, then its hang-up
    // seen by the read): those handlers stay.
    sa.sa_flags = is_session_end(s) ? SA_NODEFER : SA_RESETHAND | SA_NODEFER;
    sigaction(s, &sa, nullptr);
  }
  struct sigaction wa {};
  wa.sa_handler = on_winch;
  sigemptyset(&wa.sa_mask);
  wa.sa_flags = 0;  // poll() returns with EINTR, so a resize is seen at once
  sigaction(SIGWINCH, &wa, nullptr);
}

void remove_handlers() {
  for (int s : kFatalSignals) signal(s, SIG_DFL);
  signal(SIGWINCH, SIG_DFL);
}

// Ctrl-C and Ctrl-\ must not end the program with a student's work in it: the terminal's
// interrupt and quit characters are switched off in the program's mode, so that they come
// as bytes (which the key decoder drops). The shell's mode, which endwin gives back around
// outside programs and at the end, keeps them; Ctrl-Z still suspends.
void no_interrupt_characters() {
  struct termios t {};
  if (tcgetattr(STDIN_FILENO, &t) != 0) return;
  t.c_cc[VINTR] = _POSIX_VDISABLE;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  tcsetattr(STDIN_FILENO, TCSANOW, &t);
  def_prog_mode();  // what reset_prog_mode puts back after an outside program or Ctrl-Z
}

void append_cap(std::string& out, const char* cap) {
  char* s = tigetstr(const_cast<char*>(cap));
  if (s && s != reinterpret_cast<char*>(-1)) out += s;
}

// DOS colour numbers to curses colours (blue and red, cyan and brown swap places).
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

std::string glyph_utf8(char32_t u) {
  std::string s;
  if (u < 0x80) {
    s += char(u);
  } else if (u < 0x800) {
    s += char(0xC0 | (u >> 6));
    s += char(0x80 | (u & 0x3F));
  } else {
    s += char(0xE0 | (u >> 12));
    s += char(0x80 | ((u >> 6) & 0x3F));
    s += char(0x80 | (u & 0x3F));
  }
  return s;
}

bool env_on(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace

struct TerminalConsole::Impl {
  SCREEN* term = nullptr;
  KeyDecoder decoder;
  KeyDecoder::Flavour flavour = KeyDecoder::Flavour::Xterm;
  bool colours = false, full_colours = false, mouse = false, suspended = false;
  bool quitting = false;  // the user quit the notice of a small terminal, or the session ended
  int quit_signal = 0;    // the signal that ended the session, 0 for the notice
  std::array<Cell, kColumns * kMaxLines> shadow{};
  bool full_redraw = true;
  uint64_t last_version = ~uint64_t(0);
  int last_lines = 0;
  unsigned last_beeps = 0;
  bool beeps_known = false;
  int rows = 0, cols = 0;

  void read_size() {
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      if (ws.ws_row != rows || ws.ws_col != cols) {
        rows = ws.ws_row;
        cols = ws.ws_col;
        resize_term(rows, cols);
        full_redraw = true;
      }
    } else if (rows == 0) {
      rows = LINES;
      cols = COLS;
    }
  }

  // Reads what the terminal sent within timeout_ms (and the rest of a started sequence).
  // Returns false when the wait was cut by a signal.
  bool pump(int timeout_ms) { return pump(timeout_ms, decoder); }
  bool pump(int timeout_ms, KeyDecoder& into) {
    struct pollfd pfd {STDIN_FILENO, POLLIN, 0};
    // A sequence left half read by an earlier call goes on waiting below; otherwise wait
    // for the terminal as asked.
    if (!into.partial() || into.has_key()) {
      int n = poll(&pfd, 1, timeout_ms);
      if (n < 0) return false;
      if (n == 0) return true;
      read_available(into);
    }
    // The rest of a sequence, or the digit after a lone Esc; keys already decoded are
    // handed out first, so that nothing typed before the Esc waits for it.
    while (!into.has_key()) {
      int wait = into.pending_wait_ms();
      if (wait == 0) break;
      pfd.revents = 0;
      int m = poll(&pfd, 1, wait);
      if (m < 0 && errno == EINTR) continue;
      if (m <= 0)
        into.on_escape_delay();
      else
        read_available(into);
    }
    return true;
  }

  void read_available(KeyDecoder& into) {
    char buf[512];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
      into.feed(std::string_view(buf, size_t(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal is gone: end as a hang-up does (terminal restored by the handler).
      kill(getpid(), SIGHUP);
    }
  }

  std::pair<attr_t, short> style(uint8_t a) const {
    int fg = a & 15, bg = (a >> 4) & 7;
    attr_t attrs = (a & 0x80) ? A_BLINK : A_NORMAL;
    if (!colours) {
      // Monochrome: a light background shows reversed, a bright foreground bold.
      if (bg != 0) attrs |= A_REVERSE;
      if (fg & 8) attrs |= A_BOLD;
      return {attrs, 0};
    }
    if (full_colours) return {attrs, short(1 + bg * 16 + fg)};
    if (fg & 8) attrs |= A_BOLD;
    return {attrs, short(1 + bg * 8 + (fg & 7))};
  }

  void draw_cell(int r, int c, Cell cell) {
    wchar_t wch[2] = {wchar_t(cp437_to_unicode(cell.ch)), 0};
    auto [attrs, pair] = style(cell.attr);
    cchar_t cc;
    setcchar(&cc, wch, attrs, pair, nullptr);
    mvadd_wch(r, c, &cc);
  }

  // A click latched for the next status read is dropped once the program takes a key
  // typed after it: a program that reads the mouse again only after a pager or a prompt
  // must not find there a click made while it was not looking (DOS would have lost it).
  std::string take_key() {
    std::string k = decoder.next_key();
    if (!k.empty()) decoder.forget_presses_before_last_key();
    return k;
  }

  // A session end noted while held: the terminal given back, and the program on its way
  // out through TerminalQuit.
  void end_if_asked() {
    if (!g_end_signal) return;
    quit_signal = g_end_signal;
    quit();
    throw TerminalQuit{quit_signal};
  }

  // Gives the terminal back for good: the program is on its way out.
  void quit() {
    if (!suspended) {
      restore_terminal_raw();  // mouse reports off, normal screen, the saved tty modes
      endwin();
      suspended = true;
    }
    g_active = 0;
    quitting = true;
  }

  // Too small for 80 x lines: say so and wait until it is large enough. q, Q or Esc end
  // the program (TerminalQuit) with the terminal restored.
  void wait_for_size(int lines) {
    int drawn_rows = -1, drawn_cols = -1;
    KeyDecoder notice_keys(flavour);
    for (;;) {
      end_if_asked();
      read_size();
      if (rows >= lines && cols >= kColumns) {
        full_redraw = true;
        return;
      }
      // A terminal that has just shrunk keeps pieces of the old picture where curses
      // believes there are blanks: clear it all whenever the size is new.
      if (rows != drawn_rows || cols != drawn_cols) clearok(curscr, TRUE);
      drawn_rows = rows, drawn_cols = cols;
      erase();
      attrset(A_NORMAL);
      std::vector<std::string> text = {
          "Terminale troppo piccolo / Terminal too small",
          "servono / needed: 80 x " + std::to_string(lines),
          "ora / now: " + std::to_string(cols) + " x " + std::to_string(rows),
          "Ingrandire la finestra / Enlarge the window",
          "q = esci / quit",
      };
      for (int i = 0; i < int(text.size()) && i < rows; ++i)
        mvaddnstr(i, 0, text[size_t(i)].c_str(), cols);
      curs_set(0);
      refresh();
      // Whole keys, so that an arrow or a click (which begin with an escape byte) is no
      // Esc; whatever is typed here is the notice's, not the program's.
      pump(kWaitKeySliceMs, notice_keys);
      while (notice_keys.has_key()) {
        const std::string k = notice_keys.next_key();
        if (k == "q" || k == "Q" || k == "\x1b") {
          quit();
          throw TerminalQuit{quit_signal};
        }
      }
    }
  }

  // Returns whether anything reached the terminal (cells, cursor or bell).
  bool present(const Screen& s) {
    if (suspended) return false;
    if (g_resized) {
      g_resized = 0;
      read_size();
    }
    const int lines = s.lines();
    if (rows < lines || cols < kColumns) wait_for_size(lines);
    if (!beeps_known) {
      last_beeps = s.beep_count();
      beeps_known = true;
    }
    bool changed = full_redraw || s.version() != last_version || lines != last_lines;
    if (!changed && s.beep_count() == last_beeps) return false;
    bool drew = full_redraw || lines != last_lines;
    if (full_redraw || lines != last_lines) {
      erase();
      clearok(curscr, TRUE);
    }
    for (int r = 0; r < lines; ++r)
      for (int c = 0; c < kColumns; ++c) {
        const Cell& cell = s.cell(r + 1, c + 1);
        Cell& old = shadow[size_t(r * kColumns + c)];
        if (full_redraw || lines != last_lines || cell.ch != old.ch || cell.attr != old.attr) {
          draw_cell(r, c, cell);
          old = cell;
          drew = true;
        }
      }
    screen_cursor_row = s.cursor_row(), screen_cursor_col = s.cursor_col();
    if (s.cursor_visible()) {
      curs_set(1);
      move(s.cursor_row() - 1, s.cursor_col() - 1);
      if (s.cursor_row() != last_cursor_row || s.cursor_col() != last_cursor_col) drew = true;
      last_cursor_row = s.cursor_row(), last_cursor_col = s.cursor_col();
    } else {
      curs_set(0);
      move(lines - 1, kColumns - 1);
    }
    if (s.beep_count() != last_beeps) {
      beep();
      last_beeps = s.beep_count();
      drew = true;
    }
    refresh();
    full_redraw = false;
    last_version = s.version();
    last_lines = lines;
    return drew;
  }
  int last_cursor_row = 0, last_cursor_col = 0;
  int screen_cursor_row = 1, screen_cursor_col = 1;  // the Screen's, shown or not

  // Out of curses, the terminal's own screen gets the text of the screen last presented,
  // as DOS leaves display memory to the next program: a program run finds there the
  // cleared screen and the banner, dos the cleared screen, with the cursor where it was.
  void show_last_screen() const {
    std::string out;
    append_cap(out, "clear");
    const char* cup = tigetstr(const_cast<char*>("cup"));
    if (cup && cup != reinterpret_cast<char*>(-1)) {
      for (int r = 0; r < last_lines && r < rows; ++r) {
        int end = kColumns;
        auto blank = [&](int c) {
          uint8_t ch = shadow[size_t(r * kColumns + c)].ch;
          return ch == ' ' || ch == 0;
        };
        while (end > 0 && blank(end - 1)) --end;
        if (end == 0) continue;
        out += tiparm(cup, r, 0);
        for (int c = 0; c < end; ++c) {
          // The glyph, as curses showed it (control codes too are PC glyphs here).
          uint8_t ch = shadow[size_t(r * kColumns + c)].ch;
          out += glyph_utf8(cp437_to_unicode(ch == 0 ? ' ' : ch));
        }
      }
      out += tiparm(cup, screen_cursor_row - 1, screen_cursor_col - 1);
    }
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
  }
};

TerminalConsole::TerminalConsole() : impl_(std::make_unique<Impl>()) {
  if (!stdio_is_terminal()) throw std::runtime_error("standard input and output must be a terminal");
  if (g_active) throw std::runtime_error("the terminal is already in use");
  // Only the character type: numbers must keep their decimal point whatever the locale.
  const char* ct = std::setlocale(LC_CTYPE, "");
  if (!ct || (!std::strstr(ct, "UTF-8") && !std::strstr(ct, "utf8") && !std::strstr(ct, "UTF8")))
    std::setlocale(LC_CTYPE, "C.UTF-8");
  tcgetattr(STDIN_FILENO, &g_saved_termios);
  const char* term_name = std::getenv("TERM");
  impl_->term = newterm(nullptr, stdout, stdin);
  if (!impl_->term)
    throw std::runtime_error(std::string("cannot set up the terminal: TERM=") +
                             (term_name ? term_name : "(unset)") + " is not known here");
  impl_->flavour = KeyDecoder::flavour_for_term(term_name ? term_name : "");
  impl_->decoder = KeyDecoder(impl_->flavour);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // raw bytes: KeyDecoder reads the sequences
  intrflush(stdscr, FALSE);
  no_interrupt_characters();
  curs_set(0);
  if (has_colors() && !env_on("DAVO_MONO")) {
    start_color();
    impl_->colours = true;
    impl_->full_colours = COLORS >= 16 && COLOR_PAIRS >= 129;
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < (impl_->full_colours ? 16 : 8); ++fg) {
        short f = short(kCursesColour[size_t(fg & 7)] + (fg & 8 ? 8 : 0));
        short b = kCursesColour[size_t(bg)];
        init_pair(short(1 + bg * (impl_->full_colours ? 16 : 8) + fg), f, b);
      }
  }
  const char* term = term_name ? term_name : "";
  char* kmous = tigetstr(const_cast<char*>("kmous"));
  bool reports = (kmous && kmous != reinterpret_cast<char*>(-1)) || std::strstr(term, "xterm") ||
                 std::strstr(term, "screen") || std::strstr(term, "tmux") || std::strstr(term, "rxvt");
  impl_->mouse = reports && !env_on("DAVO_NOMOUSE");

  std::string restore;
  if (impl_->mouse) restore += kMouseOff;
  append_cap(restore, "sgr0");
  append_cap(restore, "cnorm");
  append_cap(restore, "rmcup");
  if (restore.size() >= sizeof g_restore) restore.resize(sizeof g_restore - 1);
  std::memcpy(g_restore, restore.data(), restore.size());
  g_restore_len = restore.size();
  g_active = 1;
  g_set_up = 1;
  install_handlers();
  static bool at_exit_set = false;
  if (!at_exit_set) {
    std::atexit([] { restore_terminal_raw(); });
    g_previous_terminate = std::set_terminate(on_terminate);
    at_exit_set = true;
  }
  if (impl_->mouse) {
    std::fputs(kMouseOn, stdout);
    std::fflush(stdout);
  }
  impl_->read_size();
}

TerminalConsole::~TerminalConsole() {
  if (!impl_->suspended && impl_->mouse) {
    std::fputs(kMouseOff, stdout);
    std::fflush(stdout);
  }
  if (!impl_->suspended) endwin();
  g_active = 0;
  g_set_up = 0;
  remove_handlers();
  delscreen(impl_->term);
}

void TerminalConsole::present(const Screen& screen) { impl_->present(screen); }

std::string TerminalConsole::inkey(const Screen& screen) {
  // A clean-up that still polls the keys after the quit must not spin: it leaves too.
  if (impl_->quitting) throw TerminalQuit{impl_->quit_signal};
  impl_->end_if_asked();
  // A program that is drawing (type, a listing, a compile's progress) polls for Esc
  // between its lines and must not be slowed by the poll; one that only polls, with
  // nothing new on the screen (the menu, the colour grid), waits a little so that it idles.
  bool drew = impl_->present(screen);
  if (!impl_->decoder.has_key()) impl_->pump(drew ? 0 : kInkeyWaitMs);
  impl_->end_if_asked();
  return impl_->take_key();
}

std::string TerminalConsole::wait_key(const Screen& screen) {
  if (impl_->quitting) throw TerminalQuit{impl_->quit_signal};
  for (;;) {
    impl_->end_if_asked();
    impl_->present(screen);
    if (impl_->decoder.has_key()) return impl_->take_key();
    impl_->pump(kWaitKeySliceMs);
  }
}

bool TerminalConsole::has_mouse() const { return impl_->mouse; }

MouseState TerminalConsole::mouse() {
  if (impl_->suspended) return impl_->decoder.mouse();  // the terminal is not ours to read
  impl_->pump(0);
  return impl_->decoder.take_mouse();
}

bool TerminalConsole::has_colours() const { return impl_->colours; }

void TerminalConsole::suspend() {
  if (impl_->suspended) return;
  if (impl_->mouse) {
    std::fputs(kMouseOff, stdout);
    std::fflush(stdout);
  }
  endwin();
  impl_->show_last_screen();
  impl_->suspended = true;
  g_active = 0;  // the terminal is the outside program's now: nothing to restore
}

void TerminalConsole::hold_session_end(bool held) { g_end_held = held ? 1 : 0; }

void TerminalConsole::resume() {
  if (!impl_->suspended || impl_->quitting) return;
  impl_->suspended = false;
  g_active = 1;
  reset_prog_mode();
  if (impl_->mouse) {
    std::fputs(kMouseOn, stdout);
    std::fflush(stdout);
  }
  impl_->decoder.release_buttons();
  impl_->rows = impl_->cols = 0;
  impl_->read_size();
  impl_->full_redraw = true;
  refresh();
}

}  // namespace platform
