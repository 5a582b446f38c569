// SPDX-License-Identifier: MIT
// The exam-series menu: how the statements of a paper exam are obtained
// (drawn, read from a reference file or chosen by the examiner), the exam
// identification, and the hand-over to the exam series on paper.
#include "app/series_menu.h"

#include <cstring>

#include "composition/exam_list.h"
#include "console/colours.h"
#include "console/prompts.h"
#include "documents/print_layout.h"
#include "documents/series.h"
#include "exercise/driver.h"
#include "exercise/exam_setup.h"

namespace {

const Teksti tapavihje = {"Pätevyystutkija: Valitse aina A"_c, "Kompetenstentator: Välj alltid L"_c};
const Teksti tapakysymys = {"Arvonko väittämät, Luenko tiedostosta vai Valitsetko? A/L/V "_c,
                            "Skall jag Lotta påståenden, läsa av Filen eller Väljer du? L/F/V "_c};
const Teksti tapanapit = {"ALV\x1b\r\n", "LFV\x1b\r\n"};
const Teksti tunnistevihjeet[4] = {
    {"Pätevyystutkija: Merkitse tähän tunnistenumerosi, tutkinnon pvm sekä"_c,
     "Kompetenstentator: Skriv här ditt id-nummer, examens datum samt"_c},
    {"järjestysnumero, jos samana päivänä on useampia tutkintoja."_c,
     "ordningsnummer, om flera examtillställningar äger rum på samma dag."_c},
    {"Esim. 007 1.1.2000 /5, jos kyseessä on viides tutkintotilaisuus"_c,
     "T.ex. 007 1.1.2000 /5, om examtillställningen är den femte på den"_c},
    {"merkittynä päivänä."_c, "angivan dagen."_c},
};
const Teksti tunnistekehote = {"Tutkinnon viite", "Tentamens identifikation"};

constexpr int16_t kArvo = 0, kLue = 1, kValitse = 2, kPois = 3;

}  // namespace

const char* tunnistus(int16_t kutsuja) {
  vieritaylos(19);
  const int y = ruutu.wherey();
  if (kutsuja == 1) {
    ruutu.gotoxy(1, y + 1);
    asetavari(12, 0);
    for (const Teksti& t : tunnistevihjeet) {
      ruutu.write(t());
      ruutu.put('\n');
    }
    asetavari(7, 0);
    ruutu.gotoxy(1, y);
  }
  ruutu.write(tunnistekehote());
  ruutu.write(": ");
  char puskuri[kTekstipituus + 3];
  puskuri[0] = kTekstipituus;
  const char* teksti = luerivi(puskuri);
  std::strcpy(tutkintoviite, teksti);
  for (int r = 1; r <= 4; ++r) {
    ruutu.gotoxy(1, y + r);
    ruutu.clreol();
  }
  ruutu.gotoxy(1, y + 2);
  return tutkintoviite;
}

int16_t hankinta(int16_t kutsuja, int16_t tapa, bool& uudestaan) {
  int16_t virallinen = 0, sivuja = 0;
  switch (tapa) {
    case kArvo:
      uudestaan = tenttiin(kutsuja, 2, virallinen, sivuja) == key::kEsc;
      return 1;
    case kLue:
      uudestaan = tenttiin(kutsuja, 4, virallinen, sivuja) == key::kEsc;
      // A list read from a file has its file; one drawn because the file
      // could not be read has only its paper, so its file is offered.
      sarjavalmis = lista_tiedostosta() ? 1 : 0;
      return 1;
    default:
      // A selection counts only when the examiner accepted it.
      if (istunto(kutsuja, 3) != scan::kF10) return 0;
      return valitutjaljelle();
  }
}

int16_t valitutjaljelle() {
  int16_t kohta = 0;
  for (int16_t i = 0; i < ntenttilista; ++i)
    if (tenttilista[i].merkki == 'X') {
      tenttilista[kohta] = tenttilista[i];
      // The X chose the statement; it is no answer, and the paper goes to
      // candidates with its boxes empty.
      tenttilista[kohta++].merkki = ' ';
    }
  ntenttilista = kohta;
  return kohta;
}

void koesarja(int16_t kutsuja) {
  bool uudestaan = true;
  while (uudestaan) {
    int16_t tapa = kArvo;
    if (kutsuja != 2) {
      vieritaylos(22);
      const int y = ruutu.wherey();
      if (kutsuja == 1) {
        ruutu.gotoxy(1, y + 1);
        asetavari(12, 0);
        ruutu.write(tapavihje());
        asetavari(7, 0);
        ruutu.gotoxy(1, y);
      }
      tapa = kysy(tapakysymys(), tapanapit(), static_cast<uint8_t>(tapanapit()[0]));
      if (tapa > kPois) tapa = kArvo;  // Enter, as CR or LF
      if (tapa == kValitse) kutsuja = 0;
      ruutu.gotoxy(1, y + 1);
      ruutu.clreol();
    }
    if (tapa == kPois) return;
    sarjavalmis = 0;
    uudestaan = false;
    // The control key has no question to come back to: asking "again" would
    // only ask the identification again, for ever. Its Esc leaves.
    if (tapa != kLue && tunnistus(kutsuja)[0] == key::kEsc) {
      if (kutsuja == 2) return;
      uudestaan = true;
      continue;
    }
    if (hankinta(kutsuja, tapa, uudestaan) != 0 && !uudestaan) koepaperit(kutsuja);
    ruutuasuun();
    if (kutsuja == 2) return;
  }
}
