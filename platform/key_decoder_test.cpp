// Tables of raw terminal input and the DOS keys and mouse states they must give.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

std::vector<std::string> decode(std::string_view raw,
                                KeyDecoder::Flavour f = KeyDecoder::Flavour::Xterm) {
  KeyDecoder d(f);
  d.feed(raw);
  while (d.partial()) d.on_escape_delay();  // every wait runs out: nothing more comes
  std::vector<std::string> keys;
  while (d.has_key()) keys.push_back(d.next_key());
  return keys;
}

std::string x(int scan) { return key::ext(scan); }

TEST(KeyDecoder, XtermTable) {
  struct Case { const char* raw; std::string key; } cases[] = {
      {"\x1bOP", x(59)}, {"\x1bOQ", x(60)}, {"\x1bOR", x(61)}, {"\x1bOS", x(62)},
      {"\x1b[15~", x(63)}, {"\x1b[17~", x(64)}, {"\x1b[18~", x(65)}, {"\x1b[19~", x(66)},
      {"\x1b[20~", x(67)}, {"\x1b[21~", x(68)}, {"\x1b[11~", x(59)}, {"\x1b[12~", x(60)},
      {"\x1b[1;2P", x(84)}, {"\x1b[1;2Q", x(85)}, {"\x1b[1;2R", x(86)}, {"\x1b[1;2S", x(87)},
      {"\x1b[15;2~", x(88)}, {"\x1b[21;2~", x(93)}, {"\x1bO2P", x(84)}, {"\x1b[1;5P", x(94)},
      {"\x1b[A", x(72)}, {"\x1b[B", x(80)}, {"\x1b[C", x(77)}, {"\x1b[D", x(75)},
      {"\x1bOA", x(72)}, {"\x1bOD", x(75)}, {"\x1b[1;5C", x(77)},
      {"\x1b[5~", x(73)}, {"\x1b[6~", x(81)}, {"\x1b[H", x(71)}, {"\x1b[F", x(79)},
      {"\x1b[1~", x(71)}, {"\x1b[4~", x(79)}, {"\x1b[7~", x(71)}, {"\x1b[8~", x(79)},
      {"\x1bOH", x(71)}, {"\x1bOF", x(79)}, {"\x1b[2~", x(82)}, {"\x1b[3~", x(83)},
      {"\x1b[23~", x(133)}, {"\x1b[Z", x(15)},
      {"\x7f", "\b"}, {"\b", "\b"}, {"\r", "\r"}, {"\n", "\r"}, {"\t", "\t"}, {"a", "a"},
      {"\x1b", "\x1b"}, {"\x1bOM", "\r"},
      {"\xc3\xa0", "\x85"}, {"\xc3\xa8", "\x8a"}, {"\xc3\xa9", "\x82"}, {"\xc3\xb9", "\x97"},
      {"\xc3\xb2", "\x95"}, {"\xc3\xac", "\x8d"}, {"\xc3\x87", "\x80"}, {"\xe2\x82\xac", "?"},
  };
  for (auto& c : cases) {
    auto keys = decode(c.raw);
    ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(std::string(c.raw));
    EXPECT_EQ(keys[0], c.key) << testing::PrintToString(std::string(c.raw));
  }
}

TEST(KeyDecoder, LinuxConsoleTable) {
  struct Case { const char* raw; std::string key; } cases[] = {
      {"\x1b[[A", x(59)}, {"\x1b[[E", x(63)}, {"\x1b[17~", x(64)}, {"\x1b[23~", x(84)},
      {"\x1b[24~", x(85)}, {"\x1b[25~", x(86)}, {"\x1b[28~", x(88)}, {"\x1b[34~", x(93)},
      {"\x1b[1~", x(71)}, {"\x1b[4~", x(79)},
  };
  for (auto& c : cases) {
    auto keys = decode(c.raw, KeyDecoder::Flavour::Linux);
    ASSERT_EQ(keys.size(), 1u) << testing::PrintToString(std::string(c.raw));
    EXPECT_EQ(keys[0], c.key) << testing::PrintToString(std::string(c.raw));
  }
  EXPECT_EQ(KeyDecoder::flavour_for_term("linux"), KeyDecoder::Flavour::Linux);
  EXPECT_EQ(KeyDecoder::flavour_for_term("rxvt-unicode-256color"), KeyDecoder::Flavour::Linux);
  EXPECT_EQ(KeyDecoder::flavour_for_term("xterm-256color"), KeyDecoder::Flavour::Xterm);
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAndMixedWithText) {
  KeyDecoder d;
  d.feed("a\x1b[");
  EXPECT_EQ(d.next_key(), "a");
  EXPECT_TRUE(d.partial());
  EXPECT_FALSE(d.has_key());
  d.feed("1;2");
  d.feed("Pb\xc3");
  EXPECT_EQ(d.next_key(), x(84));
  EXPECT_EQ(d.next_key(), "b");
  EXPECT_FALSE(d.has_key());
  d.feed("\xa0");
  EXPECT_EQ(d.next_key(), "\x85");
  EXPECT_FALSE(d.partial());

  // Esc typed before a key, Esc twice, and unknown sequences that are dropped whole.
  EXPECT_EQ(decode("\x1bq"), (std::vector<std::string>{"\x1b", "q"}));
  EXPECT_EQ(decode("\x1b\x1b"), (std::vector<std::string>{"\x1b", "\x1b"}));
  EXPECT_EQ(decode("\x1b[200~hi\x1b[201~"), (std::vector<std::string>{"h", "i"}));
  EXPECT_EQ(decode("\x1b[99X" "z"), (std::vector<std::string>{"z"}));
}

