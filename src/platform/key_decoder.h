// SPDX-License-Identifier: MIT
// The terminal's bytes to the program's keys. Pure: it is fed bytes with the
// time they arrived and knows nothing of the terminal itself, so every
// decision (what a sequence means, when a lone ESC is Esc) is tested from
// tables of bytes and times.
//
// It knows the sequences of xterm, VT220, rxvt, screen/tmux and the Linux
// console whatever TERM claims, reads any CSI or SS3 sequence whole by its
// grammar, and takes what terminfo says for TERM on top. A complete sequence
// the program has no use for, Alt with a character, Ctrl-Space and broken
// UTF-8 become one scan::kUnknown key. Only a lone ESC, ended by the
// time-out or by another ESC, is Esc.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace platform {

// The terminfo capabilities the decoder takes (key caps of the program's
// keys, and other key caps whose sequences it then consumes whole).
const std::vector<std::string>& terminfo_key_caps();
// The unmodified sequences of the program's keys that the decoder knows
// whatever TERM claims (without the modifier forms it also reads).
const std::vector<std::string>& builtin_sequences();

class KeyDecoder {
 public:
  // A byte that follows ESC later than this starts a key of its own.
  static constexpr int64_t kTimeoutMs = 40;
  // Longest sequence kept; a longer one is still consumed whole.
  static constexpr size_t kMaxSequence = 32;

  // terminfo: {capability name, its string} for the running TERM.
  explicit KeyDecoder(const std::vector<std::pair<std::string, std::string>>& terminfo = {});

  // A byte that arrived at now_ms (a clock that never goes back).
  void feed(uint8_t byte, int64_t now_ms);
  // A key the terminal library reported that the program does not know.
  void feed_unknown(int64_t now_ms);
  // No byte came until now_ms: ends a sequence whose time-out ran out.
  void expire(int64_t now_ms);

  // The next complete key, oldest first.
  std::optional<Key> take();
  bool has_key() const { return !keys_.empty(); }
  // Milliseconds from now_ms until a pending sequence times out (0: it has);
  // -1 when nothing is pending.
  int64_t wait_ms(int64_t now_ms) const;

 private:
  struct Entry {
    std::string bytes;
    std::vector<uint8_t> key;
  };
  void process(uint8_t b);
  void ground(uint8_t b);
  void in_utf8(uint8_t b);
  void in_escape(uint8_t b);
  void finish_pending();  // what the pending bytes stand for as they are
  void deliver(std::vector<uint8_t> key);
  void deliver_unknown();
  // Table look-up: the entry equal to pending_, and whether a longer entry
  // begins with pending_.
  const Entry* exact(bool& longer) const;

  std::vector<Entry> table_;  // from terminfo, the program's keys first
  std::string pending_;       // an unfinished sequence or character
  bool overflow_ = false;     // pending_ hit kMaxSequence; the rest is dropped
  int64_t last_ms_ = 0;       // arrival of the latest pending byte
  std::deque<Key> keys_;
};

}  // namespace platform
