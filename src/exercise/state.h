// SPDX-License-Identifier: MIT
// The exercise layer's program-wide state, with the code that writes it.
// reset_exercise_state() below resets it, with the history's record of the
// exercise in progress (history.cpp's own), for tests.
#pragma once

#include <cstdint>

// The row the cursor stood on when the answer screen opened: written by the
// answer screen (statement_screen.cpp), read by the page loop (answering.cpp)
// to come back to the entry it left.
extern int16_t muistirivi;

void reset_exercise_state();
