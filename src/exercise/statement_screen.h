// Drawing statements: the answer box, a text beside it, one entry of the exam
// list, the reference-number pop-up, and the answer screen with the correct
// answer and its explanation.
#pragma once

#include <cstdint>

#include "composition/exam_list.h"

// Row the cursor stood on when the answer screen was opened.
extern int16_t muistirivi;

void vastausruutu(int16_t rivi, char merkki, int vari);
int16_t kirjoitateksti(int16_t sisennys, int16_t rivi, const char* teksti, int vari);
int16_t naytavaite(int16_t rivi, int16_t indeksi, uint8_t oikea);
void viiteikkuna(const Tenttirivi& e);
int16_t naytavastaus(int16_t ohje, int16_t indeksi);

// The node whose text and answer an entry shows: the sub-statement of a
// sub-statement entry, else the bank entry; null when the chain lacks it.
Vaite* vaite_of(const Tenttirivi& e);
// A stem: the common beginning of a statement with sub-statements.
bool on_runko(const Tenttirivi& e);
// Lines of the text the entry shows.
int vaiterivit(const Tenttirivi& e);

void reset_exercise_state();
