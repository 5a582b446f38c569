// SPDX-License-Identifier: MIT
// Random choices for the composition: distinct indices or a random order, and
// a statement with sub-statements appended as its stem and shuffled subs.
#pragma once

#include <cstdint>

int16_t satunnaisotos(int16_t* taulu, int16_t maara, int16_t n);
uint8_t lisaaryhma(int16_t kysenro, int16_t maara);
