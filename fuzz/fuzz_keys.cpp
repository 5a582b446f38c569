// SPDX-License-Identifier: MIT
// The key decoder under any byte stream and timing. The first byte picks the
// terminfo the decoder gets (none, a set of odd real ones, or one entry from
// the input); the rest are pairs {gap, byte}: a gap below 0xC0 is 0 ms, else
// gap - 0xC0 ms (around the time-out), and the gap 0xBF stands for a code of
// the terminal library instead of a byte.
//
// The check is the rule the program relies on: Esc comes out exactly for
// each lone ESC, one that the time-out, another ESC or the end ends, and at
// the moment it is known to be lone. Every key is a byte other than 0, or 0
// and a scan code of the vocabulary.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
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

const std::set<int>& scan_codes() {
  static const std::set<int> s = {
      scan::kShiftTab, scan::kAltEnter, scan::kF1,  scan::kF2,   scan::kF3,    scan::kF4,
      scan::kF5,       scan::kF6,       scan::kF7,  scan::kF8,   scan::kF9,    scan::kF10,
      scan::kHome,     scan::kUp,       scan::kPgUp, scan::kLeft, scan::kRight, scan::kEnd,
      scan::kDown,     scan::kPgDn,     scan::kIns, scan::kDel,  scan::kF11,   scan::kF12,
      scan::kUnknown};
  return s;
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
  KeyDecoder d(terminfo);

  int64_t now = 0;
  long escs = 0;        // Esc keys delivered
  long lone = 0;        // ESCs known to be lone so far
  bool open_esc = false;  // the latest input was an ESC byte
  auto drain = [&](size_t at) {
    while (auto k = d.take()) {
      const auto& b = k->bytes;
      if (b.size() == 1) {
        if (b[0] == 0) fail("a 0 without its scan code", at);
        if (b[0] == key::kEsc) ++escs;
      } else if (b.size() != 2 || b[0] != 0 || !scan_codes().count(b[1])) {
        fail("a key outside the vocabulary", at);
      }
    }
    if (escs != lone) fail(escs > lone ? "Esc without a lone ESC" : "a lone ESC that is no Esc", at);
  };
  for (size_t pair = 0; i + 1 < size; i += 2, ++pair) {
    const uint8_t gap = data[i], byte = data[i + 1];
    now += gap < 0xC0 ? 0 : gap - 0xC0;
    if (open_esc && (gap == 0xBF || byte == key::kEsc || gap - 0xC0 >= KeyDecoder::kTimeoutMs)) ++lone;
    if (gap == 0xBF) {
      d.feed_unknown(now);
      open_esc = false;
    } else {
      d.feed(byte, now);
      open_esc = byte == key::kEsc;
    }
    if (d.wait_ms(now) > KeyDecoder::kTimeoutMs) fail("a wait beyond the time-out", pair);
    drain(pair);
  }
  now += KeyDecoder::kTimeoutMs;
  if (open_esc) ++lone;
  d.expire(now);
  drain(size);
  if (d.wait_ms(now) != -1) fail("still waiting after the time-out", size);
  return 0;
}
