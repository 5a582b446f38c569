// SPDX-License-Identifier: MIT
// Colours with the monochrome rule, and centred lines.
#pragma once

#include <cstdint>

#include "console/state.h"

// Attribute of a foreground/background pair; in monochrome it sets normal or
// high intensity on the current area itself and returns -1.
int16_t vari(int fg, int bg);
void asetavari(int fg, int bg);
void keskita(platform::Area& area, int width, const char* text);
// Makes the main area current with colour fg on black.
void ruutuvari(int fg);
