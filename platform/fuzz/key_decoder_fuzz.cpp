// Fuzz target: any bytes as terminal input, fed to the key decoder in chunks cut where the
// data says, with escape delays and mouse reads in between. The decoder must never crash,
// overflow or hang, and must always come back to plain keys: a final "z" reaches the queue.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  platform::KeyDecoder d(data[0] & 1 ? platform::KeyDecoder::Flavour::Linux
                                     : platform::KeyDecoder::Flavour::Xterm);
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  // Byte 0's upper bits choose the chunk length, so that sequences split across reads.
  const size_t chunk = 1 + (data[0] >> 1) % 16;
  for (size_t at = 0; at < input.size(); at += chunk) {
    d.feed(input.substr(at, chunk));
    if ((data[0] >> 5) & 1) d.on_escape_delay();
    d.take_mouse();
    while (d.has_key()) d.next_key();
  }
  d.on_escape_delay();
  while (d.has_key()) d.next_key();
  d.feed("z");
  d.on_escape_delay();
  std::string last;
  while (d.has_key()) last = d.next_key();
  if (last != "z") std::abort();
  return 0;
}
