// SPDX-License-Identifier: MIT
// The answer file of an official exam, and the choice between it and the
// reference file at an exercise's end. An official exam's answers must never
// vanish silently: every write and the close are checked, and a failure
// offers the retry again.
#include "documents/answer_file.h"

#include <cstdio>
#include <string>

#include "composition/exam_list.h"
#include "console/filename.h"
#include "console/colours.h"
#include "console/help_bar.h"
#include "console/output.h"
#include "console/prompts.h"
#include "documents/papers.h"
#include "documents/print_layout.h"
#include "documents/reference_file.h"

namespace {

const Teksti kSuojaus = {"Tarkista, onko levyke kirjoitussuojattu",
                        "Kontrollera, om disketten är skrivskyddad"_c};
const Teksti kValmis = {"Tentin vastaukset ovat nyt tiedostossa", "Examens svaren är nu i filen"_c};

// Writes the whole answer file; false when any write or the close failed.
bool vastaustiedosto(Kutsuja kutsuja, const std::string& polku) {
  // The paper of the answers needs its layout; a bank that lacks a listed
  // statement refuses it before anything is written.
  if (!paperiasuun()) return false;
  Tuloste f;
  if (!f.avaa(platform::open_file_sink(polku), kKohdeTiedosto, polku.c_str())) return false;
  tulosotsikko(&f, kEtuliite, tutkintopaikka, valvoja, tutkittava);
  vastausluettelo(kEtuliite, &f);
  tulostasuoraan(&f, "\r\x0c");
  kirjoitakoe(kutsuja, &f, 0, kEtuliite);  // its end marker closes the file
  if (f.auki()) f.sulje();
  if (tulostinmuunnos > 0) tulostinmuunnos = -1;
  // A partial file would pass for the answers: the file sink removed it.
  return !f.epaonnistui();
}

void tallennavastaukset(Kutsuja kutsuja) {
  Pvm pvm;
  tanaan(pvm);
  char paiva[8];
  std::snprintf(paiva, sizeof paiva, "%02d%02d%02d", pvm.vuosi % 100, pvm.kuukausi % 100, pvm.paiva % 100);
  char nimi[16];
  int n = 0;
  for (; n < 1000; ++n) {
    std::snprintf(nimi, sizeof nimi, "E%s.%03d", paiva, n);
    if (!platform::file_exists("", nimi)) break;
  }
  if (n == 1000) {
    kirjoitusvirhe(platform::temp_name().c_str());
    return;
  }
  const std::string polku = platform::path_for_writing("", nimi);
  while (!vastaustiedosto(kutsuja, polku)) {
    kirjoitusvirhe(nimi);
    if (kyllaei(kSuojaus()) == 2) return;  // the answers stay in the list
  }
  ruutu.write(kValmis());
  ruutu.put(' ');
  ruutu.write(nimi);
  ruutu.put('\n');
  odotaenter();
}

}  // namespace

void tallennatentti(Kutsuja kutsuja, uint8_t vastaukset) {
  nappainohje(Ohje::kTyhja);
  if (vastaukset == 1) {
    tallennavastaukset(kutsuja);
    // Its paper reloaded the bank for paper; the next exercise is on screen.
    ruutuasuun();
  } else {
    tallennaviitteet(kutsuja);
  }
}
