// SPDX-License-Identifier: MIT
// The guide viewer: the guide file of the language, page by page.
#pragma once

#include <cstdint>

#include "app/state.h"

int16_t lueohje();
void opastus();
