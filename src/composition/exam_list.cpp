// SPDX-License-Identifier: MIT
// Storage of the exam list and its companions, and what an entry shows.
#include "composition/exam_list.h"

#include "bank/modules.h"

Tenttirivi tenttilista[kMaxKyse];
int16_t ntenttilista = 0;
int16_t kyselytapa = 0;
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
