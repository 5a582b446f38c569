// SPDX-License-Identifier: MIT
// Escape sequences, UTF-8 and the Esc time-out, decided in one place.
#include "platform/key_decoder.h"

#include "platform/keys.h"

namespace platform {
namespace {

constexpr uint8_t kEscByte = 0x1B;

using Bytes = std::vector<uint8_t>;

Bytes scan_key(int code) { return Bytes{0, static_cast<uint8_t>(code)}; }
Bytes unknown_key() { return scan_key(scan::kUnknown); }
Bytes byte_key(int b) { return Bytes{static_cast<uint8_t>(b)}; }

struct CapKey {
  const char* cap;
  int scan;  // a scan code, or -byte for a one-byte key
};

// The key caps that name the program's keys. The keypad corners are the
// cursor keys printed on them.
constexpr CapKey kProgramCaps[] = {
    {"kcuu1", scan::kUp},     {"kcud1", scan::kDown},  {"kcub1", scan::kLeft},
    {"kcuf1", scan::kRight},  {"khome", scan::kHome},  {"kend", scan::kEnd},
    {"kpp", scan::kPgUp},     {"knp", scan::kPgDn},    {"kich1", scan::kIns},
    {"kdch1", scan::kDel},    {"kcbt", scan::kShiftTab}, {"kf1", scan::kF1},
    {"kf2", scan::kF2},       {"kf3", scan::kF3},      {"kf4", scan::kF4},
    {"kf5", scan::kF5},       {"kf6", scan::kF6},      {"kf7", scan::kF7},
    {"kf8", scan::kF8},       {"kf9", scan::kF9},      {"kf10", scan::kF10},
    {"kf11", scan::kF11},     {"kf12", scan::kF12},    {"ka1", scan::kHome},
    {"kc1", scan::kEnd},      {"ka3", scan::kPgUp},    {"kc3", scan::kPgDn},
    {"kent", -key::kEnter},
};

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
std::optional<Bytes> utf8_key(const std::string& s) {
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

// The key of ESC [ p ~ (VT220 and rxvt), or -1.
int tilde_key(int p) {
  switch (p) {
    case 1: case 7: return scan::kHome;
    case 2: return scan::kIns;
    case 3: return scan::kDel;
    case 4: case 8: return scan::kEnd;
    case 5: return scan::kPgUp;
    case 6: return scan::kPgDn;
    case 11: case 12: case 13: case 14: case 15: return scan::function_key(p - 10);
    case 17: case 18: case 19: case 20: case 21: return scan::function_key(p - 11);
    case 23: return scan::kF11;
    case 24: return scan::kF12;
    default: return -1;
  }
}

// The key of a final letter of CSI or SS3 (cursor keys, Home, End, F1 ... F4),
// or -1.
int letter_key(uint8_t c) {
  switch (c) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    case 'P': case 'Q': case 'R': case 'S': return scan::function_key(c - 'P' + 1);
    default: return -1;
  }
}

// What a complete ESC-led sequence stands for by the grammar.
Bytes escape_key(const std::string& s) {
  const uint8_t kind = static_cast<uint8_t>(s[1]);
  const uint8_t last = static_cast<uint8_t>(s.back());
  if (kind == '[') {
    if (s.size() == 4 && s[2] == '[')
      return last >= 'A' && last <= 'E' ? scan_key(scan::function_key(last - 'A' + 1)) : unknown_key();
    std::vector<int> p;
    if (!csi_params(s.substr(2, s.size() - 3), p)) return unknown_key();  // private or intermediate
    // A second number is the modifier (1: none); the program uses none.
    if (p.size() > 2 || (p.size() == 2 && p[1] != 1)) return unknown_key();
    int code = -1;
    if (last == '~') code = tilde_key(p[0]);
    else if (p[0] == -1 || p[0] == 1) code = last == 'Z' ? scan::kShiftTab : letter_key(last);
    return code < 0 ? unknown_key() : scan_key(code);
  }
  if (kind == 'O') {
    if (s.size() != 3) return unknown_key();  // a modifier in SS3 form
    if (int code = letter_key(last); code >= 0) return scan_key(code);
    // The keypad in application mode sends its characters in SS3 form.
    if (last == 'M') return byte_key(key::kEnter);
    if (last >= 'j' && last <= 'y') return byte_key("*+,-./0123456789"[last - 'j']);
    if (last == 'X') return byte_key('=');
    return unknown_key();
  }
  // Alt with a character: Alt-1 ... Alt-0 are F1 ... F10 and Alt-Enter has
  // its scan code, for terminals that keep the F-keys to themselves.
  if (s.size() == 2) {
    if (kind >= '1' && kind <= '9') return scan_key(scan::function_key(kind - '0'));
    if (kind == '0') return scan_key(scan::kF10);
    if (kind == key::kEnter || kind == key::kLineFeed) return scan_key(scan::kAltEnter);
  }
  return unknown_key();
}

}  // namespace

const std::vector<std::string>& builtin_sequences() {
  static const std::vector<std::string> seqs = [] {
    std::vector<std::string> v;
    const std::string esc(1, static_cast<char>(kEscByte));
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24})
      v.push_back(esc + "[" + std::to_string(n) + "~");
    for (char c : std::string("ABCDHFPQRS")) {
      v.push_back(esc + "[" + c);
      v.push_back(esc + "O" + c);
    }
    v.push_back(esc + "[Z");
    for (char c : std::string("ABCDE")) v.push_back(esc + "[[" + c);
    for (char c : std::string("Mjklmnopqrstuvwxy")) v.push_back(esc + "O" + c);
    v.push_back(esc + "OX");
    for (char c : std::string("1234567890\r\n")) v.push_back(esc + c);
    return v;
  }();
  return seqs;
}

