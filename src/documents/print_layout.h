// SPDX-License-Identifier: MIT
// Switching the bank's texts between the screen and the paper line layout.
#pragma once

#include <cstdint>

inline constexpr int16_t kPaperileveys = 62;
inline constexpr int16_t kRuutuleveys = 67;

// Reloads the module broken for paper, in the document language, unless
// it already is; false when that bank lacks a listed statement (reported;
// the layout of before stays).
bool paperiasuun();
// After a document: back to the screen's own layout (width 67, no paper
// flag) in the interface language, before the next screen shows a text.
// The load result, or 1 when nothing had to be done; aina reloads even when
// the layout was never switched. 0 when that bank lacks a listed statement.
int16_t ruutuasuun(bool aina = false);
