// Composition of the exam list for the questioning modes, its pagination, the
// examination details and the review of statements not answered right.
#pragma once

#include <cstdint>

int16_t tenttiin(int16_t kutsuja, int16_t tapa, int16_t& virallinen, int16_t& sivuja);
bool arvonta(int16_t kutsuja, int16_t tapa);
int16_t sivutus();
bool mahtuusivulle(int16_t raja, int16_t kaytetty, int16_t i);
int16_t tutkintotiedot();
int16_t kysykentta(char* kentta, int16_t pituus, const char* kehote);
void vaarinvastatut();
