// SPDX-License-Identifier: MIT
// All keyboard input: the beep, questions with a list of accepted keys, the
// yes/no forms, line input into a counted buffer, the wait for Enter, and the
// two reading modes that move the cursor over the help bar or text lines.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "console/state.h"
#include "platform/keys.h"

void piip();
// The one key input of the prompts: a key the program has no use for
// (scan::kUnknown), and a paste unless `liitos` (the line input takes it),
// beeps and is read again, so that even a prompt that takes any key leaves
// it unanswered. A paste is one key: it answers no question and moves no
// mark, and a pasted line end accepts nothing.
platform::Key lue_nappain(bool liitos = false);
// True for Enter and for line feed, which every prompt takes as Enter.
inline bool on_enter(int k) { return k == key::kEnter || k == key::kLineFeed; }
inline bool on_enter(const platform::Key& k) { return !k.paste && on_enter(k.byte); }
// Index of the accepted key in `keys` (letters accepted in either case);
// Enter stands for `oletus` (0: no default).
int16_t kysy(const char* kehote, const char* keys, uint8_t oletus);
int16_t valitse(const char* kehote, const char* keys);
int16_t kyllaei(const char* kehote);                      // 0 yes, 1 no, 2 Esc
int16_t kyllaeioletus(const char* kehote, uint8_t oletus);
// Counted buffer: byte 0 capacity n (set by the caller before each call),
// byte 1 the count, the text from byte 2; room for n + 3 bytes. A text of
// the single byte 27 means Esc. A paste types its first line in (no line
// end of it accepts the line); what follows that line, or does not fit, is
// dropped with one beep.
char* luerivi(char* puskuri);
void odotaenter();
// A failure report stays until a key: key help bar 1, one whole key (keys
// typed before the report do not count), the bar popped again.
void odotakuittaus();
void ohjeluku();
void riviluku(int ylarivi, int sarake, int maara);

extern const Teksti kyllaeinapit;  // "KE\x1b" / "JN\x1b"
inline char kylla_kirjain() { return kyllaeinapit()[0]; }
inline char ei_kirjain() { return kyllaeinapit()[1]; }

// An examiner's hint in light red on the rows below the cursor, one row per
// text; the cursor comes back to column 1 of its own row, above the hint
// even when writing the hint scrolled the area.
void tutkijavihje(std::initializer_list<const char*> rivit);

// True when text is the Esc text of luerivi.
inline bool on_esc(const char* text) { return text[0] == key::kEsc && text[1] == 0; }
