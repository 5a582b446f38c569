// SPDX-License-Identifier: MIT
// Drawing statements: the answer box, a text beside it, one entry of the exam
// list, the reference-number pop-up, and the answer screen with the correct
// answer and its explanation.
#pragma once

#include <cstdint>

#include "composition/exam_list.h"
#include "console/help_bar.h"
#include "exercise/state.h"

void vastausruutu(int16_t rivi, char merkki, int vari);
int16_t kirjoitateksti(int16_t sisennys, int16_t rivi, const char* teksti, int vari);
int16_t naytavaite(int16_t rivi, int16_t indeksi, uint8_t oikea);
void viiteikkuna(const Tenttirivi& e);
int16_t naytavastaus(Ohje ohje, int16_t indeksi);