// Ctrl-C and Ctrl-\ are no keys: alone, among keys, after an Esc or inside a sequence they
// give nothing, and the keys around them come through as typed.
TEST(KeyDecoder, CtrlCAndCtrlBackslashGiveNoKey) {
  using Keys = std::vector<std::string>;
  struct Case { const char* raw; Keys keys; } cases[] = {
      {"\x03", {}},
      {"\x1c", {}},
      {"\x03\x03\x1c", {}},
      {"a\x03" "b\x1c" "c", {"a", "b", "c"}},
      {"\x1b\x03", {"\x1b"}},
      {"\x1b\x03" "2", {x(60)}},
      {"\x1b[1;\x03" "2P", {x(84)}},
      {"\x03\x1bOP", {x(59)}},
      {"\x1b[A\x03\r", {x(72), "\r"}},
      {"\x03\x1b" "1", {x(59)}},
  };
  for (auto& c : cases)
    EXPECT_EQ(decode(c.raw), c.keys) << testing::PrintToString(std::string(c.raw));
  // Typed between an Esc and the digit that follows it a moment later: the digit wait goes
  // on, and the two are still F1.
  KeyDecoder d;
  d.feed("\x1b");
  d.on_escape_delay();
  d.feed("\x03");
  EXPECT_FALSE(d.has_key());
  EXPECT_EQ(d.pending_wait_ms(), KeyDecoder::kDigitAfterEscMs);
  d.feed("1");
  EXPECT_EQ(d.next_key(), x(59));
  EXPECT_FALSE(d.has_key());
}

// Esc then a digit is a function key, for terminals that take F1 and F10 for themselves:
// together (Alt+digit), or the digit typed after the Esc, within the digit wait. A lone Esc
// is the Esc key once both waits have run out; any other key after it is Esc, then that key.
TEST(KeyDecoder, EscThenADigitIsAFunctionKey) {
  for (int n = 1; n <= 10; ++n) {
    const std::string digit(1, char('0' + n % 10));
    EXPECT_EQ(decode("\x1b" + digit), std::vector<std::string>{x(58 + n)}) << n;
    EXPECT_EQ(decode("\x1b" + digit, KeyDecoder::Flavour::Linux), std::vector<std::string>{x(58 + n)});
  }
  KeyDecoder d;
  d.feed("\x1b");
  EXPECT_EQ(d.pending_wait_ms(), KeyDecoder::kSequenceRestMs);
  d.on_escape_delay();  // no sequence came: maybe a digit comes
  EXPECT_FALSE(d.has_key());
  EXPECT_EQ(d.pending_wait_ms(), KeyDecoder::kDigitAfterEscMs);
  d.feed("1");
  EXPECT_EQ(d.next_key(), x(59));
  EXPECT_EQ(d.pending_wait_ms(), 0);

  d.feed("\x1b");
  d.on_escape_delay();
  d.on_escape_delay();  // nothing at all came: the Esc key
  EXPECT_EQ(d.next_key(), "\x1b");
  EXPECT_FALSE(d.partial());

  d.feed("\x1b");
  d.on_escape_delay();
  d.feed("q");
  EXPECT_EQ(d.next_key(), "\x1b");
  EXPECT_EQ(d.next_key(), "q");
  d.feed("\x1b");
  d.on_escape_delay();
  d.feed("\x1b[A");  // Esc, then an arrow
  EXPECT_EQ(d.next_key(), "\x1b");
  EXPECT_EQ(d.next_key(), x(72));
  EXPECT_FALSE(d.partial());
  // The second wait belongs to that Esc only: a new one starts with the short wait again.
  d.feed("\x1b");
  EXPECT_EQ(d.pending_wait_ms(), KeyDecoder::kSequenceRestMs);
  EXPECT_EQ(decode("\x1b" "12"), (std::vector<std::string>{x(59), "2"}));
}

