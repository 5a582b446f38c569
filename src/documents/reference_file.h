// SPDX-License-Identifier: MIT
// The reference file of an exam: written at a series' end, read back into
// the exam list. One format, both ways.
#pragma once

#include <cstdint>

#include "console/state.h"

// 0 read and accepted, 27 Esc, -1 the file cannot be used (virallinen is
// then 0); virallinen becomes 1 when the user declares an official exam.
int16_t viitteenluku(int16_t& virallinen);

// Offers to save the list in force as a reference file (not when the list
// came from one, nor for the control key).
void tallennaviitteet(Kutsuja kutsuja);
