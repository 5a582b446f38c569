// The key help bar with its history of five.
#pragma once

#include <cstdint>

#include "console/state.h"

// Shows key help bar `code` and pushes it; a negative code pops and shows
// the bar below (the empty bar when none is left).
void nappainohje(int16_t code);

extern int16_t ohjepino[5];
extern int16_t ohjesyvyys;   // depth of ohjepino, 0..5
extern int16_t sarkainrivi;  // 1 while the bar has a TAB line

inline constexpr int kNappainrivit = 24;
extern const Teksti nappainrivit[kNappainrivit];
extern const Teksti sarkainrivit[3];

void reset_help_bar_state();
