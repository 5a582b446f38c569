// SPDX-License-Identifier: MIT
// Statement references: their text and their lookup in the loaded bank.
#include "bank/reference.h"

#include <cstdlib>
#include <cstring>

#include "bank/modules.h"
#include "bank/records.h"
#include "console/colours.h"
#include "console/output.h"
#include "console/prompts.h"

std::string Viite::numeroteksti() const {
  char tila[16];
  char* o = lukuteksti(tila, ryhma, 2, '0');
  o = lukuteksti(o, numero, 3, '0');
  return std::string(tila, static_cast<size_t>(o - tila));
}

std::string Viite::teksti() const {
  std::string t = numeroteksti();
  if (kirjain != 0) t += static_cast<char>(kirjain);
  return t;
}

Viite viite(int16_t kyse, uint8_t kirjain) {
  const Kyse* k = kyseptr[kyse];
  return {k->osa, ryhmat[k->osa][k->ryhma].numero, k->numero, static_cast<uint8_t>(kirjain >= 'A' ? kirjain : 0)};
}

namespace {

const Teksti kVaitetta = {"Väittämää"_c, "Påståelsen"_c};
const Teksti kEiloydy = {"ei löydy tietopankista"_c, "finns inte i datafilen"};

int vertaa(const Kyse* k, const Viite& v) {
  if (k->osa != v.osa) return k->osa < v.osa ? -1 : 1;
  const int g = ryhmat[k->osa][k->ryhma].numero;
  if (g != v.ryhma) return g < v.ryhma ? -1 : 1;
  if (k->numero != v.numero) return k->numero < v.numero ? -1 : 1;
  return 0;
}

int luku(const char* s, size_t n) {
  char osa[4] = {};
  std::memcpy(osa, s, n);
  return std::atoi(osa);
}

}  // namespace

int16_t etsiviite(const Viite& v) {
  // The bank is in ascending order of part, group number and number.
  int lo = 0, hi = nkyseptr - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int c = vertaa(kyseptr[mid], v);
    if (c == 0) {
      if (alavaitteet() && v.kirjain >= 'A' && etsikirjain(kyseptr[mid], v.kirjain) == nullptr) return -1;
      return static_cast<int16_t>(mid);
    }
    if (c < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

Viite jasennaviite(const char* rivi, uint8_t osa) {
  Viite v;
  v.osa = osa;
  v.ryhma = static_cast<int16_t>(luku(rivi, 2));
  v.numero = static_cast<int16_t>(luku(rivi + 2, 3));
  v.kirjain = static_cast<uint8_t>(rivi[5]);
  return v;
}

void eipankissa(const Viite& v, int16_t l) {
  asetavari(13, 0);
  const char* nimi = moduli >= 0 ? tiedostonimet[moduli][v.osa][l == 1] : nullptr;
  ruutu.printf("%s %s %s %s %s\n", kVaitetta(), versiorivi[0], v.teksti().c_str(), kEiloydy(),
               nimi != nullptr ? nimi : "");
  asetavari(7, 0);
  odotaenter();
}
