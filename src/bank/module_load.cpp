// SPDX-License-Identifier: MIT
// Module load and unload: every part's statement file read into the bank,
// with the loading screen's introduction and one column per part.
#include <cstdio>
#include <cstring>

#include "bank/datafile.h"
#include "bank/lines.h"
#include "bank/modules.h"
#include "bank/reader.h"
#include "console/colours.h"
#include "console/help_bar.h"
#include "console/prompts.h"

namespace {

const Teksti kJohdanto1 = {"Tutkinto muodostuu väittämistä, joihin vastaat"_c,
                           "Provet är uppbyggt av påståenden, som Du skall svara"_c};
const Teksti kJohdanto2 = {"joko + (väittämä on oikea) tai - (väittämä on virheellinen)."_c,
                           "antingen + (påståendet är riktigt) eller - (påståendet är felaktigt)."_c};
const Teksti kJohdanto3 = {"Väittämät ja oikeina kelpuutettavat vastaukset perustuvat julkaisu"_c,
                           "Påståenden och svar, som godkänns som riktiga, är baserade på publikatione"_c};
const Teksti kPaateYksi = {"un"_c, "n"_c};
const Teksti kPaateMonta = {"ihin"_c, "rna"_c};
const Teksti kMaaraotsake = {"Väitteitä"_c, "Påståenden"_c};
const Teksti kMaaraLyhyt = {"Kpl"_c, "St."_c};
const Teksti kYhteensa = {"Yhteensä  "_c, "Sammanlagt"_c};
const Teksti kKateissa = {"on kateissa"_c, "finns ej"_c};

int vierityksia = 0;  // screen lines deleted for the part being read

int sisennys(int16_t m) { return osia[m] == 1 ? 10 : 0; }

int len(const char* s) { return static_cast<int>(std::strlen(s)); }

// Returns to column 1 of the next row unless writing the last column did.
void rivinvaihto() {
  if (latausruutu.wherex() != 1) latausruutu.write("\r\n");
}

}  // namespace

void latausotsake(int16_t m, int16_t w) {
  int u = w - 1, i = sisennys(m);
  const char* ryhma = kVaiteryhma();
  const char* maara = kMaaraotsake();
  if (u - len(maara) - 1 < len(ryhma)) maara = kMaaraLyhyt();
  if (u - len(maara) < len(ryhma)) ryhma = "";
  latausruutu.printf("%*s%s", i, "", ryhma);
  latausruutu.gotoxy(u - len(maara) + (i == 0 ? 1 : -1), latausruutu.wherey());
  latausruutu.write(maara);
  rivinvaihto();
  latausruutu.write("\r\n");
}

void latausryhma(int16_t m, int16_t p, int16_t g) {
  int n = osia[m], i = sisennys(m);
  int t = n == 1 ? 76 - i - 6 : 81 / n - i - 5;
  int f = n == 1 ? 6 : 3;
  char teksti[96];
  if (const char* otsikko = ryhmat[p][g].otsikko)
    std::snprintf(teksti, sizeof teksti, "%.*s", i + t, otsikkorivina(otsikko).c_str());
  else
    std::snprintf(teksti, sizeof teksti, "%3d", ryhmat[p][g].numero);
  int yli = len(teksti) - t;
  int tyhjat = i - (yli > 0 ? yli : 0);
  int maara = osavaittamia[m] ? ryhmalisat[p][g] : ryhmakyset[p][g];
  latausruutu.printf("%*s%-*s %*d", tyhjat > 0 ? tyhjat : 0, "", t, teksti, f, maara);
  rivinvaihto();
}

void latausyhteensa(int16_t m, int16_t p) {
  int n = osia[m], i = sisennys(m);
  int d = n == 1 ? 61 - i : 81 / n - 17;
  if (latausruutu.wherey() == latausruutu.height() - 1 && vierityksia < 2) {
    // Room for the two totals rows: one screen row goes, above the columns.
    platform::Area koko;
    koko.window(1, 1, platform::kColumns, platform::kRows - 1);
    koko.gotoxy(1, vierityksia == 0 ? 2 : 1);
    koko.delline();
    ++vierityksia;
    latausruutu.gotoxy(latausruutu.wherex(), latausruutu.wherey() - 1);
  }
  int summa = 0;
  for (int g = 0; g < nryhmat[p]; ++g) summa += osavaittamia[m] ? ryhmalisat[p][g] : ryhmakyset[p][g];
  latausruutu.printf("%*s", i, "");
  for (int k = 0; k < d + 16; ++k) latausruutu.put('-');
  rivinvaihto();
  latausruutu.printf("%*s%s%*s%6d", i, "", kYhteensa(), d, "", summa);
  rivinvaihto();
}

void kateissa(const char* nimi, int16_t l) {
  platform::Area& a = *platform::current_area();
  asetavari(7, 0);
  a.printf("%s '%s' %s\r\n", kTiedosto[l], nimi, kKateissa[l]);
  nappainohje(Ohje::kJatka);
  odotanappain();
  nappainohje(Ohje::kEdellinen);
  a.activate();
}

