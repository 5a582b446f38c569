// Bank entries, their chains and the tables that hold them.
#include "bank/records.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "bank/datafile.h"
#include "console/prompts.h"
#include "console/state.h"

Kyse* kyseptr[kMaxKyse];
int16_t nkyseptr = 0;
int16_t kysecnt = 0;
Ryhma ryhmat[kOsia][kRyhmia];
int16_t nryhmat[kOsia];
int16_t ryhmakyset[kOsia][kRyhmia];
int16_t ryhmalisat[kOsia][kRyhmia];

Vaite::Vaite() : kirjain(0), vastaus('?'), rivit(0), teksti(nullptr), seloste(nullptr), seuraava(nullptr) {}

Vaite::~Vaite() {
  // Always take the last node, so no node is freed while another points to it.
  while (seuraava != nullptr) {
    Vaite** link = &seuraava;
    while ((*link)->seuraava != nullptr) link = &(*link)->seuraava;
    Vaite* last = *link;
    std::free(last->seloste);
    std::free(last->teksti);
    delete last;
    *link = nullptr;
  }
}

Kyse::Kyse(uint8_t o, uint8_t r, int16_t n) : osa(o), ryhma(r), numero(n) {}

void muistiloppui(int code) {
  platform::stdout_printf("%d: %s\n", code, kieli == 1 ? "Minnet tog slut" : "Muistitila loppui");
  odotanappain();
  platform::exit_program(0);
}

char* kopioi(const char* text, int code) {
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  if (copy == nullptr) muistiloppui(code);
  std::strcpy(copy, text);
  return copy;
}

Kyse* lisaakyse(uint8_t osa, uint8_t ryhma, int16_t numero) {
  if (nkyseptr >= kMaxKyse) {
    platform::stdout_printf("%s%d\n", "Väitteitä liikaa: nkyseptr="_c, nkyseptr);
    platform::exit_program(0);
  }
  Kyse* k = new (std::nothrow) Kyse(osa, ryhma, numero);
  if (k == nullptr) muistiloppui(0);
  kyseptr[nkyseptr++] = k;
  ++kysecnt;
  if (nkyseptr != kysecnt) {
    platform::stdout_printf("kysepohja: nkyseptr=%d != %d=kysecnt\n", nkyseptr, kysecnt);
    if (odotanappain() == '*') platform::exit_program(0);
  }
  return k;
}

Vaite* lisaavaite(Kyse* entry) {
  if (entry == nullptr) {
    ruutu.clrscr();
    platform::stdout_printf("Vaite(NULL); nkyseptr=%d\n", nkyseptr);
    odotanappain();
    platform::exit_program(0);
  }
  if (entry->seuraava == nullptr) {
    Vaite* v = new (std::nothrow) Vaite();
    if (v == nullptr) muistiloppui(7);
    entry->seuraava = v;
    return v;
  }
  Vaite* v = new (std::nothrow) Vaite();
  if (v == nullptr) muistiloppui(3);
  v->vastaus = ' ';
  viimeinen(entry)->seuraava = v;
  return v;
}

Vaite* viimeinen(Vaite* node) {
  if (node == nullptr) return nullptr;
  while (node->seuraava != nullptr) node = node->seuraava;
  return node;
}

Vaite* etsikirjain(Vaite* node, int kirjain) {
  for (; node != nullptr; node = node->seuraava)
    if (node->kirjain == kirjain) return node;
  return nullptr;
}

void poistakysetiedot(uint8_t osa) {
  for (int i = nkyseptr - 1; i >= 0; --i) {
    Kyse* k = kyseptr[i];
    if (k->osa != osa) continue;
    std::free(k->seloste);
    std::free(k->teksti);
    delete k;  // the destructor frees the chain
    --kysecnt;
    for (int j = i; j + 1 < nkyseptr; ++j) kyseptr[j] = kyseptr[j + 1];
    --nkyseptr;
    kyseptr[nkyseptr] = nullptr;
  }
  for (auto& r : ryhmat[osa]) {
    std::free(r.otsikko);
    r.otsikko = nullptr;
  }
  if (kysecnt != nkyseptr)
    platform::stdout_printf("poistakysetiedot: nkyseptr=%d != %d=kysecnt\n", nkyseptr, kysecnt);
}
