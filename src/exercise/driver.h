// SPDX-License-Identifier: MIT
// One exercise from start to end: composition, pages, scoring or saving.
#pragma once

#include <cstdint>

#include "composition/exam_list.h"

// key::kEsc after Esc or a cancelled preparation, scan::kF10 when finished.
int16_t istunto(Kutsuja kutsuja, Kyselytapa tapa);
