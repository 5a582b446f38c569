// SPDX-License-Identifier: MIT
// The files of an exercise's end: the answer file of an official exam, or
// the offer of the reference file of a paper series.
#pragma once

#include <cstdint>

#include "console/state.h"

// vastaukset 1: the answer file; 0: the reference file of a series.
void tallennatentti(Kutsuja kutsuja, uint8_t vastaukset);
