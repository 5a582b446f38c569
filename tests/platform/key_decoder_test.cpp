// SPDX-License-Identifier: MIT
// The key decoder from tables of {bytes with their arrival times, keys}.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace platform {
inline void PrintTo(const Key& k, std::ostream* os) {
  if (k.paste) *os << "paste(" << ::testing::PrintToString(k.text) << ")";
  else if (k.is_scan()) *os << "scan " << int(k.scan);
  else *os << "byte " << int(k.byte);
}
}  // namespace platform

namespace {

using platform::Key;
using platform::KeyDecoder;
using Keys = std::vector<Key>;
using Terminfo = std::vector<std::pair<std::string, std::string>>;

Key S(int code) { return Key::of_scan(code); }
Key B(int byte) { return Key::of_byte(byte); }
Key P(const std::string& text) { return Key::pasted(text); }
const Key kEsc = B(key::kEsc);
const Key kUnknown = S(scan::kUnknown);
constexpr int64_t kT = KeyDecoder::kDefaultTimeoutMs;

// Bytes that arrive together at one time.
struct Chunk {
  int64_t ms;
  std::string bytes;
};

// Every key the chunks give, the last pending sequence ended by the time-out.
Keys decode(const std::vector<Chunk>& chunks, const Terminfo& terminfo = {}, int64_t timeout = kT) {
  KeyDecoder d(terminfo, timeout);
  Keys out;
  auto drain = [&] {
    while (auto k = d.take()) out.push_back(*k);
  };
  int64_t last = 0;
  for (const Chunk& c : chunks) {
    for (char b : c.bytes) d.feed(static_cast<uint8_t>(b), c.ms);
    drain();
    last = c.ms;
  }
  d.expire(last + KeyDecoder::kMaxTimeoutMs);
  drain();
  return out;
}

std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == 27) out += "ESC ";
    else if (c < 32 || c >= 127) out += "\\x" + std::to_string(c) + " ";
    else out += static_cast<char>(c);
  }
  return out;
}

struct Row {
  std::string bytes;
  Key key;
};

