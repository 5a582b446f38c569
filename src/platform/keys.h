// SPDX-License-Identifier: MIT
// The program's key vocabulary. A key is one byte, or a PC scan code (a
// function or cursor key), or a paste; every byte and scan code the program
// acts on is named here, and kKeys is the one table of the keys with their
// names, terminfo capabilities and the sequences terminals send. Plain C++,
// no terminal library: every back end reads it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace platform {

// Keys that arrive as a single byte.
namespace key {
inline constexpr int kBackspace = 8;  // the terminal's DEL (127) too
inline constexpr int kTab = 9;
inline constexpr int kLineFeed = 10;  // taken as Enter wherever Enter is read
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kScanFollows = 0;  // read_key: a scan code is the next byte

// Ctrl with a letter (raw mode: Ctrl-C is the key 3, not a signal).
constexpr int ctrl(char letter) { return (letter & 0x1F); }
inline constexpr int kCtrlC = ctrl('C');
}  // namespace key

// Scan codes.
namespace scan {
inline constexpr int kShiftTab = 15;
inline constexpr int kAltEnter = 28;
inline constexpr int kF1 = 59;
inline constexpr int kF2 = 60;
inline constexpr int kF3 = 61;
inline constexpr int kF4 = 62;
inline constexpr int kF5 = 63;
inline constexpr int kF6 = 64;
inline constexpr int kF7 = 65;
inline constexpr int kF8 = 66;
inline constexpr int kF9 = 67;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
// A key the program has no use for (an unknown escape sequence, Alt with a
// character or a special key, Ctrl-Space, a key with modifiers): no prompt
// accepts it, so it beeps like any wrong key. No PC key has this code.
inline constexpr int kUnknown = 255;

// F1 ... F10 by number (Alt-1 ... Alt-0 stand for them).
constexpr int function_key(int n) { return kF1 + n - 1; }
}  // namespace scan

// One key as it travels through the program, whole.
struct Key {
  uint8_t byte = 0;    // a one-byte key; 0 for a scan key and a paste
  uint8_t scan = 0;    // the scan code of a scan key
  bool paste = false;  // a bracketed paste, its text below
  std::string text;    // pasted text in code page 437, every line end one CR

  static Key of_byte(int b) { return Key{static_cast<uint8_t>(b), 0, false, {}}; }
  static Key of_scan(int s) { return Key{0, static_cast<uint8_t>(s), false, {}}; }
  static Key pasted(std::string t) { return Key{0, 0, true, std::move(t)}; }
  bool is_scan() const { return byte == 0 && !paste; }
  bool is_scan(int s) const { return is_scan() && scan == s; }
  bool is_unknown() const { return is_scan(scan::kUnknown); }
  bool operator==(const Key&) const = default;
};

// A key of the table: its name (key scripts, the web page), its byte or
// scan code, the terminfo capabilities that name it, and the unmodified
// sequences real terminals send for it whatever TERM claims.
struct KeyInfo {
  const char* name;
  uint8_t byte;  // a one-byte key, else 0
  uint8_t scan;  // a scan key's code, else 0
  const char* caps[2];
  const char* sequences[5];
};

