// SPDX-License-Identifier: MIT
// The documents of an exam series on paper: default names, the exam paper
// and template in one or both languages, and the offer of a reference file.
#pragma once

#include <cstdint>

#include "console/state.h"

inline constexpr int kNimirunko = 12;  // "A000vvkk.ppn"

// Fills positions 2.. of nimi (13 bytes) with the stem of the day.
void vapaanimi(char* nimi);
// 0, or -1 when a module reload failed.
int16_t koepaperit(Kutsuja kutsuja);
// laji 0 the exam paper, 1 the template. 27 when the document was given up.
int16_t tulostadokumentti(Kutsuja kutsuja, int16_t laji, char* oletus, const char* etuliite);
// Scrolls the main area up until the cursor is on row `rivi` at the latest.
void vieritaylos(int rivi);
