// SPDX-License-Identifier: MIT
// The program's key vocabulary. A key is one byte, or the byte 0 followed by
// a PC scan code; every byte and scan code the program acts on is named here.
#pragma once

namespace platform {

// Keys that arrive as a single byte.
namespace key {
inline constexpr int kBackspace = 8;  // the terminal's DEL (127) too
inline constexpr int kTab = 9;
inline constexpr int kLineFeed = 10;  // taken as Enter wherever Enter is read
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kScanFollows = 0;  // a scan code is the next byte

// Ctrl with a letter (raw mode: Ctrl-C is the key 3, not a signal).
constexpr int ctrl(char letter) { return (letter & 0x1F); }
inline constexpr int kCtrlC = ctrl('C');
}  // namespace key

// Scan codes, the byte after 0.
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
// character, Ctrl-Space, a key with modifiers): no prompt accepts it, so it
// beeps like any wrong key. No PC key has this code.
inline constexpr int kUnknown = 255;

// F1 ... F10 by number (Alt-1 ... Alt-0 stand for them).
constexpr int function_key(int n) { return kF1 + n - 1; }
}  // namespace scan

}  // namespace platform

// Every layer names keys as key::kEsc and scan::kPgDn.
namespace key = platform::key;
namespace scan = platform::scan;
