// SPDX-License-Identifier: MIT
// Storage of the program-wide state and the random generator.
#include "console/state.h"

#include <cstring>

int16_t kieli = -1;
int16_t tekstikieli = 0;
int16_t moduli = -1;
uint8_t mustavalko = 0;
uint8_t nullvaroitus = 0;
int16_t tulostinmuunnos = 0;
char laitenimi[6] = "prn";
uint8_t tenttitila = 0;
uint8_t sarjavalmis = 0;
std::string hakupaikka[2];
uint8_t samahakupaikka = 0;

platform::Area ruutu;
// The bar row until a bar is shown, so that < at the first prompt puts the
// cursor there, not at the top left.
platform::Area ohjeruutu(1, platform::kRows, platform::kColumns, platform::kRows);

namespace {
uint32_t g_state = 1;
}

const char* Teksti::operator()() const { return (*this)[kieli]; }

void siemen(uint32_t seed) { g_state = seed; }

int satunnainen() {
  g_state = g_state * 22695477u + 1u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

int arvo(int n) {
  return static_cast<int>((static_cast<int32_t>(n) * satunnainen()) / 32768);
}

void reset_program_wide_state() {
  kieli = -1;
  tekstikieli = 0;
  moduli = -1;
  mustavalko = 0;
  nullvaroitus = 0;
  tulostinmuunnos = 0;
  std::strcpy(laitenimi, "prn");
  tenttitila = 0;
  sarjavalmis = 0;
  hakupaikka[0].clear();
  hakupaikka[1].clear();
  samahakupaikka = 0;
  ruutu = platform::Area();
  ohjeruutu = platform::Area(1, platform::kRows, platform::kColumns, platform::kRows);
  ruutu.activate();
  g_state = 1;
}
