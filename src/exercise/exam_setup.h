// SPDX-License-Identifier: MIT
// Preparing an exercise: its exam list for the questioning mode (drawn,
// read from a reference file, or every statement), paginated, and the
// examination details of an official exam.
#pragma once

#include <cstdint>

#include "composition/exam_list.h"

int16_t tenttiin(Kutsuja kutsuja, Kyselytapa tapa, int16_t& virallinen, int16_t& sivuja);
// Whether the last tenttiin took its list from a reference file (not the
// exam drawn when the file could not be read).
bool lista_tiedostosta();
int16_t tutkintotiedot();
int16_t kysykentta(char* kentta, int16_t pituus, const char* kehote);
