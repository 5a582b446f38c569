// SPDX-License-Identifier: MIT
// The guide viewer: the guide file of the language, page by page.
#pragma once

#include <cstdint>

extern int16_t ohjeenkieli;  // language of the guide in memory, -1 none
int16_t lueohje();
void opastus();
void reset_guide_state();
