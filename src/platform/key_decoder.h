// SPDX-License-Identifier: MIT
// The terminal's bytes to the program's keys. Pure: it is fed bytes with the
// time they arrived and knows nothing of the terminal itself, so every
// decision (what a sequence means, when a lone ESC is Esc) is tested from
// tables of bytes and times.
//
// It knows the sequences of xterm, VT220, rxvt, screen/tmux and the Linux
// console whatever TERM claims, reads any CSI or SS3 sequence whole by its
// grammar, and takes what terminfo says for TERM on top. A complete sequence
// the program has no use for, Alt with a character, ESC in front of a
// complete sequence (Alt with a special key), Ctrl-Space and broken UTF-8
// become one scan::kUnknown key. Only a lone ESC, one that nothing follows
// within the time-out (or that another lone ESC follows), is Esc: a sequence
// a slow link splits must never end an exam. A bracketed paste is one key
// that carries its text.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys.h"

namespace platform {

// The terminfo capabilities the decoder takes (key caps of the program's
// keys, and other key caps whose sequences it then consumes whole).
const std::vector<std::string>& terminfo_key_caps();

// The Esc time-out for the value of ESCDELAY (nullptr: not set): its
// milliseconds when it is a number, at most kMaxTimeoutMs; else the default.
int64_t esc_timeout_ms(const char* escdelay);

class KeyDecoder {
 public:
  // A byte that follows ESC later than this starts a key of its own. Long
  // enough for the rest of a sequence over a slow link or a phone.
  static constexpr int64_t kDefaultTimeoutMs = 200;
  static constexpr int64_t kMaxTimeoutMs = 10000;
  // A paste whose end does not come within this (or the Esc time-out, if
  // longer) of its last byte ends there, so that a broken one swallows no
  // keys for long.
  static constexpr int64_t kPasteTimeoutMs = 1000;
  // Longest sequence kept; a longer one is still consumed whole.
  static constexpr size_t kMaxSequence = 32;
  // Longest pasted text kept; the rest of a paste is dropped.
  static constexpr size_t kMaxPaste = 4096;

  // terminfo: {capability name, its string} for the running TERM.
  explicit KeyDecoder(const std::vector<std::pair<std::string, std::string>>& terminfo = {},
                      int64_t timeout_ms = kDefaultTimeoutMs);
  int64_t timeout_ms() const { return timeout_; }

  // A byte that arrived at now_ms (a clock that never goes back).
  void feed(uint8_t byte, int64_t now_ms);
  // A key the terminal library reported that the program does not know.
  void feed_unknown(int64_t now_ms);
  // No byte came until now_ms: ends a sequence whose time-out ran out.
  void expire(int64_t now_ms);

  // The next complete key, oldest first.
  std::optional<Key> take();
  bool has_key() const { return !keys_.empty(); }
  bool pasting() const { return pasting_; }
  // Milliseconds from now_ms until a pending sequence times out (0: it has);
  // -1 when nothing is pending.
  int64_t wait_ms(int64_t now_ms) const;

 private:
  struct Entry {
    std::string bytes;
    Key key;
  };
  void process(uint8_t b);
  void ground(uint8_t b);
  void in_utf8(uint8_t b);
  void in_escape(uint8_t b);
  void in_paste(uint8_t b);
  void finish_pending();  // what the pending bytes stand for as they are
  void finish_paste();
  void deliver(Key key);
  void deliver_unknown();
  // The key of an ESC-led sequence (lone: a single ESC); an ESC held in
  // front of it makes both one unknown key.
  void deliver_escape(Key key, bool lone);

  // Table look-up: the entry equal to pending_, and whether a longer entry
  // begins with pending_.
  const Entry* exact(bool& longer) const;

  std::vector<Entry> table_;  // from terminfo, the program's keys first
  int64_t timeout_;
  std::string pending_;       // an unfinished sequence or character
  bool overflow_ = false;     // pending_ hit kMaxSequence; the rest is dropped
  bool held_esc_ = false;     // an ESC that another ESC followed at once
  bool pasting_ = false;      // inside a bracketed paste
  std::string paste_;         // its bytes so far (at most kMaxPaste)
  std::string paste_tail_;    // its latest bytes, where the end marker shows
  int64_t last_ms_ = 0;       // arrival of the latest pending byte
  std::deque<Key> keys_;
};

}  // namespace platform
