// Composing the exam list by random drawing, the hand-over to a reference
// file, the pagination, the examination details and the review of the
// statements not answered right.
#include "composition/drawing.h"

#include <cstring>
#include <new>

#include "bank/modules.h"
#include "composition/exam_list.h"
#include "composition/parts.h"
#include "composition/reference.h"
#include "console/layout.h"
#include "console/prompts.h"
#include "console/state.h"
#include "exercise/random_helpers.h"
#include "exercise/statement_screen.h"

namespace {

const Teksti kArvonT{"Arvon tentin!"_c, "Examinationen lottas!"_c};
const Teksti kEiLoydyT{"En löydä haluttuja väittämiä!"_c, "Jag saknar önskade påståenden!"_c};
const Teksti kPaikkaT{"Tutkintopaikkakunta"_c, "Examensort"_c};
const Teksti kValvojaT{"Valvoja"_c, "Övervakare"_c};
const Teksti kTutkittavaT{"Tutkittavan nimi"_c, "Examinandens namn"_c};
const Teksti kNaytankoT{"Näytänkö väittämät, joihin et antanut oikeaa vastausta? K/E "_c,
                        "Skall jag visa påståendena, som Du svarade fel? J/N "_c};

constexpr int kSivunRivit = 21;

void varit(int fg) {
  ruutu.activate();
  asetavari(fg, 0);
}

// Rows an entry takes on the screen: its text's lines and the box's middle
// row before them, never fewer than the box's three.
int korkeus(int16_t i) {
  int h = vaiterivit(tenttilista[i]) + 1;
  return h < 3 ? 3 : h;
}

}  // namespace

int16_t tenttiin(int16_t kutsuja, int16_t tapa, int16_t& virallinen, int16_t& sivuja) {
  kyselytapa = tapa;
  virallinen = 0;
  int16_t r = -1;
  if (tapa == 2 || tapa == 4) {
    tutkintopaikka[0] = valvoja[0] = tutkittava[0] = 0;
    if (tapa == 4) {
      int16_t luku = viitteenluku(virallinen);
      if (luku == kEsc) return kEsc;
      if (luku == 0) {
        r = 0;
      } else {
        virallinen = 0;
        varit(13);
        ruutu.write(kArvonT());
        ruutu.write("\r\n");
        varit(7);
        odotaenter();
      }
    } else {
      if (!arvonta(kutsuja, 2)) return kEsc;
      r = 0;
    }
  }
  if (r < 0) {
    ntenttilista = 0;
    arvonta(kutsuja, tapa == 4 ? 2 : tapa);
  }
  sivuja = sivutus();
  return 0;
}

bool arvonta(int16_t kutsuja, int16_t tapa) {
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
      int saatavilla = ryhmakyset[p][g] + (alat ? ryhmalisat[p][g] : 0);
      int k = maarat[p][g] < saatavilla ? maarat[p][g] : saatavilla;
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
            int16_t maara = (tapa == 0 || tapa == 3) ? kyseptr[nro]->kirjain : 4;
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
    ruutu.write(kEiLoydyT());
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

int16_t kysykentta(char* kentta, int16_t pituus, const char* kehote) {
  int x = ruutu.wherex(), y = ruutu.wherey();
  for (;;) {
    ruutu.gotoxy(x, y);
    ruutu.write(kehote);
    ruutu.write(": ");
    ruutu.clreol();
    char puskuri[kTekstipituus + 3];
    puskuri[0] = static_cast<char>(pituus);
    char* teksti = luerivi(puskuri);
    if (on_esc(teksti)) return kEsc;
    std::strncpy(kentta, teksti, static_cast<size_t>(pituus));
    kentta[pituus] = 0;
    if (kyllaei("\r\nok? K/E") == 0) return 0;
  }
}

int16_t tutkintotiedot() {
  char* kentat[3] = {tutkintopaikka, valvoja, tutkittava};
  const Teksti* kehotteet[3] = {&kPaikkaT, &kValvojaT, &kTutkittavaT};
  for (int i = 0; i < 3; ++i) {
    if (kysykentta(kentat[i], kTekstipituus, (*kehotteet[i])()) == kEsc) {
      for (char* k : kentat) k[0] = 0;
      return kEsc;
    }
  }
  return 1;
}

void vaarinvastatut() {
  nappainohje(0);
  if (valitse(kNaytankoT(), kyllaeinapit()) != 0) return;
  ruutu.gotoxy(1, 1);
  for (int16_t i = 0; i < ntenttilista; ++i) {
    const Tenttirivi& e = tenttilista[i];
    if (on_runko(e)) continue;
    // A plain statement is judged by its entry even when nodes hang on it.
    Vaite* v = vaite_of(e);
    if (v != nullptr && static_cast<char>(e.merkki) == v->vastaus) continue;
    if (naytavastaus(3, i) == kEsc) return;
  }
}
