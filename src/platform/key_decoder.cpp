// SPDX-License-Identifier: MIT
// Escape sequences, UTF-8 and the Esc time-out, decided in one place.
#include "platform/key_decoder.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace platform {
namespace {

constexpr uint8_t kEscByte = 0x1B;
const std::string kPasteStart = "\x1b[200~";
const std::string kPasteEnd = "\x1b[201~";

Key unknown_key() { return Key::of_scan(scan::kUnknown); }
Key byte_key(int b) { return Key::of_byte(b); }

// Key caps of keys the program does not use: their sequences are consumed
// whole even where they do not follow the CSI or SS3 grammar.
const std::vector<std::string>& other_caps() {
  static const std::vector<std::string> caps = [] {
    std::vector<std::string> v = {"kb2", "kbeg", "kind", "kri", "kLFT", "kRIT",
                                  "kHOM", "kEND", "kNXT", "kPRV", "kIC", "kDC"};
    for (int n = 13; n <= 63; ++n) v.push_back("kf" + std::to_string(n));
    // The modifier forms ncurses names kUP5 (Ctrl-Up) and so on.
    for (const char* k : {"kUP", "kDN", "kLFT", "kRIT", "kHOM", "kEND", "kNXT", "kPRV", "kIC", "kDC"})
      for (int m = 2; m <= 8; ++m) v.push_back(k + std::to_string(m));
    return v;
  }();
  return caps;
}

bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }
bool is_final(uint8_t c) { return c >= 0x40 && c <= 0x7E; }
bool is_csi_middle(uint8_t c) { return c >= 0x20 && c <= 0x3F; }
bool is_ss3_middle(uint8_t c) { return is_digit(c) || c == ';'; }

// How many bytes follow a UTF-8 lead byte; -1: not a lead byte.
int utf8_extra(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return 1;
  if (b >= 0xE0 && b <= 0xEF) return 2;
  if (b >= 0xF0 && b <= 0xF4) return 3;
  return -1;
}

// Whether c may follow the bytes of s in a UTF-8 character (no overlong
// forms, no surrogates, nothing above U+10FFFF).
bool utf8_continues(const std::string& s, uint8_t c) {
  if (c < 0x80 || c > 0xBF) return false;
  if (s.size() != 1) return true;
  switch (static_cast<uint8_t>(s[0])) {
    case 0xE0: return c >= 0xA0;
    case 0xED: return c <= 0x9F;
    case 0xF0: return c >= 0x90;
    case 0xF4: return c <= 0x8F;
    default: return true;
  }
}

// The key of a complete UTF-8 character; nullopt when code page 437 lacks it
// (dropped without a key, as in every prompt).
std::optional<Key> utf8_key(const std::string& s) {
  size_t i = 0;
  char32_t u = decode_utf8(s, i);
  int b = unicode_to_cp437(u);
  if (b < 0x80) return std::nullopt;  // missing, or a control picture
  return byte_key(b);
}

enum class Shape { kIncomplete, kComplete, kMalformed };

// The shape of ESC-led bytes s (two or more) by the grammar terminals use.
Shape escape_shape(const std::string& s) {
  const auto at = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const size_t n = s.size();
  const uint8_t last = at(n - 1);
  const uint8_t kind = at(1);
  // Every byte before the last must be one that lets the sequence go on.
  auto body_is = [&](size_t from, bool (*ok)(uint8_t)) {
    for (size_t i = from; i + 1 < n; ++i)
      if (!ok(at(i))) return false;
    return true;
  };
  if (kind == '[') {
    if (n == 2) return Shape::kIncomplete;
    if (at(2) == '[') {  // the Linux console's F1 ... F5: ESC [ [ A
      if (n == 3) return Shape::kIncomplete;
      return n == 4 && is_final(last) ? Shape::kComplete : Shape::kMalformed;
    }
    // Parameters and intermediates, then a final byte; rxvt ends modified
    // keys with '$' as well.
    if (!body_is(2, is_csi_middle)) return Shape::kMalformed;
    if (is_final(last) || last == '$') return Shape::kComplete;
    return is_csi_middle(last) ? Shape::kIncomplete : Shape::kMalformed;
  }
  if (kind == 'O') {
    if (n == 2) return Shape::kIncomplete;
    if (!body_is(2, is_ss3_middle)) return Shape::kMalformed;
    if (is_ss3_middle(last)) return Shape::kIncomplete;
    return is_final(last) ? Shape::kComplete : Shape::kMalformed;
  }
  // Alt with a character: one byte, or one UTF-8 character.
  const int extra = utf8_extra(kind);
  if (extra < 0) return n == 2 ? Shape::kComplete : Shape::kMalformed;
  for (size_t i = 2; i < n; ++i)
    if (i - 1 > static_cast<size_t>(extra) || !utf8_continues(s.substr(1, i - 1), at(i)))
      return Shape::kMalformed;
  return n - 2 == static_cast<size_t>(extra) ? Shape::kComplete : Shape::kIncomplete;
}

