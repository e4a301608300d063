// Decoding of the terminal's input bytes into DOS keys (CHR$(0) + scan code for the
// extended ones) and of the xterm mouse reports (SGR mode 1006, and the older X10 form)
// into the button state. Sequences that mean nothing to the programs are dropped whole.
#include "platform/key_decoder.h"

#include <cstdlib>
#include <vector>

#include "platform/cp437.h"

namespace platform {
namespace {

constexpr char kEscChar = 27;
// Scan codes of Shift+F11 and Shift+F12 and of the Ctrl and Alt function keys of the PC
// keyboard.
constexpr int kShiftF11 = 135, kShiftF12 = 136;
constexpr int kCtrlF1 = 94, kAltF1 = 104;
// Ctrl-C and Ctrl-\ reach the programs as bytes (the terminal sends no signal for them):
// they are no keys of this system, so that a stray one neither answers a question nor puts
// a heart glyph into a typed name. Inside a running BASIC program they are the launcher's.
constexpr uint8_t kCtrlC = 3, kCtrlBackslash = 28;

// xterm modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl).
bool has_shift(int m) { return m > 1 && ((m - 1) & 1); }
bool has_alt(int m) { return m > 1 && ((m - 1) & 2); }
bool has_ctrl(int m) { return m > 1 && ((m - 1) & 4); }

// A number in a sequence past this (terminal noise, a paste of garbage) makes the sequence
// mean nothing: no key, mouse column or row is ever that large, and no sum can overflow.
constexpr int kMaxParam = 9999;
constexpr size_t kMaxParams = 16;

// The numbers of a parameter string; false when one is past kMaxParam or there are more
// than kMaxParams of them.
bool parse_params(std::string_view p, std::vector<int>& v) {
  v.clear();
  int cur = 0;
  bool any = false;
  for (char c : p) {
    if (c >= '0' && c <= '9') {
      cur = cur * 10 + (c - '0');
      if (cur > kMaxParam) return false;
      any = true;
    } else if (c == ';' || c == ':') {
      if (v.size() == kMaxParams) return false;
      v.push_back(any ? cur : 0);
      cur = 0;
      any = false;
    }
  }
  if (any || !v.empty()) {
    if (v.size() == kMaxParams) return false;
    v.push_back(any ? cur : 0);
  }
  return true;
}

size_t utf8_length(uint8_t b) {
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

KeyDecoder::Flavour KeyDecoder::flavour_for_term(std::string_view term) {
  if (term.substr(0, 5) == "linux" || term.substr(0, 4) == "rxvt") return Flavour::Linux;
  return Flavour::Xterm;
}

void KeyDecoder::mouse_button(int button, bool down, int x, int y) {
  if (button > 2) return;
  (button == 0 ? mouse_.left : button == 1 ? mouse_.middle : mouse_.right) = down;
  if (!down) return;
  (button == 0 ? pressed_left_ : button == 1 ? pressed_middle_ : pressed_right_) = true;
  pressed_col_ = x, pressed_row_ = y;
  keys_before_press_ = keys_pushed_;
}

MouseState KeyDecoder::take_mouse() {
  MouseState m = mouse_;
  // The click is over when a latched button is up again: report the moment it was down,
  // where it was down, rather than a press at the spot of its release.
  bool over = (pressed_left_ && !mouse_.left) || (pressed_middle_ && !mouse_.middle) ||
              (pressed_right_ && !mouse_.right);
  m.left = m.left || pressed_left_;
  m.middle = m.middle || pressed_middle_;
  m.right = m.right || pressed_right_;
  if (over) m.row = pressed_row_, m.col = pressed_col_;
  pressed_left_ = pressed_middle_ = pressed_right_ = false;
  return m;
}

std::string KeyDecoder::next_key() {
  if (keys_.empty()) return "";
  std::string k = std::move(keys_.front());
  keys_.pop_front();
  ++keys_taken_;
  return k;
}

void KeyDecoder::feed(std::string_view bytes) {
  // Taken out as if never typed: no sequence holds these bytes (parameters, mouse
  // coordinates and UTF-8 continuations are all 32 or more), and an Esc waiting for its
  // digit goes on waiting.
  std::string typed;
  for (char c : bytes)
    if (uint8_t(c) != kCtrlC && uint8_t(c) != kCtrlBackslash) typed += c;
  if (typed.empty()) return;
  esc_waited_ = false;  // whatever waited is settled by these bytes; a new lone Esc waits anew
  buf_.append(typed);
  while (!buf_.empty() && decode_one()) {
  }
}

void KeyDecoder::on_escape_delay() {
  if (buf_.empty()) return;
  if (buf_.size() == 1 && buf_[0] == kEscChar && !esc_waited_) {
    esc_waited_ = true;  // a lone Esc: a digit may still follow
    return;
  }
  esc_waited_ = false;
  if (buf_[0] == kEscChar) {
    // ESC and then something that did not complete: the Esc key, and the rest as typed.
    push(std::string(1, kEscChar));
    std::string rest = buf_.substr(1);
    buf_.clear();
    if (!rest.empty() && rest[0] != '[' && rest[0] != 'O') feed(rest);
  } else {
    buf_.clear();  // a broken UTF-8 character
  }
}

void KeyDecoder::function_key(int n, int modifier) {
  if (n >= 11) {
    if (has_shift(modifier))
      push(key::ext(n == 11 ? kShiftF11 : kShiftF12));
    else
      push(key::ext(n == 11 ? key::kF11 : key::kF12));
    return;
  }
  int base = key::kF1;
  if (has_ctrl(modifier))
    base = kCtrlF1;
  else if (has_alt(modifier))
    base = kAltF1;
  else if (has_shift(modifier))
    base = key::kShiftF1;
  push(key::ext(base + n - 1));
}

void KeyDecoder::csi_tilde(int code, int modifier) {
  switch (code) {
    case 1: case 7: push(key::ext(key::kHome)); return;
    case 2: push(key::ext(key::kIns)); return;
    case 3: push(key::ext(key::kDel)); return;
    case 4: case 8: push(key::ext(key::kEnd)); return;
    case 5: push(key::ext(key::kPgUp)); return;
    case 6: push(key::ext(key::kPgDn)); return;
    case 11: case 12: case 13: case 14: case 15: function_key(code - 10, modifier); return;
    case 17: case 18: case 19: case 20: case 21: function_key(code - 11, modifier); return;
    default: break;
  }
  if (flavour_ == Flavour::Linux) {
    // Shift+F1..F10 as F11..F20: 23 24 25 26 28 29 31 32 33 34.
    static const int codes[] = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
    for (int i = 0; i < 10; ++i)
      if (codes[i] == code) return function_key(i + 1, 2);
  } else {
    if (code == 23 || code == 24) return function_key(code - 12, modifier);
  }
  // Anything else (paste brackets, F13+ of other keyboards) means nothing here.
}

// buf_ starts with ESC [; used = length of the sequence when complete.
bool KeyDecoder::decode_csi(size_t& used) {
  // The old X10 mouse report: ESC [ M b x y, three raw bytes.
  if (buf_.size() >= 3 && buf_[2] == 'M') {
    if (buf_.size() < 6) return false;
    int b = uint8_t(buf_[3]) - 32, x = uint8_t(buf_[4]) - 32, y = uint8_t(buf_[5]) - 32;
    used = 6;
    if (b & 64) return true;  // wheel
    mouse_.col = x, mouse_.row = y;
    if (!(b & 32)) {
      int button = b & 3;
      if (button == 3) {  // X10 names no button in a release: all of them are up
        mouse_.left = mouse_.middle = mouse_.right = false;
      } else {
        mouse_button(button, true, x, y);
      }
    }
    return true;
  }
  size_t i = 2;
  // Linux console F1..F5: ESC [ [ A..E.
  if (buf_.size() >= 3 && buf_[2] == '[') {
    if (buf_.size() < 4) return false;
    used = 4;
    char f = buf_[3];
    if (f >= 'A' && f <= 'E') function_key(f - 'A' + 1, 1);
    return true;
  }
  while (i < buf_.size() && uint8_t(buf_[i]) >= 0x20 && uint8_t(buf_[i]) <= 0x3F) ++i;
  if (i >= buf_.size()) return false;
  char final = buf_[i];
  used = i + 1;
  std::string_view params(buf_.data() + 2, i - 2);
  if (uint8_t(final) < 0x40 || uint8_t(final) > 0x7E) return true;  // malformed: drop it
  if (!params.empty() && params[0] == '<') {
    // SGR mouse: ESC [ < b ; x ; y M (press or motion) or m (release).
    std::vector<int> v;
    if (!parse_params(params.substr(1), v)) return true;  // dropped whole
    if (v.size() < 3 || (final != 'M' && final != 'm')) return true;
    int b = v[0];
    if (b & 64) return true;  // wheel
    mouse_.col = v[1], mouse_.row = v[2];
    if (!(b & 32)) mouse_button(b & 3, final == 'M', v[1], v[2]);
    return true;
  }
  std::vector<int> v;
  if (!parse_params(params, v)) return true;  // dropped whole
  int modifier = v.size() >= 2 ? v[1] : 1;
  switch (final) {
    case 'A': push(key::ext(key::kUp)); break;
    case 'B': push(key::ext(key::kDown)); break;
    case 'C': push(key::ext(key::kRight)); break;
    case 'D': push(key::ext(key::kLeft)); break;
    case 'H': push(key::ext(key::kHome)); break;
    case 'F': push(key::ext(key::kEnd)); break;
    case 'E': break;  // keypad 5
    case 'P': case 'Q': case 'R': case 'S': function_key(final - 'P' + 1, modifier); break;
    case 'Z': push(key::ext(15)); break;  // Shift+Tab
    case '~': csi_tilde(v.empty() ? 0 : v[0], modifier); break;
    default: break;
  }
  return true;
}

bool KeyDecoder::decode_one() {
  auto b0 = uint8_t(buf_[0]);
  if (b0 == uint8_t(kEscChar)) {
    if (buf_.size() < 2) return false;  // wait: a lone ESC only after the delay
    char b1 = buf_[1];
    size_t used = 0;
    if (b1 == '[') {
      if (!decode_csi(used)) return false;
    } else if (b1 == 'O') {
      if (buf_.size() < 3) return false;
      size_t i = 2;
      while (i < buf_.size() && buf_[i] >= '0' && buf_[i] <= '9') ++i;  // "ESC O 2 P"
      if (i >= buf_.size()) return false;
      int modifier = i > 2 ? std::atoi(buf_.substr(2, i - 2).c_str()) : 1;
      used = i + 1;
      switch (buf_[i]) {
        case 'A': push(key::ext(key::kUp)); break;
        case 'B': push(key::ext(key::kDown)); break;
        case 'C': push(key::ext(key::kRight)); break;
        case 'D': push(key::ext(key::kLeft)); break;
        case 'H': push(key::ext(key::kHome)); break;
        case 'F': push(key::ext(key::kEnd)); break;
        case 'M': push("\r"); break;  // keypad Enter
        case 'P': case 'Q': case 'R': case 'S': function_key(buf_[i] - 'P' + 1, modifier); break;
        default: break;
      }
    } else if (b1 == kEscChar) {
      push(std::string(1, kEscChar));  // Esc pressed twice
      used = 1;
    } else if (b1 >= '0' && b1 <= '9') {
      // Esc then a digit, or Alt+digit: F1..F9, and 0 for F10.
      function_key(b1 == '0' ? 10 : b1 - '0', 1);
      used = 2;
    } else {
      // Alt+key or Esc typed quickly before a key: the Esc, then the key on its own.
      push(std::string(1, kEscChar));
      used = 1;
    }
    buf_.erase(0, used);
    return true;
  }
  if (b0 >= 0x80) {
    size_t len = utf8_length(b0);
    if (len == 1) {  // a stray byte from a code page 437 terminal: take it as it is
      push(std::string(1, char(b0)));
      buf_.erase(0, 1);
      return true;
    }
    if (buf_.size() < len) return false;
    std::string seq = buf_.substr(0, len);
    buf_.erase(0, len);
    if (is_valid_utf8(seq)) {
      std::string c = utf8_to_cp437(seq);
      if (c.size() == 1) push(c);
    }
    return true;
  }
  buf_.erase(0, 1);
  if (b0 == 127 || b0 == 8)
    push(std::string(1, key::kBackspace));
  else if (b0 == '\n' || b0 == '\r')
    push(std::string(1, key::kEnter));
  else if (b0 == 0)
    push(key::ext(3));  // Ctrl+Space / Ctrl+@ as the PC gives NUL
  else
    push(std::string(1, char(b0)));
  return true;
}

}  // namespace platform