// Each sequence alone is one key, and a letter typed at once after it stays
// that letter: nothing of a sequence is left over as stray characters.
TEST(KeyDecoder, EverySequenceIsOneKey) {
  const Row rows[] = {
      // xterm and VT220
      {"\x1b[1~", S(scan::kHome)}, {"\x1b[H", S(scan::kHome)}, {"\x1bOH", S(scan::kHome)},
      {"\x1b[4~", S(scan::kEnd)}, {"\x1b[F", S(scan::kEnd)}, {"\x1bOF", S(scan::kEnd)},
      {"\x1b[2~", S(scan::kIns)}, {"\x1b[3~", S(scan::kDel)}, {"\x1b[5~", S(scan::kPgUp)},
      {"\x1b[6~", S(scan::kPgDn)}, {"\x1b[A", S(scan::kUp)}, {"\x1b[B", S(scan::kDown)},
      {"\x1b[C", S(scan::kRight)}, {"\x1b[D", S(scan::kLeft)}, {"\x1bOA", S(scan::kUp)},
      {"\x1bOB", S(scan::kDown)}, {"\x1bOC", S(scan::kRight)}, {"\x1bOD", S(scan::kLeft)},
      {"\x1bOP", S(scan::kF1)}, {"\x1bOQ", S(scan::kF2)}, {"\x1bOR", S(scan::kF3)},
      {"\x1bOS", S(scan::kF4)}, {"\x1b[11~", S(scan::kF1)}, {"\x1b[12~", S(scan::kF2)},
      {"\x1b[13~", S(scan::kF3)}, {"\x1b[14~", S(scan::kF4)}, {"\x1b[15~", S(scan::kF5)},
      {"\x1b[17~", S(scan::kF6)}, {"\x1b[18~", S(scan::kF7)}, {"\x1b[19~", S(scan::kF8)},
      {"\x1b[20~", S(scan::kF9)}, {"\x1b[21~", S(scan::kF10)}, {"\x1b[23~", S(scan::kF11)},
      {"\x1b[24~", S(scan::kF12)}, {"\x1b[Z", S(scan::kShiftTab)},
      {"\x1b[1;1C", S(scan::kRight)},  // modifier 1 is no modifier
      // rxvt, the Linux console
      {"\x1b[7~", S(scan::kHome)}, {"\x1b[8~", S(scan::kEnd)}, {"\x1b[[A", S(scan::kF1)},
      {"\x1b[[B", S(scan::kF2)}, {"\x1b[[C", S(scan::kF3)}, {"\x1b[[D", S(scan::kF4)},
      {"\x1b[[E", S(scan::kF5)},
      // the keypad in application mode
      {"\x1bOM", B(key::kEnter)}, {"\x1bOk", B('+')}, {"\x1bOm", B('-')}, {"\x1bOp", B('0')},
      // Alt-1 ... Alt-0 and Alt-Enter
      {"\x1b" "1", S(scan::kF1)}, {"\x1b" "7", S(scan::kF7)}, {"\x1b" "0", S(scan::kF10)},
      {"\x1b\r", S(scan::kAltEnter)}, {"\x1b\n", S(scan::kAltEnter)},
      // keys the program has no use for
      {"\x1b[1;5C", kUnknown},   // Ctrl-Right
      {"\x1b[1;2P", kUnknown},   // Shift-F1
      {"\x1bO2P", kUnknown},     // Shift-F1 of old xterms
      {"\x1b[3;5~", kUnknown},   // Ctrl-Del
      {"\x1b[1;2Z", kUnknown},   // a modified Shift-TAB
      {"\x1b[1;5;9A", kUnknown}, // too many numbers
      {"\x1b[99~", kUnknown},    {"\x1b[25~", kUnknown},  {"\x1b[E", kUnknown},
      {"\x1b[2$", kUnknown},     // rxvt Shift-Ins
      {"\x1b[11^", kUnknown},    // rxvt Ctrl-F1
      {"\x1b[[Z", kUnknown},     {"\x1b[?1;2c", kUnknown}, {"\x1b[201~", kUnknown},
      {"\x1b[27;5;13~", kUnknown}, {"\x1b[13;5u", kUnknown}, {"\x1bOE", kUnknown},
      {"\x1bt", kUnknown},       // Alt-T
      {"\x1bT", kUnknown},       {"\x1b\x7f", kUnknown}, {"\x1b\t", kUnknown},
      {"\x1b\xc3\xa4", kUnknown},  // Alt-ä: one key, not Alt and a letter
      {std::string(1, '\0'), kUnknown},  // Ctrl-Space
  };
  for (const Row& r : rows) {
    EXPECT_EQ(decode({{0, r.bytes}}), (Keys{r.key})) << printable(r.bytes);
    EXPECT_EQ(decode({{0, r.bytes + "a"}}), (Keys{r.key, B('a')})) << printable(r.bytes) << "a";
  }
}

// The key table is the one source: names and keys unique, every sequence of
// it decodes to its key, and the decoder asks terminfo for each of its caps.
TEST(KeyDecoder, TheKeyTable) {
  std::set<std::string> names, sequences;
  std::set<std::pair<int, int>> keys;
  for (const platform::KeyInfo& k : platform::kKeys) {
    SCOPED_TRACE(k.name);
    EXPECT_TRUE(names.insert(k.name).second) << "a name twice";
    EXPECT_TRUE((k.byte == 0) != (k.scan == 0)) << "a byte or a scan code";
    EXPECT_TRUE(keys.insert({k.byte, k.scan}).second) << "a key twice";
    for (const char* seq : k.sequences) {
      if (seq == nullptr) continue;
      EXPECT_TRUE(sequences.insert(seq).second) << printable(seq) << " twice";
      EXPECT_EQ(decode({{0, seq}}), (Keys{platform::key_of(k)})) << printable(seq);
    }
    for (const char* cap : k.caps) {
      if (cap == nullptr) continue;
      const auto& caps = platform::terminfo_key_caps();
      EXPECT_NE(std::find(caps.begin(), caps.end(), cap), caps.end()) << cap;
      EXPECT_EQ(decode({{0, "\x1b[99z"}}, {{cap, "\x1b[99z"}}), (Keys{platform::key_of(k)})) << cap;
    }
  }
  EXPECT_TRUE(platform::is_known_scan(scan::kF12));
  EXPECT_FALSE(platform::is_known_scan(0));
  EXPECT_FALSE(platform::is_known_scan(70));
}

