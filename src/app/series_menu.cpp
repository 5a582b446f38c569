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

const Teksti kTapavihje = {"Pätevyystutkija: Valitse aina A"_c, "Kompetenstentator: Välj alltid L"_c};
const Teksti kTapakysymys = {"Arvonko väittämät, Luenko tiedostosta vai Valitsetko? A/L/V "_c,
                            "Skall jag Lotta påståenden, läsa av Filen eller Väljer du? L/F/V "_c};
const Teksti kTapanapit = {"ALV\x1b\r\n", "LFV\x1b\r\n"};
const Teksti kTunnistevihjeet[4] = {
    {"Pätevyystutkija: Merkitse tähän tunnistenumerosi, tutkinnon pvm sekä"_c,
     "Kompetenstentator: Skriv här ditt id-nummer, examens datum samt"_c},
    {"järjestysnumero, jos samana päivänä on useampia tutkintoja."_c,
     "ordningsnummer, om flera examtillställningar äger rum på samma dag."_c},
    {"Esim. 007 1.1.2000 /5, jos kyseessä on viides tutkintotilaisuus"_c,
     "T.ex. 007 1.1.2000 /5, om examtillställningen är den femte på den"_c},
    {"merkittynä päivänä."_c, "angivan dagen."_c},
};
const Teksti kTunnistekehote = {"Tutkinnon viite", "Tentamens identifikation"};

}  // namespace

const char* tunnistus(Kutsuja kutsuja) {
  vieritaylos(19);
  const int y = ruutu.wherey();
  if (kutsuja == Kutsuja::kKoesarja) {
    tutkijavihje({kTunnistevihjeet[0](), kTunnistevihjeet[1](), kTunnistevihjeet[2](), kTunnistevihjeet[3]()});
  }
  ruutu.write(kTunnistekehote());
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

int16_t hankinta(Kutsuja kutsuja, Hankinta tapa, bool& uudestaan) {
  int16_t virallinen = 0, sivuja = 0;
  switch (tapa) {
    case Hankinta::kArvo:
      uudestaan = tenttiin(kutsuja, Kyselytapa::kArvottu, virallinen, sivuja) == key::kEsc;
      return 1;
    case Hankinta::kLue:
      uudestaan = tenttiin(kutsuja, Kyselytapa::kTiedostosta, virallinen, sivuja) == key::kEsc;
      // A list read from a file has its file; one drawn because the file
      // could not be read has only its paper, so its file is offered.
      sarjavalmis = lista_tiedostosta() ? 1 : 0;
      return 1;
    default:
      // A selection counts only when the examiner accepted it.
      if (istunto(kutsuja, Kyselytapa::kOmavalinta) != scan::kF10) return 0;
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

void koesarja(Kutsuja kutsuja) {
  bool uudestaan = true;
  while (uudestaan) {
    Hankinta tapa = Hankinta::kArvo;
    if (kutsuja != Kutsuja::kOhjausnappain) {
      vieritaylos(22);
      const int y = ruutu.wherey();
      if (kutsuja == Kutsuja::kKoesarja) tutkijavihje({kTapavihje()});
      const int16_t vastaus = kysy(kTapakysymys(), kTapanapit(), static_cast<uint8_t>(kTapanapit()[0]));
      // Enter, as CR or LF, draws.
      tapa = vastaus > static_cast<int16_t>(Hankinta::kPois) ? Hankinta::kArvo : static_cast<Hankinta>(vastaus);
      if (tapa == Hankinta::kValitse) kutsuja = Kutsuja::kHarjoitus;
      ruutu.gotoxy(1, y + 1);
      ruutu.clreol();
    }
    if (tapa == Hankinta::kPois) return;
    sarjavalmis = 0;
    uudestaan = false;
    // The control key has no question to come back to: asking "again" would
    // only ask the identification again, for ever. Its Esc leaves.
    if (tapa != Hankinta::kLue && tunnistus(kutsuja)[0] == key::kEsc) {
      if (kutsuja == Kutsuja::kOhjausnappain) return;
      uudestaan = true;
      continue;
    }
    if (hankinta(kutsuja, tapa, uudestaan) != 0 && !uudestaan) koepaperit(kutsuja);
    ruutuasuun();
    if (kutsuja == Kutsuja::kOhjausnappain) return;
  }
}
