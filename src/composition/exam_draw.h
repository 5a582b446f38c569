// SPDX-License-Identifier: MIT
// Composing the exam list by random drawing for a questioning mode, and its
// pagination into screen pages.
#pragma once

#include <cstdint>

#include "composition/exam_list.h"

// false when the part choice was cancelled.
bool arvonta(Kutsuja kutsuja, Kyselytapa tapa);
// Pages of the list (0 when it is empty, after a notice).
int16_t sivutus();
bool mahtuusivulle(int16_t raja, int16_t kaytetty, int16_t i);
