// SPDX-License-Identifier: MIT
// The exam-series menu: how the paper exam's statements are obtained.
#pragma once

#include <cstdint>

#include "console/state.h"

// How the statements are obtained: the index of the answer key.
enum class Hankinta : int16_t { kArvo = 0, kLue = 1, kValitse = 2, kPois = 3 };

void koesarja(Kutsuja kutsuja);
// The exam identification; its first character is Esc after a cancel.
const char* tunnistus(Kutsuja kutsuja);
// A count or code; uudestaan is set when the menu must ask again.
int16_t hankinta(Kutsuja kutsuja, Hankinta tapa, bool& uudestaan);
// Keeps only the entries marked 'X', in order, their marks cleared; their
// number.
int16_t valitutjaljelle();