// Characters: UTF-8 to code page 437, DEL is Backspace, controls as they are.
TEST(KeyDecoder, Characters) {
  const Row rows[] = {
      {"a", B('a')},         {"\r", B(key::kEnter)}, {"\n", B(key::kLineFeed)},
      {"\x7f", B(key::kBackspace)}, {"\b", B(key::kBackspace)}, {"\x03", B(key::kCtrlC)},
      {"\xc3\xa4", B(0x84)}, {"\xc3\x85", B(0x8F)}, {"\xc3\xa9", B(0x82)},
      {"\xe2\x94\x82", B(0xB3)},  // a box line the code page has
  };
  for (const Row& r : rows) EXPECT_EQ(decode({{0, r.bytes}}), (Keys{r.key})) << printable(r.bytes);
  EXPECT_EQ(decode({{0, "\xe2\x82\xac" "a"}}), (Keys{B('a')})) << "a character the code page lacks is dropped";
  EXPECT_EQ(decode({{0, "\xe2\x98\xba"}}), Keys{}) << "a control picture is no control key";
  // Broken UTF-8 is one wrong key, and what follows it stays intact.
  EXPECT_EQ(decode({{0, "\xc3" "a"}}), (Keys{kUnknown, B('a')}));
  EXPECT_EQ(decode({{0, "\xe0\x80\x80"}}), (Keys{kUnknown, kUnknown, kUnknown})) << "overlong";
  EXPECT_EQ(decode({{0, "\xc3\x1b[A"}}), (Keys{kUnknown, S(scan::kUp)}));
}

struct Timed {
  const char* what;
  std::vector<Chunk> chunks;
  Keys keys;
};

TEST(KeyDecoder, TimeOut) {
  const Timed rows[] = {
      {"lone ESC", {{0, "\x1b"}}, {kEsc}},
      {"ESC ESC", {{0, "\x1b\x1b"}}, {kEsc, kEsc}},
      {"ESC ESC then a sequence is Alt with a special key", {{0, "\x1b\x1b[A"}}, {kUnknown}},
      {"split across two reads", {{0, "\x1b["}, {kT - 1, "1~"}}, {S(scan::kHome)}},
      {"split after ESC", {{0, "\x1b"}, {kT - 1, "OP"}}, {S(scan::kF1)}},
      {"each byte late but inside the time-out",
       {{0, "\x1b"}, {kT - 1, "["}, {2 * kT - 2, "6"}, {3 * kT - 3, "~"}},
       {S(scan::kPgDn)}},
      {"Alt-T inside the time-out", {{0, "\x1b"}, {kT - 1, "t"}}, {kUnknown}},
      {"Esc then a letter after the time-out", {{0, "\x1b"}, {kT, "t"}}, {kEsc, B('t')}},
      {"Esc then a sequence after the time-out", {{0, "\x1b"}, {kT + 5, "\x1b[B"}}, {kEsc, S(scan::kDown)}},
      {"CSI cut by the time-out", {{0, "\x1b[1"}, {kT, "~"}}, {kUnknown, B('~')}},
      {"Alt-[ cut by the time-out", {{0, "\x1b["}, {kT, "A"}}, {kUnknown, B('A')}},
      {"a CSI ended by ESC", {{0, "\x1b[1\x1b"}}, {kUnknown, kEsc}},
      {"a CSI ended by a control", {{0, "\x1b[2\r"}}, {kUnknown, B(key::kEnter)}},
      {"UTF-8 split inside the time-out", {{0, "\xc3"}, {kT - 1, "\xa4"}}, {B(0x84)}},
      {"UTF-8 cut by the time-out", {{0, "\xc3"}, {kT, "\xa4"}}, {kUnknown, kUnknown}},
      {"Ctrl-Space keeps the next key", {{0, std::string("\0", 1)}, {5, "a"}}, {kUnknown, B('a')}},
  };
  for (const Timed& r : rows) EXPECT_EQ(decode(r.chunks), r.keys) << r.what;
}

