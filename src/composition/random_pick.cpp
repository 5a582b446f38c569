// SPDX-License-Identifier: MIT
// Drawing distinct indices and appending a stem with its sub-statements.
#include "composition/random_pick.h"

#include <new>

#include "bank/records.h"
#include "bank/state.h"
#include "composition/exam_list.h"
#include "console/prompts.h"
#include "console/state.h"

int16_t satunnaisotos(int16_t* taulu, int16_t maara, int16_t n) {
  if (maara < n) {
    for (int i = 0; i < maara; ++i) {
      int16_t r;
      bool uusi;
      do {
        r = static_cast<int16_t>(arvo(n));
        uusi = true;
        for (int j = 0; j < i; ++j)
          if (taulu[j] == r) uusi = false;
      } while (!uusi);
      taulu[i] = r;
    }
    return maara < 0 ? 0 : maara;
  }
  for (int i = 0; i < n; ++i) taulu[i] = static_cast<int16_t>(i);
  for (int i = 0; i < n; ++i) {
    int j = arvo(n);
    int16_t t = taulu[i];
    taulu[i] = taulu[j];
    taulu[j] = t;
  }
  return n;
}

namespace {

void lisaarivi(int16_t kysenro, uint8_t kirjain) {
  if (ntenttilista >= kMaxKyse) return;
  Tenttirivi& e = tenttilista[ntenttilista++];
  e = Tenttirivi{kysenro, kirjain, ' ', 0, 0};
}

}  // namespace

uint8_t lisaaryhma(int16_t kysenro, int16_t maara) {
  Kyse* k = kyseptr[kysenro];
  if (k->kirjain < maara) {
    piip();
    return 0;
  }
  int16_t* jarjestys = new (std::nothrow) int16_t[maara > 0 ? maara : 1];
  if (jarjestys == nullptr) muistiloppui(6);
  satunnaisotos(jarjestys, maara, maara);
  // The lettered nodes in chain order; explanation or title nodes between
  // them are not sub-statements.
  Vaite* alat[256];
  int nalat = 0;
  for (Vaite* v = k->seuraava; v != nullptr && nalat < 256; v = v->seuraava)
    if (v->kirjain != 0) alat[nalat++] = v;
  if (nalat < maara) {  // a count the chain does not bear out
    delete[] jarjestys;
    piip();
    return 0;
  }
  lisaarivi(kysenro, ' ');
  for (int j = 0; j < maara; ++j) lisaarivi(kysenro, alat[jarjestys[j]]->kirjain);
  delete[] jarjestys;
  return 1;
}