// Scan keys first, in the order their capabilities are taken from terminfo
// (the first capability with a given string holds); the keypad corners are
// the cursor keys printed on them. Alt-1 ... Alt-0 and Esc+CR stand for
// F1 ... F10 and Alt-Enter, for terminals that keep those keys to themselves.
inline constexpr KeyInfo kKeys[] = {
    {"Up", 0, scan::kUp, {"kcuu1"}, {"\x1b[A", "\x1bOA"}},
    {"Down", 0, scan::kDown, {"kcud1"}, {"\x1b[B", "\x1bOB"}},
    {"Left", 0, scan::kLeft, {"kcub1"}, {"\x1b[D", "\x1bOD"}},
    {"Right", 0, scan::kRight, {"kcuf1"}, {"\x1b[C", "\x1bOC"}},
    {"Home", 0, scan::kHome, {"khome", "ka1"}, {"\x1b[1~", "\x1b[7~", "\x1b[H", "\x1bOH"}},
    {"End", 0, scan::kEnd, {"kend", "kc1"}, {"\x1b[4~", "\x1b[8~", "\x1b[F", "\x1bOF"}},
    {"PgUp", 0, scan::kPgUp, {"kpp", "ka3"}, {"\x1b[5~"}},
    {"PgDn", 0, scan::kPgDn, {"knp", "kc3"}, {"\x1b[6~"}},
    {"Ins", 0, scan::kIns, {"kich1"}, {"\x1b[2~"}},
    {"Del", 0, scan::kDel, {"kdch1"}, {"\x1b[3~"}},
    {"STab", 0, scan::kShiftTab, {"kcbt"}, {"\x1b[Z"}},
    {"F1", 0, scan::kF1, {"kf1"}, {"\x1bOP", "\x1b[P", "\x1b[11~", "\x1b[[A", "\x1b" "1"}},
    {"F2", 0, scan::kF2, {"kf2"}, {"\x1bOQ", "\x1b[Q", "\x1b[12~", "\x1b[[B", "\x1b" "2"}},
    {"F3", 0, scan::kF3, {"kf3"}, {"\x1bOR", "\x1b[R", "\x1b[13~", "\x1b[[C", "\x1b" "3"}},
    {"F4", 0, scan::kF4, {"kf4"}, {"\x1bOS", "\x1b[S", "\x1b[14~", "\x1b[[D", "\x1b" "4"}},
    {"F5", 0, scan::kF5, {"kf5"}, {"\x1b[15~", "\x1b[[E", "\x1b" "5"}},
    {"F6", 0, scan::kF6, {"kf6"}, {"\x1b[17~", "\x1b" "6"}},
    {"F7", 0, scan::kF7, {"kf7"}, {"\x1b[18~", "\x1b" "7"}},
    {"F8", 0, scan::kF8, {"kf8"}, {"\x1b[19~", "\x1b" "8"}},
    {"F9", 0, scan::kF9, {"kf9"}, {"\x1b[20~", "\x1b" "9"}},
    {"F10", 0, scan::kF10, {"kf10"}, {"\x1b[21~", "\x1b" "0"}},
    {"F11", 0, scan::kF11, {"kf11"}, {"\x1b[23~"}},
    {"F12", 0, scan::kF12, {"kf12"}, {"\x1b[24~"}},
    {"AltEnter", 0, scan::kAltEnter, {}, {"\x1b\r", "\x1b\n"}},
    {"Unknown", 0, scan::kUnknown, {}, {}},
    {"Enter", key::kEnter, 0, {"kent"}, {"\x1bOM"}},
    {"Esc", key::kEsc, 0, {}, {}},
    {"Tab", key::kTab, 0, {}, {}},
    {"BS", key::kBackspace, 0, {}, {}},
    {"Space", ' ', 0, {}, {}},
    // The keypad in application mode sends its characters in SS3 form.
    {"KP*", '*', 0, {}, {"\x1bOj"}}, {"KP+", '+', 0, {}, {"\x1bOk"}},
    {"KP,", ',', 0, {}, {"\x1bOl"}}, {"KP-", '-', 0, {}, {"\x1bOm"}},
    {"KP.", '.', 0, {}, {"\x1bOn"}}, {"KP/", '/', 0, {}, {"\x1bOo"}},
    {"KP0", '0', 0, {}, {"\x1bOp"}}, {"KP1", '1', 0, {}, {"\x1bOq"}},
    {"KP2", '2', 0, {}, {"\x1bOr"}}, {"KP3", '3', 0, {}, {"\x1bOs"}},
    {"KP4", '4', 0, {}, {"\x1bOt"}}, {"KP5", '5', 0, {}, {"\x1bOu"}},
    {"KP6", '6', 0, {}, {"\x1bOv"}}, {"KP7", '7', 0, {}, {"\x1bOw"}},
    {"KP8", '8', 0, {}, {"\x1bOx"}}, {"KP9", '9', 0, {}, {"\x1bOy"}},
    {"KP=", '=', 0, {}, {"\x1bOX"}},
};

// The key of a table entry.
inline Key key_of(const KeyInfo& k) { return k.scan != 0 ? Key::of_scan(k.scan) : Key::of_byte(k.byte); }

// Whether code is a scan code of the table.
constexpr bool is_known_scan(int code) {
  for (const KeyInfo& k : kKeys)
    if (k.scan != 0 && k.scan == code) return true;
  return false;
}

}  // namespace platform

// Every layer names keys as key::kEsc and scan::kPgDn.
namespace key = platform::key;
namespace scan = platform::scan;