// Numbers of a CSI parameter string "1;5" (empty fields are -1); false when
// it holds anything but digits and ';'.
bool csi_params(const std::string& p, std::vector<int>& out) {
  out.assign(1, -1);
  for (char ch : p) {
    const auto c = static_cast<uint8_t>(ch);
    if (c == ';') {
      out.push_back(-1);
    } else if (is_digit(c)) {
      int& v = out.back();
      v = v < 0 ? 0 : v;
      if (v < 10000) v = v * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

// The key of a sequence of the table, or nullopt.
std::optional<Key> builtin_key(const std::string& s) {
  for (const KeyInfo& k : kKeys)
    for (const char* seq : k.sequences)
      if (seq != nullptr && s == seq) return key_of(k);
  return std::nullopt;
}

// A complete CSI sequence in the form the table holds it: ESC [ p ~ or
// ESC [ letter, a modifier of 1 (none) and a first number 1 before a letter
// left out; empty when it has modifiers, a private mark or an intermediate.
std::string csi_canonical(const std::string& s) {
  const char last = s.back();
  std::vector<int> p;
  if (!csi_params(s.substr(2, s.size() - 3), p)) return {};
  // A second number is the modifier (1: none); the program uses none.
  if (p.size() > 2 || (p.size() == 2 && p[1] != 1)) return {};
  if (last == '~') return p[0] < 0 ? std::string() : "\x1b[" + std::to_string(p[0]) + "~";
  if (p[0] != -1 && p[0] != 1) return {};
  return std::string("\x1b[") + last;
}

// What a complete ESC-led sequence stands for by the grammar and the table.
Key escape_key(const std::string& s) {
  std::string form = s;
  if (s[1] == '[' && !(s.size() == 4 && s[2] == '[')) form = csi_canonical(s);
  if (form.empty()) return unknown_key();
  return builtin_key(form).value_or(unknown_key());
}

// Pasted bytes as the program's text: UTF-8 to code page 437 (characters it
// lacks dropped), every line end (CR LF, CR, LF) one CR, other controls out.
std::string paste_text(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size();) {
    const auto c = static_cast<uint8_t>(raw[i]);
    if (c == '\r' || c == '\n') {
      out.push_back('\r');
      i += c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n' ? 2 : 1;
    } else if (c < 0x20 || c == 0x7F) {
      ++i;
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else {
      const char32_t u = decode_utf8(raw, i);
      const int b = unicode_to_cp437(u);
      if (b >= 0x80) out.push_back(static_cast<char>(b));
    }
  }
  return out;
}

}  // namespace

const std::vector<std::string>& terminfo_key_caps() {
  static const std::vector<std::string> caps = [] {
    std::vector<std::string> v;
    for (int pass = 0; pass < 2; ++pass)
      for (const KeyInfo& k : kKeys)
        if (k.caps[pass] != nullptr) v.push_back(k.caps[pass]);
    v.insert(v.end(), other_caps().begin(), other_caps().end());
    return v;
  }();
  return caps;
}

int64_t esc_timeout_ms(const char* escdelay) {
  if (escdelay == nullptr || *escdelay == 0) return KeyDecoder::kDefaultTimeoutMs;
  int64_t v = 0;
  for (const char* p = escdelay; *p; ++p) {
    if (*p < '0' || *p > '9') return KeyDecoder::kDefaultTimeoutMs;
    v = std::min<int64_t>(v * 10 + (*p - '0'), KeyDecoder::kMaxTimeoutMs);
  }
  return v;
}

KeyDecoder::KeyDecoder(const std::vector<std::pair<std::string, std::string>>& terminfo, int64_t timeout_ms)
    : timeout_(std::clamp<int64_t>(timeout_ms, 0, kMaxTimeoutMs)) {
  auto usable = [&](const std::string& s) {
    // Only ESC-led sequences, with no second ESC: a byte of its own (such as
    // a Backspace of ^H) stays that key, and every ESC starts a new key.
    if (s.size() < 2 || s.size() > kMaxSequence || static_cast<uint8_t>(s[0]) != kEscByte) return false;
    if (s.find(static_cast<char>(kEscByte), 1) != std::string::npos) return false;
    // A string that stops short of a built-in key (ESC [ 2 before the ~ of
    // Ins) would cut that key in two; one that does not (the Mach console's
    // Delete, ESC [ 9) is taken as it is. The paste marks stay the terminal's.
    if (escape_shape(s) == Shape::kIncomplete)
      for (const KeyInfo& k : kKeys)
        for (const char* b : k.sequences)
          if (b != nullptr && std::strlen(b) > s.size() && s.compare(0, s.size(), b, s.size()) == 0) return false;
    if (kPasteStart.compare(0, s.size(), s) == 0 || kPasteEnd.compare(0, s.size(), s) == 0) return false;
    for (const Entry& e : table_)
      if (e.bytes == s) return false;  // the first cap with this string holds
    return true;
  };
  auto find = [&](const std::string& cap) -> const std::string* {
    for (const auto& [name, value] : terminfo)
      if (name == cap) return &value;
    return nullptr;
  };
  for (int pass = 0; pass < 2; ++pass)
    for (const KeyInfo& k : kKeys) {
      if (k.caps[pass] == nullptr) continue;
      const std::string* s = find(k.caps[pass]);
      if (s == nullptr || !usable(*s)) continue;
      table_.push_back(Entry{*s, key_of(k)});
    }
  for (const std::string& cap : other_caps()) {
    const std::string* s = find(cap);
    if (s == nullptr || !usable(*s)) continue;
    // A sequence that is one of the program's keys wherever it comes from
    // (ESC [ 1 ~ is Home, whatever a VT220's Find key was) stays that key.
    if (escape_shape(*s) == Shape::kComplete && !escape_key(*s).is_unknown()) continue;
    table_.push_back(Entry{*s, unknown_key()});
  }
}

void KeyDecoder::feed(uint8_t byte, int64_t now_ms) {
  expire(now_ms);
  last_ms_ = now_ms;
  process(byte);
}

void KeyDecoder::feed_unknown(int64_t now_ms) {
  expire(now_ms);
  if (pasting_) return;  // part of the paste, dropped with its controls
  if (!pending_.empty()) finish_pending();
  deliver_unknown();
}

// Bytes that arrive in one read come at one time: with a time-out of 0 they
// still belong together.
void KeyDecoder::expire(int64_t now_ms) {
  const int64_t limit = pasting_ ? std::max(timeout_, kPasteTimeoutMs) : std::max<int64_t>(timeout_, 1);
  if (now_ms - last_ms_ < limit) return;
  if (pasting_) finish_paste();
  else if (!pending_.empty()) finish_pending();
}

int64_t KeyDecoder::wait_ms(int64_t now_ms) const {
  if (pending_.empty() && !pasting_) return -1;
  const int64_t limit = pasting_ ? std::max(timeout_, kPasteTimeoutMs) : std::max<int64_t>(timeout_, 1);
  const int64_t left = last_ms_ + limit - now_ms;
  return left > 0 ? left : 0;
}

std::optional<Key> KeyDecoder::take() {
  if (keys_.empty()) return std::nullopt;
  Key k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

void KeyDecoder::deliver(Key key) { keys_.push_back(std::move(key)); }
void KeyDecoder::deliver_unknown() { deliver(unknown_key()); }

void KeyDecoder::deliver_escape(Key key, bool lone) {
  if (held_esc_) {
    held_esc_ = false;
    if (!lone) {  // Alt with a special key: one key, and no Esc
      deliver_unknown();
      return;
    }
    deliver(byte_key(key::kEsc));
  }
  deliver(std::move(key));
}

void KeyDecoder::process(uint8_t b) {
  if (pasting_) in_paste(b);
  else if (pending_.empty()) ground(b);
  else if (static_cast<uint8_t>(pending_[0]) == kEscByte) in_escape(b);
  else in_utf8(b);
}

void KeyDecoder::ground(uint8_t b) {
  if (b == kEscByte || utf8_extra(b) > 0) {
    pending_.assign(1, static_cast<char>(b));
    overflow_ = false;
  } else if (b == 0) {
    deliver_unknown();  // Ctrl-Space: a key of its own, never a scan-code prefix
  } else if (b == 0x7F) {
    deliver(byte_key(key::kBackspace));
  } else if (b < 0x80) {
    deliver(byte_key(b));
  } else {
    deliver_unknown();  // a byte that cannot start a UTF-8 character
  }
}

void KeyDecoder::in_utf8(uint8_t b) {
  if (!utf8_continues(pending_, b)) {
    finish_pending();  // the broken character is one unknown key
    process(b);
    return;
  }
  pending_.push_back(static_cast<char>(b));
  if (static_cast<int>(pending_.size()) == 1 + utf8_extra(static_cast<uint8_t>(pending_[0]))) {
    if (auto k = utf8_key(pending_)) deliver(*k);
    pending_.clear();
  }
}

void KeyDecoder::in_escape(uint8_t b) {
  if (pending_.size() == 1 && b == kEscByte) {
    // ESC ESC: the first is Esc unless a complete sequence follows the
    // second (Alt with a special key). An older held ESC is Esc now.
    if (held_esc_) deliver(byte_key(key::kEsc));
    held_esc_ = true;
    return;  // the second now waits in its place
  }
  if (overflow_) {
    // Too long to keep: consumed up to its end all the same.
    if (is_csi_middle(b)) return;
    pending_.clear();
    deliver_escape(unknown_key(), false);
    if (!is_final(b)) process(b);
    return;
  }
  pending_.push_back(static_cast<char>(b));
  if (pending_ == kPasteStart) {
    pending_.clear();
    if (held_esc_) deliver_escape(unknown_key(), false);
    pasting_ = true;
    paste_.clear();
    paste_tail_.clear();
    return;
  }
  bool longer = false;
  if (const Entry* e = exact(longer); e != nullptr && !longer) {
    deliver_escape(e->key, false);
    pending_.clear();
    return;
  }
  if (longer) return;  // terminfo knows a longer sequence that starts so
  switch (escape_shape(pending_)) {
    case Shape::kComplete:
      deliver_escape(escape_key(pending_), false);
      pending_.clear();
      return;
    case Shape::kIncomplete:
      if (pending_.size() >= kMaxSequence) overflow_ = true;
      return;
    case Shape::kMalformed:
      pending_.pop_back();
      finish_pending();
      process(b);  // the byte that did not fit begins the next key
      return;
  }
}

void KeyDecoder::in_paste(uint8_t b) {
  paste_tail_.push_back(static_cast<char>(b));
  if (paste_tail_.size() > kPasteEnd.size()) paste_tail_.erase(0, 1);
  if (paste_.size() < kMaxPaste + kPasteEnd.size()) paste_.push_back(static_cast<char>(b));
  if (paste_tail_ == kPasteEnd) {
    if (paste_.size() >= kPasteEnd.size() && paste_.compare(paste_.size() - kPasteEnd.size(), std::string::npos, kPasteEnd) == 0)
      paste_.resize(paste_.size() - kPasteEnd.size());
    finish_paste();
  }
}

void KeyDecoder::finish_paste() {
  std::string text = paste_text(paste_.substr(0, kMaxPaste));
  pasting_ = false;
  paste_.clear();
  paste_tail_.clear();
  deliver(Key::pasted(std::move(text)));
}

void KeyDecoder::finish_pending() {
  if (pending_.empty()) return;
  const bool escape = static_cast<uint8_t>(pending_[0]) == kEscByte;
  std::string s;
  s.swap(pending_);
  overflow_ = false;
  if (!escape) {
    deliver_unknown();  // a UTF-8 character cut short
    return;
  }
  if (s.size() == 1) {
    deliver_escape(byte_key(key::kEsc), true);
    return;
  }
  for (const Entry& e : table_)
    if (e.bytes == s) {
      deliver_escape(e.key, false);
      return;
    }
  deliver_escape(escape_shape(s) == Shape::kComplete ? escape_key(s) : unknown_key(), false);
}

const KeyDecoder::Entry* KeyDecoder::exact(bool& longer) const {
  const Entry* hit = nullptr;
  longer = false;
  for (const Entry& e : table_) {
    if (e.bytes.size() < pending_.size() || e.bytes.compare(0, pending_.size(), pending_) != 0) continue;
    if (e.bytes.size() == pending_.size()) hit = &e;
    else longer = true;
  }
  return hit;
}

}  // namespace platform