TEST(KeyDecoder, MouseButtonHeldUntilReleased) {
  KeyDecoder d;
  EXPECT_FALSE(d.mouse().left);
  d.feed("\x1b[<0;10;5M");
  EXPECT_TRUE(d.mouse().left);
  EXPECT_EQ(d.mouse().col, 10);
  EXPECT_EQ(d.mouse().row, 5);
  d.feed("\x1b[<32;12;6M");  // drag with the button held (mode 1002)
  EXPECT_TRUE(d.mouse().left);
  EXPECT_EQ(d.mouse().col, 12);
  d.feed("\x1b[<2;12;6M");
  EXPECT_TRUE(d.mouse().right);
  d.feed("\x1b[<0;12;6m");
  EXPECT_FALSE(d.mouse().left);
  EXPECT_TRUE(d.mouse().right);
  d.feed("\x1b[<64;1;1M");  // wheel: no change
  EXPECT_EQ(d.mouse().col, 12);
  d.feed("\x1b[<2;3;4m");
  EXPECT_FALSE(d.mouse().right);
  EXPECT_FALSE(d.has_key());  // mouse reports are no keys

  // The old X10 form: ESC [ M, then button, column and row plus 32.
  d.feed("\x1b[M !%");
  EXPECT_TRUE(d.mouse().left);
  EXPECT_EQ(d.mouse().col, 1);
  EXPECT_EQ(d.mouse().row, 5);
  d.feed("\x1b[M#!%");
  EXPECT_FALSE(d.mouse().left);
}

// Each read of the status, as a program polling the driver does it, after one input chunk.
TEST(KeyDecoder, PressesAreLatchedUntilTheNextRead) {
  struct Read { bool left, right, middle; int row, col; };
  struct Case { const char* chunk; std::vector<Read> reads; } cases[] = {
      // A quick click: press and release in one chunk; down once, where it was pressed.
      {"\x1b[<0;7;3M\x1b[<0;7;3m", {{true, false, false, 3, 7}, {false, false, false, 3, 7}}},
      // Pressed here, dragged and released there: the down read is at the press.
      {"\x1b[<0;7;3M\x1b[<32;9;4M\x1b[<0;10;5m",
       {{true, false, false, 3, 7}, {false, false, false, 5, 10}}},
      // A double click in one chunk is still one down read (as the driver's status gives).
      {"\x1b[<0;2;2M\x1b[<0;2;2m\x1b[<0;2;2M\x1b[<0;2;2m",
       {{true, false, false, 2, 2}, {false, false, false, 2, 2}}},
      // Held: down in every read until the release comes.
      {"\x1b[<0;4;6M", {{true, false, false, 6, 4}, {true, false, false, 6, 4}}},
      // Released and pressed again: held, so down at the current place.
      {"\x1b[<0;4;6M\x1b[<0;4;6m\x1b[<0;8;6M",
       {{true, false, false, 6, 8}, {true, false, false, 6, 8}}},
      // The right and the middle button.
      {"\x1b[<2;5;5M\x1b[<2;5;5m", {{false, true, false, 5, 5}, {false, false, false, 5, 5}}},
      {"\x1b[<1;5;5M\x1b[<1;5;5m", {{false, false, true, 5, 5}, {false, false, false, 5, 5}}},
      // The old X10 form: a press and the release that names no button.
      {"\x1b[M !%\x1b[M#!%", {{true, false, false, 5, 1}, {false, false, false, 5, 1}}},
      // Motion and the wheel are no presses.
      {"\x1b[<35;6;6M\x1b[<64;6;6M", {{false, false, false, 6, 6}}},
  };
  for (auto& c : cases) {
    KeyDecoder d;
    d.feed(c.chunk);
    for (size_t i = 0; i < c.reads.size(); ++i) {
      MouseState m = d.take_mouse();
      const Read& r = c.reads[i];
      std::string where = testing::PrintToString(std::string(c.chunk)) + " read " + std::to_string(i);
      EXPECT_EQ(m.left, r.left) << where;
      EXPECT_EQ(m.right, r.right) << where;
      EXPECT_EQ(m.middle, r.middle) << where;
      EXPECT_EQ(m.row, r.row) << where;
      EXPECT_EQ(m.col, r.col) << where;
    }
  }
}

