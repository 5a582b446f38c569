// SPDX-License-Identifier: MIT
// One exercise from start to end: composition, the instructions of the
// examiner's own choice, the pages, then scoring, the review or the answer file.
#include "exercise/driver.h"

#include "bank/modules.h"
#include "composition/exam_list.h"
#include "console/help_bar.h"
#include "console/prompts.h"
#include "console/state.h"
#include "documents/answer_file.h"
#include "exercise/answering.h"
#include "exercise/exam_setup.h"
#include "exercise/history.h"
#include "exercise/review.h"
#include "exercise/scoring.h"

namespace {

const Teksti kOhje1{"Merkitse merkillä X kokeeseen haluamasi "_c, "Teckna med X det "_c};
const Teksti kOsa{"osa"_c, "del"_c};
const Teksti kOhje1Loppu{"väittämä."_c, "påstående Du vill ha i examinationen."_c};
const Teksti kOhjeRivit[3] = {
    {"Myös muut rinnakkaiset osaväittämät tulevat tällöin valituiksi."_c,
     "Även andra vidhörande delpåståendena blir då valda."_c},
    {"Ylimääräiset voit poistaa vaihtamalla merkin X merkkiin ?"_c,
     "De överflödiga kan Du avta genom att ersätta X med ?"_c},
    {"Kun jäljellä jää vähemmän kuin 4 kpl X, poistaa ohjelma loputkin."_c,
     "Då det kvarstår färre än 4 st X, avlägsnar programmet även resten."_c},
};

// The instruction screen of the examiner's own choice; 27 on Esc.
int16_t valintaohje() {
  ruutu.write("\r\n");
  ruutu.write(kOhje1());
  int y = ruutu.wherey();
  if (alavaitteet()) ruutu.write(kOsa());
  ruutu.write(kOhje1Loppu());
  if (alavaitteet())
    for (const Teksti& t : kOhjeRivit) {
      ruutu.write("\r\n");
      ruutu.write(t());
    }
  nappainohje(Ohje::kJatkaTaiKeskeyta);
  ruutu.gotoxy(1, y);
  for (;;) {
    platform::flush();
    const int k = lue_nappain().byte;
    if (k == '<') {
      ohjeluku();
      continue;
    }
    if (k == key::kEsc) return key::kEsc;
    return 0;
  }
}

}  // namespace

int16_t istunto(Kutsuja kutsuja, Kyselytapa tapa) {
  int16_t virallinen = 0, sivuja = 0;
  if (tenttiin(kutsuja, tapa, virallinen, sivuja) == key::kEsc) return key::kEsc;
  Ohje ohjepohja = Ohje::kSeuraava;  // the bar of an only page
  switch (tapa) {
    case Kyselytapa::kArvottu:
      ohjepohja = Ohje::kTarkasta;
      break;
    case Kyselytapa::kTiedostosta:
      if (tutkintotiedot() == key::kEsc) return key::kEsc;
      ohjepohja = Ohje::kTarkasta;
      break;
    case Kyselytapa::kOmavalinta:
      ohjepohja = Ohje::kValmis;
      if (valintaohje() == key::kEsc) return key::kEsc;
      break;
    default:
      ohjepohja = Ohje::kSeuraava;
  }
  nollaamerkit();
  historia_alkaa(kutsuja, tapa, virallinen);
  int16_t sivu = 1, paikka = 0, k;
  do {
    const bool viimeinen = sivu == 1 ? sivuja == 1 : sivu >= sivuja;
    k = naytasivu(sivu, paikka, sivuohje(ohjepohja, sivu == 1, viimeinen));
    historia_kirjaa();
    switch (k & ~kLopusta) {
      case scan::kHome:
        sivu = 1;
        paikka = 0;
        break;
      case scan::kPgUp:
        if (sivu > 1) {
          --sivu;
          paikka = (k & kLopusta) ? 2 : 0;
        } else {
          piip();
          paikka = 0;
        }
        break;
      case scan::kEnd:
        if (sivu < sivuja) {
          sivu = sivuja;
          paikka = 0;
        } else {
          piip();
          paikka = 1;
        }
        break;
      case scan::kPgDn:
        if (sivu < sivuja) {
          ++sivu;
          paikka = 0;
        } else {
          piip();
          paikka = 1;
        }
        break;
      default:
        piip();
        paikka = 1;
    }
  } while (k != key::kEsc && k != scan::kF10);
  if (k == key::kEsc) return key::kEsc;
  if (tapa == Kyselytapa::kOmavalinta) {
    ruutu.clrscr();
    return k;
  }
  if (virallinen == 0) {
    if (tapa != Kyselytapa::kSelailu) {
      int16_t r = tulokset();
      if (r > 0 && (tapa == Kyselytapa::kArvottu || tapa == Kyselytapa::kTiedostosta)) vaarinvastatut();
    }
  } else {
    ruutu.clrscr();
    tallennatentti(Kutsuja::kHarjoitus, 1);
  }
  return k;
}
