// The answer file of an official exam and the reference file of a series.
// An official exam's answers must never vanish silently: every write and the
// close are checked, and a failure offers the retry again.
#include "exercise/end_files.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "composition/exam_list.h"
#include "console/filename.h"
#include "console/layout.h"
#include "console/output.h"
#include "console/prompts.h"
#include "documents/papers.h"

namespace {

const Teksti kirjoitusvirhe = {"kirjoittaminen ei onnistu tiedostoon", "Det lyckas inte att skriva filen"};
const Teksti suojaus = {"Tarkista, onko levyke kirjoitussuojattu",
                        "Kontrollera, om disketten är skrivskyddad"_c};
const Teksti valmis = {"Tentin vastaukset ovat nyt tiedostossa", "Examens svaren är nu i filen"_c};
const Teksti viitekysymys = {"Talletanko väittämien viitteet?  K/E "_c,
                             "Skall påståelsernas referanser lagras? J/N "_c};
const Teksti tutkijavihje = {
    "Pätevyystutkija: Valitse E, jos et ole saanut poikkeusohjetta ZOR:lta."_c,
    "Kompetenstentator: Välj N, om du inte har fått undantagsinstruktion av ZOR."_c};
const Teksti viitenimi = {"väittämien viitetiedosto"_c, "påståelsernas referansfil"_c};

void virhe(const char* nimi) {
  ruutu.write(kirjoitusvirhe());
  ruutu.put(' ');
  ruutu.write(nimi);
  ruutu.put('\n');
}

// Writes the whole answer file; false when any write or the close failed.
bool vastaustiedosto(int16_t kutsuja, const std::string& polku) {
  Tuloste f;
  if (!f.avaa(platform::open_file_sink(polku), kTiedosto, polku.c_str())) return false;
  tulosotsikko(&f, kEtuliite, tutkintopaikka, valvoja, tutkittava);
  vastausluettelo(kEtuliite, &f);
  tulostasuoraan(&f, "\r\x0c");
  kirjoitakoe(kutsuja, &f, 0, kEtuliite);  // its end marker closes the file
  if (f.auki()) f.sulje();
  if (tulostinmuunnos > 0) tulostinmuunnos = -1;
  if (f.epaonnistui()) {
    // A partial file would pass for the answers; only a whole one may stay.
    ::unlink(polku.c_str());
    return false;
  }
  return true;
}

void tallennavastaukset(int16_t kutsuja) {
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
    virhe(platform::temp_name().c_str());
    return;
  }
  const std::string polku = platform::path_for_writing("", nimi);
  while (!vastaustiedosto(kutsuja, polku)) {
    virhe(nimi);
    if (kyllaei(suojaus()) == 2) return;  // the answers stay in the list
  }
  ruutu.write(valmis());
  ruutu.put(' ');
  ruutu.write(nimi);
  ruutu.put('\n');
  odotaenter();
}

void tallennaviitteet(int16_t kutsuja) {
  if (kutsuja == 2) {
    sarjavalmis = 1;
    return;
  }
  ruutu.clrscr();
  const int y = ruutu.wherey();
  if (kutsuja == 1) {
    ruutu.gotoxy(1, y + 1);
    asetavari(12, 0);
    ruutu.write(tutkijavihje());
  }
  asetavari(7, 0);
  ruutu.gotoxy(1, y);
  int16_t vastaus = kyllaeioletus(viitekysymys(), static_cast<uint8_t>(ei_kirjain()));
  ruutu.gotoxy(1, y + 1);
  ruutu.clreol();
  sarjavalmis = 1;
  if (vastaus != 0) return;
  char nimi[kNimipituus + 1];
  char oletus[2] = "";
  Tuloste f;
  if (avaatuloste(f, viitenimi(), "", nimi, oletus) < 0) return;
  tulosotsikko(&f, "", tutkintopaikka, valvoja, tutkittava);
  vastausluettelo("", &f);
  tulostasuoraan(&f, "\r\x0c");
  if (!f.sulje()) virhe(nimi);
  if (tulostinmuunnos > 0) tulostinmuunnos = -1;
}

}  // namespace

void tallennatentti(int16_t kutsuja, uint8_t vastaukset) {
  nappainohje(0);
  if (vastaukset == 1) tallennavastaukset(kutsuja);
  else tallennaviitteet(kutsuja);
}
