// SPDX-License-Identifier: MIT
// Counting the right answers per part and group, the verbal grades, the
// emergency-traffic rule of module K and the results screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bank/records.h"

extern const int16_t hyvaksymisraja[3];  // pass percentage per module

using Oikeat = int16_t[kOsia][kRyhmia];

int16_t laskeoikeat(Oikeat& oikeat);
int16_t arvosana(int16_t oikein, int16_t yhteensa);
void arvosanateksti(char* kohde, size_t koko, int16_t leveys, int16_t oikein, int16_t yhteensa);
int16_t tulokset();