// A slow link (SSH, a phone) delivers a sequence in pieces: inside the
// time-out it is still the key, never an Esc that would end an exam.
TEST(KeyDecoder, SlowLinksAndEscDelay) {
  struct R {
    const char* what;
    int64_t timeout;
    std::vector<Chunk> chunks;
    Keys keys;
  };
  const R rows[] = {
      {"ESC, 45 ms, [A", kT, {{0, "\x1b"}, {45, "[A"}}, {S(scan::kUp)}},
      {"ESC, 199 ms, [A", kT, {{0, "\x1b"}, {199, "[A"}}, {S(scan::kUp)}},
      {"ESC, 200 ms, [A", kT, {{0, "\x1b"}, {200, "[A"}}, {kEsc, B('['), B('A')}},
      {"ESC [, 150 ms, 6, 150 ms, ~", kT, {{0, "\x1b["}, {150, "6"}, {300, "~"}}, {S(scan::kPgDn)}},
      {"ESCDELAY 25: ESC, 45 ms, [A", 25, {{0, "\x1b"}, {45, "[A"}}, {kEsc, B('['), B('A')}},
      {"ESCDELAY 1000: ESC, 900 ms, OP", 1000, {{0, "\x1b"}, {900, "OP"}}, {S(scan::kF1)}},
      {"ESCDELAY 0: one read is one key", 0, {{0, "\x1b[A"}}, {S(scan::kUp)}},
      {"ESCDELAY 0: ESC, 1 ms, [A", 0, {{0, "\x1b"}, {1, "[A"}}, {kEsc, B('['), B('A')}},
  };
  for (const R& r : rows) EXPECT_EQ(decode(r.chunks, {}, r.timeout), r.keys) << r.what;

  KeyDecoder d;
  d.feed(0x1b, 0);
  d.expire(kT - 1);
  EXPECT_FALSE(d.has_key()) << "Esc before the time-out";
  EXPECT_EQ(d.wait_ms(0), kT);

  struct E {
    const char* value;
    int64_t ms;
  };
  const E env[] = {{nullptr, 200}, {"", 200},    {"25", 25},   {"0", 0},      {"1000", 1000},
                   {"abc", 200},   {"-5", 200},  {"12x", 200}, {"99999999999999999999", 10000}};
  for (const E& e : env)
    EXPECT_EQ(platform::esc_timeout_ms(e.value), e.ms) << (e.value ? e.value : "(unset)");
}

// PuTTY and others send Alt with a special key as ESC in front of the
// key's sequence: one key the program has no use for, and no Esc.
TEST(KeyDecoder, EscInFrontOfASequence) {
  const Timed rows[] = {
      {"Alt-Up", {{0, "\x1b\x1b[A"}}, {kUnknown}},
      {"Alt-PgUp", {{0, "\x1b\x1b[5~"}}, {kUnknown}},
      {"Alt-F1", {{0, "\x1b\x1bOP"}}, {kUnknown}},
      {"Alt-F1 of the Linux console", {{0, "\x1b\x1b[[A"}}, {kUnknown}},
      {"Alt with a modified key", {{0, "\x1b\x1b[1;5C"}}, {kUnknown}},
      {"Alt-Alt-T", {{0, "\x1b\x1bt"}}, {kUnknown}},
      {"Alt-Up split by a slow link", {{0, "\x1b"}, {45, "\x1b"}, {90, "[A"}}, {kUnknown}},
      {"Alt-Up, then a letter", {{0, "\x1b\x1b[Aa"}}, {kUnknown, B('a')}},
      {"ESC ESC alone is Esc twice", {{0, "\x1b\x1b"}}, {kEsc, kEsc}},
      {"three ESCs, then a sequence", {{0, "\x1b\x1b\x1b[A"}}, {kEsc, kUnknown}},
      {"Esc, then Up after the time-out", {{0, "\x1b"}, {kT + 1, "\x1b[A"}}, {kEsc, S(scan::kUp)}},
      {"ESC ESC [ cut by the time-out", {{0, "\x1b\x1b["}, {kT, "A"}}, {kUnknown, B('A')}},
      {"ESC ESC and a broken CSI", {{0, "\x1b\x1b[2\r"}}, {kUnknown, B(key::kEnter)}},
  };
  for (const Timed& r : rows) EXPECT_EQ(decode(r.chunks), r.keys) << r.what;
}

