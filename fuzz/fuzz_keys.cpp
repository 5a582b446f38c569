// SPDX-License-Identifier: MIT
// The key decoder under any byte stream and timing. The first byte picks the
// terminfo the decoder gets (none, a set of odd real ones, or one entry from
// the input) and the Esc time-out; the rest are pairs {gap, byte}: a gap
// below 0xC0 is 0 ms, else g = gap - 0xC0 is g ms below 32 and (g - 32) * 40
// ms above (past the Esc and the paste time-outs), and the gap 0xBF stands
// for a code of the terminal library instead of a byte.
//
// The check is the rule the program relies on: nothing but a lone ESC is
// Esc. An Esc comes out only for an ESC byte that the time-out, another ESC,
// a library code or the end followed, and only once that is known; an ESC
// that the time-out, a library code or the end follows is always Esc (out of
// a paste). Every key is a byte other than 0, a scan code of the table, or a
// paste whose text holds no control but the line end.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/keys.h"

namespace {

using platform::KeyDecoder;
using Terminfo = std::vector<std::pair<std::string, std::string>>;

const Terminfo& odd_terminfo() {
  static const Terminfo t = {
      {"kf1", "\x1b[M"},  {"kf4", "\x1b[P"}, {"kpp", "\x1b[I"},  {"kcbt", "\x1b\t"},
      {"kdch1", "\x1b[9"}, {"ka1", "\x1b?q"}, {"kf9", "\x1bOX"}, {"kf13", "\x1bOPx"},
      {"kf2", "\x1b[2"},  {"khome", "\x1b[214z"}, {"kent", "\x1bOM"},
  };
  return t;
}

[[noreturn]] void fail(const char* what, size_t at) {
  std::fprintf(stderr, "rule broken: %s (input pair %zu)\n", what, at);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t i = 1;
  Terminfo terminfo;
  if (data[0] & 1) terminfo = odd_terminfo();
  if ((data[0] & 2) && i + 2 <= size) {
    const auto& caps = platform::terminfo_key_caps();
    const std::string& cap = caps[data[i] % caps.size()];
    const size_t n = std::min<size_t>(data[i + 1] % 40, size - i - 2);
    terminfo.emplace_back(cap, std::string(reinterpret_cast<const char*>(data + i + 2), n));
    i += 2 + n;
  }
  const int64_t timeouts[] = {KeyDecoder::kDefaultTimeoutMs, 0, 25, 1000};
  KeyDecoder d(terminfo, timeouts[(data[0] >> 2) & 3]);
  const int64_t esc_limit = std::max<int64_t>(d.timeout_ms(), 1);
  const int64_t longest = std::max(esc_limit, KeyDecoder::kPasteTimeoutMs);

  int64_t now = 0;
  long escs = 0;          // Esc keys delivered
  long may = 0;           // ESCs that may be lone so far
  long must = 0;          // ESCs that are lone for certain so far
  bool open_esc = false;  // the latest input was an ESC byte
  bool pasted = false;    // a paste may have begun: ESCs inside it are text
  std::string recent;     // the latest bytes fed
  auto drain = [&](size_t at) {
    while (auto k = d.take()) {
      if (k->paste) {
        for (char c : k->text)
          if ((static_cast<uint8_t>(c) < 0x20 && c != '\r') || c == 0x7F) fail("a control in a paste", at);
      } else if (k->is_scan()) {
        if (!platform::is_known_scan(k->scan)) fail("a key outside the table", at);
      } else if (k->byte == key::kEsc) {
        ++escs;
      }
    }
    if (escs > may) fail("Esc without a lone ESC", at);
    if (!pasted && escs < must) fail("a lone ESC that is no Esc", at);
  };
  for (size_t pair = 0; i + 1 < size; i += 2, ++pair) {
    const uint8_t gap = data[i], byte = data[i + 1];
    const int g = gap - 0xC0;
    const int64_t ms = gap < 0xC0 ? 0 : g < 32 ? g : (g - 32) * 40;
    now += ms;
    if (open_esc) {
      const bool lone = gap == 0xBF || ms >= esc_limit;
      if (lone || byte == key::kEsc) ++may;
      if (lone) ++must;
    }
    if (gap == 0xBF) {
      d.feed_unknown(now);
      open_esc = false;
    } else {
      d.feed(byte, now);
      open_esc = byte == key::kEsc;
      recent.push_back(static_cast<char>(byte));
      if (recent.size() > 6) recent.erase(0, 1);
      pasted |= recent == "\x1b[200~";
    }
    if (d.wait_ms(now) > longest) fail("a wait beyond the time-out", pair);
    drain(pair);
  }
  now += longest;
  if (open_esc) {
    ++may;
    ++must;
  }
  d.expire(now);
  drain(size);
  if (d.wait_ms(now) != -1) fail("still waiting after the time-out", size);
  return 0;
}
