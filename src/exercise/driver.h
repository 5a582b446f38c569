// One exercise from start to end: composition, pages, scoring or saving.
#pragma once

#include <cstdint>

// 27 after Esc or a cancelled preparation, 68 (F10) when finished.
int16_t istunto(int16_t kutsuja, int16_t kyselytapa);
