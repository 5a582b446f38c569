// SPDX-License-Identifier: MIT
// Composing the exam list by random drawing for a questioning mode, and
// cutting it into screen pages.
#include "composition/exam_draw.h"

#include <cstring>
#include <new>

#include "bank/modules.h"
#include "composition/exam_list.h"
#include "composition/part_choice.h"
#include "composition/random_pick.h"
#include "console/prompts.h"
#include "console/state.h"

namespace {

const Teksti kEiLoydy{"En löydä haluttuja väittämiä!"_c, "Jag saknar önskade påståenden!"_c};

constexpr int kSivunRivit = 21;

// Rows an entry takes on the screen: its text's lines and the box's middle
// row before them, never fewer than the box's three.
int korkeus(int16_t i) {
  int h = vaiterivit(tenttilista[i]) + 1;
  return h < 3 ? 3 : h;
}

}  // namespace

bool arvonta(Kutsuja kutsuja, Kyselytapa tapa) {
  if (osia[moduli] > 1) {
    if (osavalinta(kutsuja) == 0) return false;
  } else {
    valitutosat[0] = 0;
    nvalitutosat = 1;
  }
  Maarat maarat{};
  kysemaarat(tapa, maarat);
  ntenttilista = 0;
  std::memset(tenttimaarat, 0, sizeof tenttimaarat);
  const bool alat = alavaitteet() != 0;
  for (int j = 0; j < nvalitutosat; ++j) {
    int p = valitutosat[j];
    int i = 0;
    while (i < nkyseptr && kyseptr[i]->osa != p) ++i;
    for (int g = 0; g < nryhmat[p] && i < nkyseptr; ++g) {
      int ryhmassa = ryhmakyset[p][g] + (alat ? ryhmalisat[p][g] : 0);
      int k = maarat[p][g] < ryhmassa ? maarat[p][g] : ryhmassa;
      tenttimaarat[p][g] = static_cast<int16_t>(k);
      if (k > 0 && ryhmakyset[p][g] > 0) {
        int16_t* siirrot = new (std::nothrow) int16_t[k > ryhmakyset[p][g] ? k : ryhmakyset[p][g]];
        if (siirrot == nullptr) muistiloppui(8);
        int16_t n = satunnaisotos(siirrot, static_cast<int16_t>(k), ryhmakyset[p][g]);
        for (int o = 0; o < n; ++o) {
          int16_t nro = static_cast<int16_t>(i + siirrot[o]);
          if (!alat) {
            // The list has the bank's capacity; a full list takes no more.
            if (ntenttilista < kMaxKyse) tenttilista[ntenttilista++] = Tenttirivi{nro, 0, ' ', 0, 0};
          } else if (kyseptr[nro]->kirjain > 0) {
            const bool kaikki = tapa == Kyselytapa::kKerran || tapa == Kyselytapa::kOmavalinta;
            int16_t maara = kaikki ? kyseptr[nro]->kirjain : 4;
            lisaaryhma(nro, maara);
          }
        }
        delete[] siirrot;
      }
      while (i < nkyseptr && kyseptr[i]->osa == p && kyseptr[i]->ryhma == g) ++i;
    }
  }
  return true;
}

int16_t sivutus() {
  if (ntenttilista == 0) {
    ruutu.write(kEiLoydy());
    ruutu.write("\r\n");
    platform::pause_ms(5000);
    return 0;
  }
  int16_t sivu = 0;
  int kaytetty = 0;
  int edosa = -1, edryhma = -1;
  int16_t runko = -1;  // the last stem or plain statement seen
  for (int16_t i = 0; i < ntenttilista; ++i) {
    Tenttirivi& e = tenttilista[i];
    const Kyse* k = kyse_of(e);
    bool alku = !on_alavaite(e);
    if (alku) runko = i;
    int h = korkeus(i);
    if (k->osa != edosa || k->ryhma != edryhma ||
        (alku && kaytetty > 0 && mahtuusivulle(kSivunRivit, static_cast<int16_t>(kaytetty), i))) {
      ++sivu;
      kaytetty = 0;
    } else if (kaytetty + h > kSivunRivit) {
      ++sivu;
      // A continued page shows its stem again at the top.
      kaytetty = (!alku && runko >= 0) ? korkeus(runko) : 0;
    }
    edosa = k->osa;
    edryhma = k->ryhma;
    e.sivu = sivu;
    e.merkki = ' ';
    kaytetty += h;
  }
  return sivu;
}

bool mahtuusivulle(int16_t raja, int16_t kaytetty, int16_t i) {
  int summa = kaytetty + korkeus(i);
  for (int16_t j = static_cast<int16_t>(i + 1); j < ntenttilista && on_alavaite(tenttilista[j]); ++j)
    summa += korkeus(j);
  return raja < summa;
}

