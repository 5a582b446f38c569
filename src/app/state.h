// SPDX-License-Identifier: MIT
// The app layer's program-wide state, with the code that writes it, and the
// resets: this layer's, and every layer's for a fresh run (tests).
#pragma once

#include <cstdint>

// The language of the guide in memory, -1 none: written by the guide viewer
// (guide.cpp) as it reads a guide, and forgotten by the title screen
// (startup.cpp).
extern int16_t ohjeenkieli;

// This layer's state, with the guide viewer's pages (guide.cpp's own).
void reset_app_state();
// Every layer's state back to the start of a run.
void reset_program_state();
