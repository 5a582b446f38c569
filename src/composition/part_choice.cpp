// SPDX-License-Identifier: MIT
// Part dialogue, exam table and the per-group counts of each questioning mode.
#include "composition/part_choice.h"

#include <cstdio>

#include "composition/exam_list.h"
#include "console/colours.h"
#include "console/prompts.h"
#include "console/state.h"

const int16_t tenttitaulu[kModuleja][kOsia][kRyhmia] = {
    {{7, 3}, {2, 3, 2, 3, 8, 2, 6, 2, 2}, {4, 1, 2, 3, 2, 4, 2, 1, 1}},
    {{2, 2, 1, 1, 1, 1, 1, 2, 2, 2}},
    {{1, 1, 2, 3, 3, 2, 1, 2}},
};

namespace {

const Teksti kOsista{"Moduli koostuu osista"_c, "Modulen innehåller delarna"_c};
const Teksti kValitseOsat{"Valitse osat, jotka haluat nyt käydä läpi, antamalla näiden numerot."_c,
                           "Välj de delar, som Du nu vill gå igenom, genom att ange deras nummer."_c};
const Teksti kTutkija{"Pätevyystutkija: Valitse aina 1 2 3"_c, "Kompetenstentator: Välj alltid 1 2 3"_c};
const Teksti kValitut{"Valitut osat"_c, "Utvalda delar"_c};

bool valittu(int p) {
  for (int i = 0; i < nvalitutosat; ++i)
    if (valitutosat[i] == p) return true;
  return false;
}

// A chosen part that the module has, and a group the part holds.
bool kaytossa(int p, int g) { return valittu(p) && p < osia[moduli] && g < nryhmat[p]; }

void lisaaosa(int n) {
  if (n >= 1 && n <= kOsia && !valittu(n - 1)) valitutosat[nvalitutosat++] = static_cast<int16_t>(n - 1);
  else piip();
}

}  // namespace

int16_t osavalinta(Kutsuja kutsuja) {
  if (kutsuja == Kutsuja::kOhjausnappain) {
    for (int p = 0; p < kOsia; ++p) valitutosat[p] = static_cast<int16_t>(p);
    nvalitutosat = kOsia;
    return nvalitutosat;
  }
  ruutu.clrscr();
  asetavari(14, 0);
  ruutu.write(kOsista());
  ruutu.write("\r\n\r\n");
  for (int p = 0; p < kOsia; ++p) ruutu.printf("   %2d. %s\r\n", p + 1, osaotsikot[p]());
  asetavari(7, 0);
  ruutu.write("\r\n");
  ruutu.write(kValitseOsat());
  ruutu.write("\r\n");
  if (kutsuja == Kutsuja::kKoesarja) {
    asetavari(12, 0);
    ruutu.write(kTutkija());
    ruutu.write("\r\n");
  }
  asetavari(7, 0);
  ruutu.write(kValitut());
  ruutu.write(": ");
  int x = ruutu.wherex(), y = ruutu.wherey();
  asetavari(2, 0);
  ruutu.write("1 2 3");
  ruutu.gotoxy(x, y);

  nvalitutosat = 0;
  char puskuri[80 + 3];
  puskuri[0] = 80;
  asetavari(14, 0);
  char* vastaus = luerivi(puskuri);
  ruutu.write("\r\n");
  if (on_esc(vastaus)) {
    asetavari(7, 0);
    return 0;
  }
  if (vastaus[0] == 0) {
    std::snprintf(vastaus, 6, "1 2 3");
    ruutu.gotoxy(x, y);
    ruutu.write(vastaus);
    ruutu.write("\r\n");
  }
  for (const char* s = vastaus; *s;) {
    if (*s >= '0' && *s <= '9') {
      int n = 0;
      // Clamp long runs so an absurd number still counts as out of range.
      for (; *s >= '0' && *s <= '9'; ++s) n = n < 1000 ? n * 10 + (*s - '0') : n;
      lisaaosa(n);
    } else {
      ++s;
    }
  }
  asetavari(7, 0);
  return nvalitutosat;
}

void satunnaisjako(Maarat& maarat, int16_t n) {
  int32_t kertyma[kOsia][kRyhmia];
  int32_t yhteensa = 0;
  for (int p = 0; p < kOsia; ++p)
    for (int g = 0; g < kRyhmia; ++g) {
      if (kaytossa(p, g)) yhteensa += ryhmakyset[p][g];
      kertyma[p][g] = yhteensa;
      maarat[p][g] = 0;
    }
  // Fewer statements than asked: give every one, the draw could never end.
  if (yhteensa <= n) {
    for (int p = 0; p < kOsia; ++p)
      for (int g = 0; g < kRyhmia; ++g)
        if (kaytossa(p, g)) maarat[p][g] = ryhmakyset[p][g];
    return;
  }
  while (n > 0) {
    int32_t r = arvo(yhteensa);
    for (int p = 0; p < osia[moduli]; ++p)
      for (int g = 0; g < nryhmat[p]; ++g)
        if (kertyma[p][g] > r) {
          if (maarat[p][g] < ryhmakyset[p][g]) {
            ++maarat[p][g];
            --n;
          }
          goto drawn;
        }
  drawn:;
  }
}

void kysemaarat(Kyselytapa tapa, Maarat& maarat) {
  switch (tapa) {
    case Kyselytapa::kKerran:
    case Kyselytapa::kOmavalinta:
      for (int p = 0; p < kOsia; ++p)
        for (int g = 0; g < kRyhmia; ++g) maarat[p][g] = kaytossa(p, g) ? ryhmakyset[p][g] : 0;
      return;
    case Kyselytapa::kSelailu:
      satunnaisjako(maarat, static_cast<int16_t>(osavaittamia[moduli] ? 15 : 50));
      return;
    case Kyselytapa::kArvottu:
      for (int p = 0; p < kOsia; ++p)
        for (int g = 0; g < kRyhmia; ++g) maarat[p][g] = tenttitaulu[moduli][p][g];
      return;
    default:
      ruutu.printf("kysemaarat() kyselytavalle %d ohjelmoimatta!", static_cast<int>(tapa));
      lue_nappain();
      platform::exit_program(0);
  }
}
