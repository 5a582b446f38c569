// The page loop of an exercise: draws a page of the exam list, keeps the
// cursor on the mark being answered, stores answers and selections, and
// tells the driver which page to show next.
#pragma once

#include <cstdint>

// Page-loop results besides the keys themselves (27, 68, 71, 73, 79, 81).
inline constexpr int16_t kPiirraUudelleen = 33;
inline constexpr int16_t kEdellinenLopusta = 73 + 128;

void nollaamerkit();
int16_t naytasivu(int16_t sivu, int16_t paikka, int16_t ohje);
int16_t vastaasivu(int16_t sivu, int16_t paikka, int16_t ohje);
int16_t merkitsekyse(int16_t indeksi);
uint8_t tarkistakyse(int16_t indeksi);
