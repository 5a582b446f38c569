// SPDX-License-Identifier: MIT
// The exam-series menu: how the paper exam's statements are obtained.
#pragma once

#include <cstdint>

void koesarja(int16_t kutsuja);
// The exam identification; its first character is Esc after a cancel.
const char* tunnistus(int16_t kutsuja);
// A count or code; uudestaan is set when the menu must ask again.
int16_t hankinta(int16_t kutsuja, int16_t tapa, bool& uudestaan);
// Keeps only the entries marked 'X', in order, their marks cleared; their
// number.
int16_t valitutjaljelle();