void tyhjennaosa(int16_t p) {
  ladattu[p] = 0;
  // Every counter of the part, so an abandoned reading leaves none behind.
  std::memset(ryhmalisat[p], 0, sizeof ryhmalisat[p]);
  std::memset(ryhmakyset[p], 0, sizeof ryhmakyset[p]);
  nryhmat[p] = 0;
  poistakysetiedot(static_cast<uint8_t>(p));
  for (auto& r : ryhmat[p]) r = Ryhma{0, nullptr};
}

int16_t johdanto(int16_t osat, uint8_t show) {
  int16_t r;
  if (show) {
    ruutu.clrscr();
    nappainohje(Ohje::kKeskeyta);
    ruutu.activate();
    asetavari(7, 0);
    keskita(ruutu, 80, kJohdanto1());
    ruutu.write("\r\n");
    keskita(ruutu, 80, kJohdanto2());
    ruutu.write("\r\n");
    r = static_cast<int16_t>(ruutu.wherey());
    ruutu.write("\r\n");
    asetavari(11, 0);
    std::string lause = std::string(kJohdanto3()) + (osat == 1 ? kPaateYksi() : kPaateMonta());
    keskita(ruutu, 80, lause.c_str());
    ruutu.write("\r\n");
    asetavari(7, 0);
  } else {
    r = static_cast<int16_t>(ruutu.wherey());
  }
  if (moduli >= 0) {
    for (int p = osia[moduli] - 1; p >= 0; --p) {
      tyhjennaosa(static_cast<int16_t>(p));
      versiorivi[p][0] = 0;
      versio[p][0] = 0;
    }
  }
  moduli = -1;
  tyhjennaodorivi();
  return r;
}

void lataaosa(int16_t m, int16_t p, uint8_t show, int16_t l, int16_t top) {
  int w = 80;
  if (show) {
    int n = osia[m], left = 1;
    for (int q = 0; q < p; ++q) left += 80 / n + (q < 80 % n ? 1 : 0);
    w = 80 / n + (p < 80 % n ? 1 : 0);
    latausruutu.window(left, top, left + w - 1, platform::kRows - 1);
    latausruutu.gotoxy(1, 1);
    asetavari(7, 0);
    vierityksia = 0;
  } else {
    ruutu.activate();
  }
  const char* nimi = tiedostonimet[m][p][l];
  if (avaadata(nimi, 1) != 0) {
    ladattu[p] = 0;
    saatavilla[m][p][l] = 0;
    if (show) latausruutu.activate();
    kateissa(nimi, kieli);
    return;
  }
  if (show) latausruutu.activate();

  if (luetiedostorivi(versiorivi[p], 30) < 0) versiorivi[p][0] = 0;
  versio[p][0] = 0;
  if (char* lainaus = std::strchr(versiorivi[p], '"')) {
    *lainaus = 0;
    // The version has room for 20 characters; a longer one is cut.
    std::snprintf(versio[p], sizeof versio[p], "%.20s", lainaus + 1);
  }
  if (show) {
    asetavari(11, 0);
    std::string otsikko = std::string(" ") + versiorivi[p];
    keskita(latausruutu, 80 / osia[m], otsikko.c_str());
    asetavari(7, 0);
    latausruutu.write("\r\n\r\n");
  }

  uint8_t virhe = 0;
  if (luekyset(m, p, l, &virhe, show, static_cast<int16_t>(w)) == 1) {
    ladattukieli = l;
    moduli = m;
  } else {
    // An abandoned part leaves nothing half-read in the bank.
    tyhjennaosa(p);
    versiorivi[p][0] = 0;
    versio[p][0] = 0;
  }
}

bool ladattavissa(int16_t m, int16_t l) {
  for (int p = 0; p < osia[m]; ++p)
    if (saatavilla[m][p][l]) return true;
  return false;
}

int16_t lataamoduli(int16_t m, int16_t l, uint8_t show) {
  if (!ladattavissa(m, l)) return 0;

  int16_t top = static_cast<int16_t>(johdanto(osia[m], show) + 2);
  for (int p = 0; p < osia[m]; ++p) lataaosa(m, static_cast<int16_t>(p), show, l, top);
  latausruutu.window(1, 1, platform::kColumns, platform::kRows);
  ruutu.activate();

  int16_t mask = 0;
  for (int p = 0; p < osia[m]; ++p) mask = static_cast<int16_t>(mask | (ladattu[p] << p));
  if (show && mask != 0) {
    nappainohje(Ohje::kJatka);
    platform::Key k;
    for (;;) {
      k = lue_nappain();
      if (on_enter(k) || k.byte == key::kEsc) break;
      if (k.is_scan(scan::kDown)) riviluku(1, 1, 2);
      else if (k.byte == '<') ohjeluku();
    }
    nappainohje(Ohje::kEdellinen);
    if (k.byte == key::kEsc) return -key::kEsc;
  }
  return mask;
}
