// The pure half of the terminal's keyboard: raw bytes as a terminal sends them (escape
// sequences, UTF-8, xterm mouse reports) in, keys in the DOS form and the mouse buttons'
// state out. No terminal here, so it is tested with tables of raw escape strings. Ctrl-C and
// Ctrl-\ give no key at all.
#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace platform {

class KeyDecoder {
 public:
  // Xterm and most emulators send Shift+F1 as "ESC [ 1 ; 2 P" (terminfo's F13) and F11
  // as "ESC [ 23 ~"; the Linux console and rxvt send Shift+F1..F10 as "ESC [ 23 ~" ..
  // "ESC [ 34 ~" instead (their F11..F20).
  enum class Flavour { Xterm, Linux };
  explicit KeyDecoder(Flavour f = Flavour::Xterm) : flavour_(f) {}
  static Flavour flavour_for_term(std::string_view term);

  // Bytes from the terminal; keys that are complete join the queue.
  void feed(std::string_view bytes);
  // Nothing came within pending_wait_ms(): an unfinished sequence is given up; a lone ESC
  // waits once more, for a digit (Esc then 1..9, 0 is F1..F10, for terminals that keep the
  // function keys to themselves), and after that second wait becomes the Esc key.
  void on_escape_delay();
  // An escape sequence or UTF-8 character is half read (wait a moment for the rest).
  bool partial() const { return !buf_.empty(); }
  // How long to wait for more bytes before on_escape_delay: the rest of a sequence comes
  // at once; a person types the digit after Esc within about a second. 0: nothing waits.
  int pending_wait_ms() const {
    if (buf_.empty()) return 0;
    return esc_waited_ ? kDigitAfterEscMs : kSequenceRestMs;
  }
  static constexpr int kSequenceRestMs = 25;
  static constexpr int kDigitAfterEscMs = 750;

  bool has_key() const { return !keys_.empty(); }
  std::string next_key();  // "" when none waits
  // Buttons held stay down until their release report comes (xterm modes 1002 + 1006).
  const MouseState& mouse() const { return mouse_; }
  // One read of the mouse status, as the DOS driver answers it: a button pressed since the
  // last read is down in this read even when its release came already (a quick click, or
  // both reports in one input chunk), and only in this one; a button held stays down. A
  // click already over is placed where it was pressed.
  MouseState take_mouse();
  // The program went on by the keyboard: latched presses that came before the key last
  // taken by next_key are old news (a press after it stays for the next read).
  void forget_presses_before_last_key() {
    if (keys_taken_ > keys_before_press_) forget_presses();
  }
  // Someone else had the terminal (an outside program): its releases never came here, so
  // the buttons are taken as up.
  void release_buttons() {
    forget_presses();
    mouse_.left = mouse_.middle = mouse_.right = false;
  }

 private:
  // Tries to take one key from the front of buf_; false when more bytes are needed.
  bool decode_one();
  bool decode_csi(size_t& used);
  void push(std::string k) {
    keys_.push_back(std::move(k));
    ++keys_pushed_;
  }
  void forget_presses() { pressed_left_ = pressed_middle_ = pressed_right_ = false; }
  void csi_tilde(int code, int modifier);
  void function_key(int n, int modifier);  // n = 1..12
  // A button report at column x, row y: button 0 left, 1 middle, 2 right.
  void mouse_button(int button, bool down, int x, int y);

  Flavour flavour_;
  std::string buf_;
  bool esc_waited_ = false;  // buf_ is a lone ESC that has had its first wait
  std::deque<std::string> keys_;
  MouseState mouse_;
  // Presses not yet seen by take_mouse, and where the last of them happened.
  bool pressed_left_ = false, pressed_middle_ = false, pressed_right_ = false;
  int pressed_row_ = 1, pressed_col_ = 1;
  // Keys pushed and taken so far, and how many were pushed before the last press: the
  // order of keys and clicks as they came.
  unsigned long long keys_pushed_ = 0, keys_taken_ = 0, keys_before_press_ = 0;
};

}  // namespace platform
