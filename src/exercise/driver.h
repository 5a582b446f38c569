// SPDX-License-Identifier: MIT
// One exercise from start to end: composition, pages, scoring or saving.
#pragma once

#include <cstdint>

#include "composition/exam_list.h"

// key::kEsc after Esc or a cancelled preparation, scan::kF10 when finished.
int16_t istunto(Kutsuja kutsuja, Kyselytapa tapa);
// The "each statement once" practice over the exam list as it stands (the
// review of what is due): pages, answers into the history, the results.
int16_t harjoitus_listasta();
