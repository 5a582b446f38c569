// SPDX-License-Identifier: MIT
// The key help bar with its history of five.
#pragma once

#include <cstdint>

#include "console/state.h"

// Shows key help bar `code` and pushes it; a negative code pops and shows
// the bar below (the empty bar when none is left).
void nappainohje(int16_t code);

// The codes an exercise computes: a base by questioning mode plus the place
// of the page; kOhjeEiEdellista added keeps Shift-TAB off the TAB line.
inline constexpr int16_t kOhjeHarjoitus = 0;  // each statement once, random browsing
inline constexpr int16_t kOhjeTentti = 4;     // the exams
inline constexpr int16_t kOhjeValinta = 15;   // the examiner's own choice
inline constexpr int16_t kOhjeAinoaSivu = 3;
inline constexpr int16_t kOhjeEnsimmainenSivu = 4;
inline constexpr int16_t kOhjeValisivu = 5;
inline constexpr int16_t kOhjeViimeinenSivu = 6;
inline constexpr int16_t kOhjeEiEdellista = 256;

extern int16_t ohjepino[5];
extern int16_t ohjesyvyys;   // depth of ohjepino, 0..5
extern int16_t sarkainrivi;  // 1 while the bar has a TAB line

inline constexpr int kNappainrivit = 24;
extern const Teksti nappainrivit[kNappainrivit];
extern const Teksti sarkainrivit[3];

void reset_help_bar_state();