// A bracketed paste is one key that carries its text (code page 437, every
// line end one CR, controls out): it never arrives as typed keys.
TEST(KeyDecoder, BracketedPaste) {
  const std::string on = "\x1b[200~", off = "\x1b[201~";
  const Timed rows[] = {
      {"a name, a line end, answers", {{0, on + "viite.txt\r\nKKKK" + off}}, {P("viite.txt\rKKKK")}},
      {"typed keys after it stay keys", {{0, on + "x" + off + "a\r"}}, {P("x"), B('a'), B(key::kEnter)}},
      {"every line end one CR", {{0, on + "a\nb\rc\r\nd" + off}}, {P("a\rb\rc\rd")}},
      {"controls and escape sequences out", {{0, on + "a\x1b[A\tb\x7f\x03" + off}}, {P("a[Ab")}},
      {"UTF-8 to the code page, what it lacks dropped", {{0, on + "ä€ö" + off}}, {P("\x84\x94")}},
      {"empty", {{0, on + off}}, {P("")}},
      {"split over reads", {{0, on + "ab"}, {300, "c\x1b[2"}, {600, "01~"}}, {P("abc")}},
      {"a paste in the time-out of an ESC", {{0, "\x1b"}, {45, on + "x" + off}}, {kUnknown, P("x")}},
      {"no end: ended by its time-out", {{0, on + "ab"}, {KeyDecoder::kPasteTimeoutMs, "c"}}, {P("ab"), B('c')}},
      {"an end without a start", {{0, off + "a"}}, {kUnknown, B('a')}},
  };
  for (const Timed& r : rows) EXPECT_EQ(decode(r.chunks), r.keys) << r.what;

  // A huge paste is cut, never grows without end, and is consumed whole.
  const Keys big = decode({{0, on + std::string(3 * KeyDecoder::kMaxPaste, 'x') + off + "a"}});
  ASSERT_EQ(big.size(), 2u);
  EXPECT_EQ(big[0], P(std::string(KeyDecoder::kMaxPaste, 'x')));
  EXPECT_EQ(big[1], B('a'));
  // A paste waits for its end longer than an ESC for its sequence.
  KeyDecoder d;
  for (char c : on + "a") d.feed(static_cast<uint8_t>(c), 0);
  EXPECT_TRUE(d.pasting());
  EXPECT_EQ(d.wait_ms(0), KeyDecoder::kPasteTimeoutMs);
  d.feed_unknown(10);  // a code of the terminal library inside it is dropped
  for (char c : off) d.feed(static_cast<uint8_t>(c), 20);
  EXPECT_EQ(d.take(), P("a"));
  EXPECT_FALSE(d.take());
  EXPECT_EQ(d.wait_ms(20), -1);
}

TEST(KeyDecoder, WaitsOnlyWhileASequenceIsOpen) {
  KeyDecoder d;
  EXPECT_EQ(d.wait_ms(100), -1);
  d.feed(0x1b, 100);
  EXPECT_FALSE(d.has_key());
  EXPECT_EQ(d.wait_ms(110), kT - 10);
  d.expire(100 + kT - 1);
  EXPECT_FALSE(d.has_key()) << "not Esc before the time-out";
  EXPECT_EQ(d.wait_ms(100 + kT + 7), 0);
  d.expire(100 + kT);
  EXPECT_EQ(d.take(), kEsc);
  EXPECT_EQ(d.wait_ms(500), -1);
  // A code of the terminal library ends what is open, then is one wrong key.
  d.feed(0x1b, 600);
  d.feed('[', 600);
  d.feed_unknown(601);
  EXPECT_EQ(d.take(), kUnknown);
  EXPECT_EQ(d.take(), kUnknown);
  EXPECT_FALSE(d.take());
}

