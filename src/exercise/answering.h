// SPDX-License-Identifier: MIT
// The page loop of an exercise: draws a page of the exam list, keeps the
// cursor on the mark being answered, stores answers and selections, and
// tells the driver which page to show next.
#pragma once

#include <cstdint>

#include "console/help_bar.h"
#include "platform/keys.h"

// Page-loop results besides the keys themselves (Esc, F10, Home, PgUp, End,
// PgDn): the page again, and PgUp asked from the first entry of the page,
// which shows the previous page with the cursor on its last entry.
inline constexpr int16_t kPiirraUudelleen = '!';
inline constexpr int16_t kLopusta = 128;
inline constexpr int16_t kEdellinenLopusta = scan::kPgUp + kLopusta;

void nollaamerkit();
int16_t naytasivu(int16_t sivu, int16_t paikka, Ohje ohje);
int16_t vastaasivu(int16_t sivu, int16_t paikka, Ohje ohje);
int16_t merkitsekyse(int16_t indeksi);
uint8_t tarkistakyse(int16_t indeksi);
