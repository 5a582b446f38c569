// SPDX-License-Identifier: MIT
// Storage of the exam list and its companions, and what an entry shows.
#include "composition/exam_list.h"

#include <vector>

#include "bank/lines.h"
#include "bank/modules.h"

const Teksti kSivu = {"sivu"_c, "sida"_c};
const Teksti kPaikkakunta = {"Tutkintopaikkakunta"_c, "Examensort"_c};
const Teksti kTutkittava = {"Tutkittavan nimi"_c, "Examinandens namn"_c};

Tenttirivi tenttilista[kMaxKyse];
int16_t ntenttilista = 0;
Kyselytapa kyselytapa = Kyselytapa::kKerran;
char tutkintoviite[kTekstipituus + 1];
char tutkintopaikka[kTekstipituus + 1];
char valvoja[kTekstipituus + 1];
char tutkittava[kTekstipituus + 1];
int16_t tenttimaarat[kOsia][kRyhmia];
int16_t valitutosat[kOsia];
int16_t nvalitutosat = 0;

bool on_runko(const Tenttirivi& e) { return alavaitteet() && e.kirjain < 'A'; }

Vaite* vaite_of(const Tenttirivi& e) {
  Kyse* k = kyse_of(e);
  return on_alavaite(e) ? etsikirjain(k, e.kirjain) : k;
}

int vaiterivit(const Tenttirivi& e) {
  Vaite* v = vaite_of(e);
  return v != nullptr ? v->rivit : 0;
}

namespace {

// Loads and finds every reference again: the load's mask, 0 when nothing
// could be tried (nothing changed), -1 when the bank changed and lacks one
// (reported when raportoi) or could not be loaded.
int16_t lataajaloyda(int16_t m, int16_t l, int16_t leveys, uint8_t paperille, const std::vector<Viite>& viitteet,
                     bool raportoi) {
  rivi.maxlen = leveys;
  paperiasu = paperille;
  if (!ladattavissa(m, l)) return 0;
  const int16_t tulos = lataamoduli(m, l, 0);
  if (tulos <= 0 || moduli != m) return -1;  // the load has said why
  std::vector<int16_t> loydetyt(viitteet.size());
  for (size_t i = 0; i < viitteet.size(); ++i) {
    loydetyt[i] = etsiviite(viitteet[i]);
    if (loydetyt[i] < 0) {
      if (raportoi) eipankissa(viitteet[i], l);
      return -1;
    }
  }
  for (size_t i = 0; i < viitteet.size(); ++i) tenttilista[i].kyse = loydetyt[i];
  return tulos;
}

}  // namespace

int16_t lataaluettelolle(int16_t m, int16_t l, int16_t leveys, uint8_t paperille) {
  std::vector<Viite> viitteet;
  viitteet.reserve(static_cast<size_t>(ntenttilista));
  for (int16_t i = 0; i < ntenttilista; ++i) viitteet.push_back(viite_of(tenttilista[i]));
  const int16_t vanha = moduli, vanhakieli = ladattukieli, vanhaleveys = rivi.maxlen;
  const uint8_t vanhaasu = paperiasu;
  const int16_t tulos = lataajaloyda(m, l, leveys, paperille, viitteet, true);
  if (tulos >= 0) return tulos;
  // The bank the list was made from comes back, as it was laid out.
  if (vanha < 0 || lataajaloyda(vanha, vanhakieli, vanhaleveys, vanhaasu, viitteet, false) <= 0) ntenttilista = 0;
  return -1;
}