TEST(KeyDecoder, LongJunkIsConsumedWhole) {
  const std::string params(200, ';');
  EXPECT_EQ(decode({{0, "\x1b[" + params + "~a"}}), (Keys{kUnknown, B('a')}));
  EXPECT_EQ(decode({{0, "\x1bO" + std::string(200, '5') + "Pa"}}), (Keys{kUnknown, B('a')}));
  // Cut by the time-out or by ESC, it still ends as one key.
  EXPECT_EQ(decode({{0, "\x1b[" + params}, {kT, "a"}}), (Keys{kUnknown, B('a')}));
  EXPECT_EQ(decode({{0, "\x1b[" + params + "\x1b[A"}}), (Keys{kUnknown, S(scan::kUp)}));
  // 200 bytes of everything but ESC: no Esc, no byte 0 without its scan code.
  std::string junk;
  for (int i = 0; i < 200; ++i) junk += static_cast<char>((i * 37 + 11) % 256 == 27 ? 28 : (i * 37 + 11) % 256);
  const Keys keys = decode({{0, junk}});
  EXPECT_FALSE(keys.empty());
  EXPECT_LE(keys.size(), junk.size());
  for (const auto& k : keys) {
    EXPECT_NE(k, kEsc);
    EXPECT_TRUE(k.is_scan() ? platform::is_known_scan(k.scan) : !k.paste && k.byte != 0);
  }
}

// Every byte alone is exactly one key (or, for a character the code page
// lacks, none): never a 0 that waits for a scan code.
TEST(KeyDecoder, EachByteAlone) {
  for (int b = 0; b < 256; ++b) {
    Keys want;
    if (b == 0 || b >= 0x80) want = {kUnknown};
    else if (b == 27) want = {kEsc};
    else if (b == 127) want = {B(key::kBackspace)};
    else want = {B(b)};
    EXPECT_EQ(decode({{0, std::string(1, static_cast<char>(b))}}), want) << "byte " << b;
  }
}

TEST(KeyDecoder, TerminfoOnTopOfTheBuiltInSequences) {
  const Terminfo ti = {
      {"kf1", "\x1b[M"},     // a console whose F1 is no VT220 sequence
      {"kpp", "\x1b[I"},
      {"kcbt", "\x1b\t"},    // the Linux console's Shift-TAB
      {"kcub1", "\b"},       // ^H stays Backspace
      {"kf2", "\x1b[2"},     // stops inside a sequence: would cut Ins short
      {"kdch1", "\x1b[9"},   // the Mach console's Delete stops there itself
      {"kf3", "\x1b[9\x1b"}, // holds a second ESC
      {"kf13", "\x1b[1~"},   // Shift-F1 of some TERM: still Home
      {"kf14", "\x1bOPx"},   // longer than a sequence of the grammar
      {"kDC5", "\x1b[3^"},
  };
  const Row rows[] = {
      {"\x1b[M", S(scan::kF1)},  {"\x1b[I", S(scan::kPgUp)}, {"\x1b\t", S(scan::kShiftTab)},
      {"\b", B(key::kBackspace)}, {"\x1b[2~", S(scan::kIns)}, {"\x1b[9", S(scan::kDel)}, {"\x1b[1~", S(scan::kHome)},
      {"\x1bOPx", kUnknown},     {"\x1b[3^", kUnknown},     {"\x1b[N", kUnknown},
      {"\x1bOQ", S(scan::kF2)},  // the built-in F2 still works
  };
  for (const Row& r : rows) {
    EXPECT_EQ(decode({{0, r.bytes}}, ti), (Keys{r.key})) << printable(r.bytes);
    EXPECT_EQ(decode({{0, r.bytes + "a"}}, ti), (Keys{r.key, B('a')})) << printable(r.bytes) << "a";
  }
  // ESC O P waits for the x that terminfo knows, and is F1 without it.
  EXPECT_EQ(decode({{0, "\x1bOP"}}, ti), (Keys{S(scan::kF1)}));
  EXPECT_EQ(decode({{0, "\x1bOP\x1b[A"}}, ti), (Keys{S(scan::kF1), S(scan::kUp)}));
  EXPECT_EQ(decode({{0, "\x1bOPy"}}, ti), (Keys{S(scan::kF1), B('y')}));
}

}  // namespace
