// SPDX-License-Identifier: MIT
// Exam series on paper and the document path from destination to writer.
#include "documents/series.h"

#include <cstdio>
#include <cstring>

#include "bank/lines.h"
#include "bank/modules.h"
#include "composition/exam_list.h"
#include "console/filename.h"
#include "console/colours.h"
#include "console/help_bar.h"
#include "console/output.h"
#include "console/prompts.h"
#include "documents/papers.h"
#include "documents/print_layout.h"
#include "documents/answer_file.h"

namespace {

const Teksti kRaportti = {"Kirjoitan", "Jag skriver"};
const Teksti kRaporttilajit[2] = {{"koeväittämät"_c, "tentamens påståenden"_c},
                                 {"kaavaimen", "schablon"}};
const Teksti kKohteet[4] = {{"tiedostoon", "i fil"},
                           {"portille", "på porten"_c},
                           {"paperille", "på papper"_c},
                           {"näyttöruutuun"_c, "på bildskärmen"_c}};
const Teksti kVihjekaavain = {"Pätevyystutkija: Valitse aina K"_c, "Kompetenstentator: Välj alltid J"_c};
const Teksti kKaavainkysymys = {"Haluatko oikeiden vastausten kaavaimen? K/E "_c,
                               "Vill Du ha schablon för de rätta svaren? J/N "_c};
const Teksti kVihjekieli = {"Pätevyystutkija: Valitse aina E"_c, "Kompetenstentator: Välj alltid N"_c};
const Teksti kKielikysymys = {"Haluatko väittämät myös ruotsiksi? K/E "_c,
                             "Vill Du ha påståendena även på finska? J/N "_c};

constexpr char kJarjestys[] = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool kaavainhaluttu(bool vihje) {
  if (vihje) tutkijavihje({kVihjekaavain()});
  int16_t v = kyllaeioletus(kKaavainkysymys(), static_cast<uint8_t>(kylla_kirjain()));
  return v == 0;
}

}  // namespace

void vieritaylos(int riville) {
  while (ruutu.wherey() > riville) {
    int x = ruutu.wherex(), y = ruutu.wherey();
    ruutu.gotoxy(1, 1);
    ruutu.delline();
    ruutu.gotoxy(x, y - 1);
  }
}

void vapaanimi(char* nimi) {
  char runko[kNimirunko + 1] = "A000vvkk.ppn";
  // A character missing from a short identification is no digit or letter
  // either: it becomes 'Z' too.
  bool loppui = false;
  for (int i = 0; i < 3; ++i) {
    char c = loppui ? 0 : tutkintoviite[i];
    loppui = c == 0;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) c = 'Z';
    runko[1 + i] = c;
  }
  Pvm pvm;
  tanaan(pvm);
  char paiva[16];
  std::snprintf(paiva, sizeof paiva, "%02d%02d.%02d", pvm.vuosi % 100, pvm.kuukausi, pvm.paiva);
  std::memcpy(runko + 4, paiva, 7);
  // When every character of the day is taken, the last one is offered and
  // the overwrite question of the name entry decides.
  for (const char* j = kJarjestys; *j; ++j) {
    runko[11] = *j;
    bool vapaa = true;
    for (char kirjain : {'A', 'B', 'C', 'D'}) {
      runko[0] = kirjain;
      if (platform::file_exists("", runko)) vapaa = false;
    }
    if (vapaa) break;
  }
  std::strcpy(nimi + 1, runko + 1);
}

int16_t tulostadokumentti(Kutsuja kutsuja, int16_t laji, char* oletus, const char* etuliite) {
  oletus[0] = static_cast<char>((laji == 0 ? 'A' : 'C') + (tekstikieli == 1));
  // The layout before the destination, so that a refused one opens nothing.
  if (!paperiasuun()) return -1;
  int16_t kohde;
  for (;;) {
    kohde = tulostekohde(kutsuja, tuloste, laji, oletus);
    if (kohde == key::kEsc) return key::kEsc;
    if (kohde >= 0) break;
    if (kutsuja == Kutsuja::kOhjausnappain) {
      // Without a question the printer would be tried for ever; the report
      // stands until a key, or the next screen would wipe it unread.
      odotakuittaus();
      return key::kEsc;
    }
  }
  ruutu.put('\n');
  ruutu.write(kRaportti());
  ruutu.put(' ');
  ruutu.write(kRaporttilajit[laji != 0]());
  ruutu.put(' ');
  ruutu.write(kKohteet[kohde]());
  if (kohde == kKohdeTiedosto || kohde == kKohdePortti) {
    ruutu.put(' ');
    ruutu.write(tiedostopuskuri);
  }
  ruutu.put('\n');
  platform::pause_ms(500);
  int16_t tulos = kirjoitakoe(kutsuja, &tuloste, laji, etuliite);
  if (kohde == kKohdeTiedosto && tuloste.epaonnistui()) {
    kirjoitusvirhe(tiedostopuskuri);
    odotakuittaus();
  }
  return tulos;
}

int16_t koepaperit(Kutsuja kutsuja) {
  char nimi[kNimirunko + 1] = "A";
  vapaanimi(nimi);
  tekstikieli = kieli;
  tulostadokumentti(kutsuja, 0, nimi, kEtuliite);
  if (!sarjavalmis) tallennatentti(kutsuja, 0);
  nappainohje(Ohje::kTyhja);
  if (kutsuja == Kutsuja::kOhjausnappain || kaavainhaluttu(kutsuja == Kutsuja::kKoesarja)) tulostadokumentti(kutsuja, 1, nimi, kEtuliite);
  if (kutsuja == Kutsuja::kOhjausnappain) return 0;

  vieritaylos(23);
  if (kutsuja == Kutsuja::kKoesarja) tutkijavihje({kVihjekieli()});
  int16_t toinen = kyllaeioletus(kKielikysymys(), static_cast<uint8_t>(ei_kirjain()));
  // The answer moved the cursor down a row; the hint stood on that row.
  ruutu.gotoxy(1, ruutu.wherey());
  ruutu.clreol();
  if (toinen == 0) {
    const int16_t muu = static_cast<int16_t>(1 - kieli);
    if (lataaluettelolle(moduli, muu, rivi.maxlen, paperiasu) <= 0) return -1;
    ruutu.clrscr();
    tekstikieli = muu;
    tulostadokumentti(kutsuja, 0, nimi, kEtuliite);
    if (!sarjavalmis) tallennatentti(kutsuja, 0);
    if (kaavainhaluttu(false)) tulostadokumentti(kutsuja, 1, nimi, kEtuliite);
    if (ruutuasuun(true) == 0) return -1;
  }
  tekstikieli = kieli;
  return 0;
}