TEST(KeyDecoder, LatchedPressSurvivesKeysAndLaterChunks) {
  KeyDecoder d;
  d.feed("\x1b[<0;20;1M");
  d.feed("a\x1b[<0;20;1m");  // the release in the next chunk, with a key
  EXPECT_EQ(d.next_key(), "a");
  EXPECT_FALSE(d.mouse().left);  // the present state knows nothing of the latch
  EXPECT_TRUE(d.take_mouse().left);
  EXPECT_FALSE(d.take_mouse().left);
  d.feed("\x1b[<0;20;1M");
  EXPECT_TRUE(d.take_mouse().left);
  d.feed("\x1b[<0;20;1m");
  EXPECT_FALSE(d.take_mouse().left);  // seen down already: the release is just a release

  // A key typed after the click and taken first makes the click old news; a key typed
  // before it does not.
  d.feed("\x1b[<0;3;3M\x1b[<0;3;3mk");
  EXPECT_EQ(d.next_key(), "k");
  d.forget_presses_before_last_key();
  EXPECT_FALSE(d.take_mouse().left);
  d.feed("j\x1b[<0;3;3M\x1b[<0;3;3mk");
  EXPECT_EQ(d.next_key(), "j");
  d.forget_presses_before_last_key();
  MouseState m = d.take_mouse();
  EXPECT_TRUE(m.left);
  d.feed("\x1b[<0;3;3M");
  EXPECT_EQ(d.next_key(), "k");  // typed before this press
  d.forget_presses_before_last_key();
  EXPECT_TRUE(d.take_mouse().left);

  // Back from an outside program: a button held before it is up.
  d.feed("\x1b[<2;3;3M");
  d.release_buttons();
  m = d.take_mouse();
  EXPECT_FALSE(m.left || m.right || m.middle);
  EXPECT_FALSE(d.mouse().left || d.mouse().right);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Whatever garbage the terminal sends, the decoder never loses the keys that follow it
// once the escape delay has passed.
// Numbers past any sane value, from terminal noise or a pasted garbage sequence, make the
// whole sequence mean nothing: no key, no click, no arithmetic that overflows; what follows
// is read as ever. Values up to the bound still decode.
TEST(KeyDecoder, OversizedNumbersDropTheSequence) {
  const char* dropped[] = {
      "\x1b[99999999999~",             "\x1b[15;99999999999~",
      "\x1b[<0;99999999999;4294967297M", "\x1b[<0;10;4294967297M",
      "\x1b[<4294967296;10;5M",         "\x1b[1;2147483648P",
      "\x1b[10000~",                    "\x1b[<0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17M",
  };
  for (const char* raw : dropped) {
    KeyDecoder d;
    d.feed(std::string(raw) + "z");
    d.on_escape_delay();
    std::vector<std::string> keys;
    while (d.has_key()) keys.push_back(d.next_key());
    EXPECT_EQ(keys, std::vector<std::string>{"z"}) << testing::PrintToString(std::string(raw));
    MouseState m = d.take_mouse();
    EXPECT_FALSE(m.left || m.middle || m.right) << testing::PrintToString(std::string(raw));
  }
  KeyDecoder d;
  d.feed("\x1b[<0;9999;9999M");
  EXPECT_TRUE(d.mouse().left);
  EXPECT_EQ(d.mouse().col, 9999);
  EXPECT_EQ(decode("\x1b[0015;0002~"), std::vector<std::string>{x(88)});
}

TEST(KeyDecoder, RecoversFromRandomBytes) {
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, uint8_t(seed >> 16); };
  for (int round = 0; round < 2000; ++round) {
    KeyDecoder d(round % 2 ? KeyDecoder::Flavour::Linux : KeyDecoder::Flavour::Xterm);
    std::string junk;
    int n = 1 + next() % 12;
    for (int i = 0; i < n; ++i) {
      uint8_t b = next();
      junk += char(b % 3 == 0 ? 0x1B : b % 3 == 1 ? '[' : b);
    }
    d.feed(junk);
    d.on_escape_delay();
    while (d.has_key()) d.next_key();
    d.on_escape_delay();
    d.feed("z");
    d.on_escape_delay();
    std::string last;
    while (d.has_key()) last = d.next_key();
    EXPECT_EQ(last, "z") << testing::PrintToString(junk);
  }
}

}  // namespace
}  // namespace platform
