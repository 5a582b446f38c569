// SPDX-License-Identifier: MIT
// Bank entries, their chains and the tables that hold them.
#include "bank/records.h"

#include <cstdlib>
#include <cstring>
#include <new>
#if defined(__SANITIZE_ADDRESS__)
#define ZEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_ASAN 1
#endif
#endif
#ifdef ZEL_ASAN
#include <sanitizer/asan_interface.h>
#endif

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

int otsikonrivit(const char* otsikko) {
  return otsikko != nullptr && std::strstr(otsikko, "\r\n") != nullptr ? 2 : 1;
}

std::string otsikkorivina(const char* otsikko) {
  std::string rivi = otsikko != nullptr ? otsikko : "";
  // The first line end becomes one blank; erase() in place of replace()
  // keeps GCC 12's -Wrestrict false alarm out of optimised builds.
  if (size_t vaihto = rivi.find("\r\n"); vaihto != std::string::npos) {
    rivi[vaihto] = ' ';
    rivi.erase(vaihto + 1, 1);
  }
  return rivi;
}

Vaite::Vaite()
    : kirjain(0), vastaus('?'), rivit(0), lohkossa(0), teksti(nullptr), seloste(nullptr), seuraava(nullptr) {}

namespace {

// Texts of a node that are the general heap's, not the part's blocks.
void vapautatekstit(Vaite* v) {
  if (!(v->lohkossa & kSelosteLohkossa)) std::free(v->seloste);
  if (!(v->lohkossa & kTekstiLohkossa)) std::free(v->teksti);
}

// One block of a part's memory; the bytes follow the header.
struct Lohko {
  Lohko* edellinen;
  size_t koko, kaytetty;
};
// Small enough that the last, partly used block of a part wastes little.
constexpr size_t kLohko = 16 * 1024;
Lohko* osalohkot[kOsia];
// Blocks of deleted parts, kept for the next load: given back to the heap,
// the blocks of a whole bank would be returned to the system at each
// unload and faulted in page by page at the next load.
Lohko* vapaat = nullptr;

void vapautalohkot(uint8_t osa) {
  for (Lohko* l = osalohkot[osa]; l != nullptr;) {
    Lohko* e = l->edellinen;
    if (l->koko == kLohko) {
      l->edellinen = vapaat;
      vapaat = l;
#ifdef ZEL_ASAN
      // A pointer kept across the unload then still faults under ASan.
      ASAN_POISON_MEMORY_REGION(l + 1, kLohko);
#endif
    } else {
      std::free(l);
    }
    l = e;
  }
  osalohkot[osa] = nullptr;
}

}  // namespace

void palautalohkot() {
  while (vapaat != nullptr) {
    Lohko* e = vapaat->edellinen;
#ifdef ZEL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(vapaat + 1, kLohko);
#endif
    std::free(vapaat);
    vapaat = e;
  }
}

void* osamuisti(uint8_t osa, size_t koko, int code) {
  koko = (koko + 7) & ~size_t{7};
  Lohko* l = osalohkot[osa];
  if (l == nullptr || l->koko - l->kaytetty < koko) {
    size_t tila = koko > kLohko ? koko : kLohko;
    Lohko* uusi;
    if (tila == kLohko && vapaat != nullptr) {
      uusi = vapaat;
      vapaat = vapaat->edellinen;
#ifdef ZEL_ASAN
      ASAN_UNPOISON_MEMORY_REGION(uusi + 1, kLohko);
#endif
    } else {
      uusi = static_cast<Lohko*>(std::malloc(sizeof(Lohko) + tila));
      if (uusi == nullptr) muistiloppui(code);
    }
    *uusi = Lohko{l, tila, 0};
    osalohkot[osa] = l = uusi;
  }
  void* p = reinterpret_cast<char*>(l + 1) + l->kaytetty;
  l->kaytetty += koko;
  return p;
}

char* osakopio(uint8_t osa, const char* text, size_t n, int code) {
  auto* copy = static_cast<char*>(osamuisti(osa, n + 1, code));
  std::memcpy(copy, text, n);
  copy[n] = 0;
  return copy;
}

Vaite::~Vaite() {
  // Always take the last node, so no node is left while another points to
  // it. The nodes themselves lie in their part's blocks.
  while (seuraava != nullptr) {
    Vaite** link = &seuraava;
    while ((*link)->seuraava != nullptr) link = &(*link)->seuraava;
    Vaite* last = *link;
    vapautatekstit(last);
    last->~Vaite();
    *link = nullptr;
  }
}

Kyse::Kyse(uint8_t o, uint8_t r, int16_t n) : osa(o), ryhma(r), numero(n) {}

void muistiloppui(int code) {
  static const Teksti kMuistiloppui = {"Muistitila loppui", "Minnet tog slut"};
  platform::stdout_printf("%d: %s\n", code, kMuistiloppui());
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
  Kyse* k = new (osamuisti(osa, sizeof(Kyse), 0)) Kyse(osa, ryhma, numero);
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
  // A node lies with its entry, whichever part is being read.
  if (entry->seuraava == nullptr) {
    Vaite* v = new (osamuisti(entry->osa, sizeof(Vaite), 7)) Vaite();
    entry->seuraava = v;
    return v;
  }
  Vaite* v = new (osamuisti(entry->osa, sizeof(Vaite), 3)) Vaite();
  v->vastaus = ' ';
  viimeinen(entry)->seuraava = v;
  return v;
}

Vaite* etsikirjain(Vaite* node, int kirjain) {
  for (; node != nullptr; node = node->seuraava)
    if (node->kirjain == kirjain) return node;
  return nullptr;
}

void poistakysetiedot(uint8_t osa) {
  // One pass keeps the other entries in their order.
  int j = 0;
  for (int i = 0; i < nkyseptr; ++i) {
    Kyse* k = kyseptr[i];
    if (k->osa != osa) {
      kyseptr[j++] = k;
      continue;
    }
    vapautatekstit(k);
    k->~Kyse();  // the chain's heap texts; the memory goes with the blocks
    --kysecnt;
  }
  for (int i = j; i < nkyseptr; ++i) kyseptr[i] = nullptr;
  nkyseptr = static_cast<int16_t>(j);
  vapautalohkot(osa);
  for (auto& r : ryhmat[osa]) {
    std::free(r.otsikko);
    r.otsikko = nullptr;
  }
  if (kysecnt != nkyseptr)
    platform::stdout_printf("poistakysetiedot: nkyseptr=%d != %d=kysecnt\n", nkyseptr, kysecnt);
}