const std::vector<std::string>& terminfo_key_caps() {
  static const std::vector<std::string> caps = [] {
    std::vector<std::string> v;
    for (const CapKey& c : kProgramCaps) v.push_back(c.cap);
    v.insert(v.end(), other_caps().begin(), other_caps().end());
    return v;
  }();
  return caps;
}

KeyDecoder::KeyDecoder(const std::vector<std::pair<std::string, std::string>>& terminfo) {
  auto usable = [&](const std::string& s) {
    // Only ESC-led sequences, with no second ESC: a byte of its own (such as
    // a Backspace of ^H) stays that key, and every ESC starts a new key.
    if (s.size() < 2 || s.size() > kMaxSequence || static_cast<uint8_t>(s[0]) != kEscByte) return false;
    if (s.find(static_cast<char>(kEscByte), 1) != std::string::npos) return false;
    // A string that stops short of a built-in key (ESC [ 2 before the ~ of
    // Ins) would cut that key in two; one that does not (the Mach console's
    // Delete, ESC [ 9) is taken as it is.
    if (escape_shape(s) == Shape::kIncomplete)
      for (const std::string& b : builtin_sequences())
        if (b.size() > s.size() && b.compare(0, s.size(), s) == 0) return false;
    for (const Entry& e : table_)
      if (e.bytes == s) return false;  // the first cap with this string holds
    return true;
  };
  auto find = [&](const std::string& cap) -> const std::string* {
    for (const auto& [name, value] : terminfo)
      if (name == cap) return &value;
    return nullptr;
  };
  for (const CapKey& c : kProgramCaps) {
    const std::string* s = find(c.cap);
    if (s == nullptr || !usable(*s)) continue;
    table_.push_back(Entry{*s, c.scan < 0 ? byte_key(-c.scan) : scan_key(c.scan)});
  }
  for (const std::string& cap : other_caps()) {
    const std::string* s = find(cap);
    if (s == nullptr || !usable(*s)) continue;
    // A sequence that is one of the program's keys wherever it comes from
    // (ESC [ 1 ~ is Home, whatever a VT220's Find key was) stays that key.
    if (escape_shape(*s) == Shape::kComplete && escape_key(*s) != unknown_key()) continue;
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
  if (!pending_.empty()) finish_pending();
  deliver_unknown();
}

void KeyDecoder::expire(int64_t now_ms) {
  if (!pending_.empty() && now_ms - last_ms_ >= kTimeoutMs) finish_pending();
}

int64_t KeyDecoder::wait_ms(int64_t now_ms) const {
  if (pending_.empty()) return -1;
  const int64_t left = last_ms_ + kTimeoutMs - now_ms;
  return left > 0 ? left : 0;
}

std::optional<Key> KeyDecoder::take() {
  if (keys_.empty()) return std::nullopt;
  Key k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

void KeyDecoder::deliver(Bytes key) { keys_.push_back(Key{std::move(key)}); }
void KeyDecoder::deliver_unknown() { deliver(unknown_key()); }

void KeyDecoder::process(uint8_t b) {
  if (pending_.empty()) ground(b);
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
    deliver(byte_key(key::kEsc));  // ESC ESC: the first is a lone Esc
    return;                        // the second now waits in its place
  }
  if (overflow_) {
    // Too long to keep: consumed up to its end all the same.
    if (is_csi_middle(b)) return;
    pending_.clear();
    deliver_unknown();
    if (!is_final(b)) process(b);
    return;
  }
  pending_.push_back(static_cast<char>(b));
  bool longer = false;
  if (const Entry* e = exact(longer); e != nullptr && !longer) {
    deliver(e->key);
    pending_.clear();
    return;
  }
  if (longer) return;  // terminfo knows a longer sequence that starts so
  switch (escape_shape(pending_)) {
    case Shape::kComplete:
      deliver(escape_key(pending_));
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
    deliver(byte_key(key::kEsc));
    return;
  }
  for (const Entry& e : table_)
    if (e.bytes == s) {
      deliver(e.key);
      return;
    }
  deliver(escape_shape(s) == Shape::kComplete ? escape_key(s) : unknown_key());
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
