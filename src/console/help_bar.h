// SPDX-License-Identifier: MIT
// The key help bar with its history of five.
#pragma once

#include <cstdint>

#include "console/state.h"

// The key help bars, by the numbers they have always had. The exercises'
// and the guide's bars come in fours by the place of the page: its only
// page, the first, a middle and the last one (sivuohje).
enum class Ohje : int16_t {
  kEdellinen = -1,  // pops: the bar below comes back
  kTyhja = 0,
  kJatka = 1,
  kKeskeyta = 2,
  kSeuraava = 3,  // practice, 3 to 6
  kSeuraavaSivulle = 4,
  kSeuraavaSivuilla = 5,
  kSeuraavaTakaisin = 6,
  kTarkasta = 7,  // the exams, 7 to 10
  kTarkastaSivulle = 8,
  kTarkastaSivuilla = 9,
  kTarkastaTakaisin = 10,
  kPaluu = 11,  // the guide, 11 to 14; 14 also ends a practice
  kPaluuSivulle = 12,
  kPaluuSivuilla = 13,
  kPaluuTakaisin = 14,
  kLevyke = 15,
  kViitenumero = 16,
  kTarkastaLopussa = 17,  // an exam's last entry
  kValmis = 18,  // the examiner's own choice, 18 to 21
  kValmisSivulle = 19,
  kValmisSivuilla = 20,
  kValmisTakaisin = 21,
  kValmisLopussa = 22,  // the choice's last entry
  kJatkaTaiKeskeyta = 23,
};

// The bar of a page: ainoa is the bar of an only page, the three after it
// those of the first, a middle and the last page.
constexpr Ohje sivuohje(Ohje ainoa, bool ensimmainen, bool viimeinen) {
  const int16_t paikka = ensimmainen ? (viimeinen ? 0 : 1) : (viimeinen ? 3 : 2);
  return static_cast<Ohje>(static_cast<int16_t>(ainoa) + paikka);
}
// The bar with Shift-TAB off its TAB line (the first entry of a page).
inline constexpr int16_t kIlmanEdellista = 256;
constexpr Ohje ilman_edellista(Ohje o) { return static_cast<Ohje>(static_cast<int16_t>(o) | kIlmanEdellista); }

// Shows key help bar `ohje` and pushes it; Ohje::kEdellinen (any negative
// value) pops and shows the bar below (the empty bar when none is left).
void nappainohje(Ohje ohje);

extern Ohje ohjepino[5];
extern int16_t ohjesyvyys;   // depth of ohjepino, 0..5
extern int16_t sarkainrivi;  // 1 while the bar has a TAB line

// One bar: its key line and the TAB line above it (-1 none), as it is and
// with Shift-TAB off.
struct Ohjerivi {
  Teksti nappaimet;
  int8_t sarkain;
  int8_t ilman_edellista;
};
inline constexpr int kNappainrivit = 24;
extern const Ohjerivi ohjerivit[kNappainrivit];
extern const Teksti sarkainrivit[3];

void reset_help_bar_state();
