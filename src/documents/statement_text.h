// SPDX-License-Identifier: MIT
// One entry of the exam list as a block of a paper: the numbered head with
// its answer box and reference number, then the text in print lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/output.h"

// The indent of a block's continuation lines (laatikko '%': a stem's).
std::string_view sisenna(char laatikko);
// Lines of the block; with kirjoita 0 only counted. kehys 2: head with a box;
// kaavain: the block without its text (heads, indents, line ends);
// laatikko '%' marks a stem.
int16_t tekstita(Tuloste* tiedosto, uint8_t kirjoita, uint8_t kehys, uint8_t kaavain,
                 char laatikko, int16_t kyse, uint8_t kirjain, int16_t numero);
