// Switching the bank's texts between the screen and the paper line layout.
#pragma once

#include <cstdint>

inline constexpr int16_t kPaperileveys = 62;

// Reloads the module broken for paper, in the document language, unless
// it already is.
void paperiasuun();
// After papers: back from the paper layout, keeping the width 62, in the
// interface language. The load result, or 1 when nothing had to be done;
// aina reloads even when the layout was never switched.
int16_t ruutuasuun(bool aina = false);
bool paperiasussa();
