// SPDX-License-Identifier: MIT
// The reference file of an exam: written at the end of an exam series (its
// identification line, part lines and statement lines) and read back into
// the exam list, with the bank check on the first part line (switching the
// bank once). Written in UTF-8, never translated; read as UTF-8 when it is
// well-formed UTF-8, else as code page 437 (the files of earlier versions).
#include "documents/reference_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "bank/checksum.h"
#include "bank/datafile.h"
#include "bank/modules.h"
#include "composition/exam_list.h"
#include "console/filename.h"
#include "console/colours.h"
#include "console/help_bar.h"
#include "console/output.h"
#include "console/prompts.h"
#include "documents/papers.h"

namespace {

const Teksti nimikehote[2] = {{"koeväittämien"_c, "exampåståelsernas"_c},
                              {" viitetiedosto", " referansfil"}};
const Teksti virallinenkysymys = {"Virallinen tutkinto? K/E ", "Officiell exam? J/N "};
const Teksti tiedostoa = {"Tiedostoa", "Datafilen"};
const Teksti eiloydy = {"ei löydy"_c, "finns inte"};
const Teksti vaitetiedosto = {"Väittämätiedosto "_c, "Påståelsefilen "_c};
const Teksti virheellinen = {"virheellinen", "felaktig"};
const Teksti tutkinto = {"Tutkinto", "Exam"};
const Teksti hyvaksyin = {"Luin ja hyväksyin"_c, "Läst och godkännt"_c};
const Teksti tenttivaitetta = {"tenttiväitettä"_c, "exampåståelser"_c};
const Teksti eripankki = {"Väittämät ovat eri tietopankista, en voi käyttää niitä"_c,
                          "Påståelserna är från annan databank, kan ej utnyttjas"_c};
const Teksti vaitetta = {"Väittämää"_c, "Påståelsen"_c};
const Teksti eipankissa = {"ei löydy tietopankista"_c, "finns inte i datafilen"};
const Teksti viitekysymys = {"Talletanko väittämien viitteet?  K/E "_c,
                             "Skall påståelsernas referanser lagras? J/N "_c};
const Teksti tutkijavihje = {
    "Pätevyystutkija: Valitse E, jos et ole saanut poikkeusohjetta ZOR:lta."_c,
    "Kompetenstentator: Välj N, om du inte har fått undantagsinstruktion av ZOR."_c};
const Teksti viitenimi = {"väittämien viitetiedosto"_c, "påståelsernas referansfil"_c};
const Teksti ylenmaarin = {"Väittämiä on ylenmäärin!"_c, "Påståelser finns i övermängd!"_c};

// Room for a data-file name, a space and a whole version line.
constexpr int kRivimax = 40;
// No reference file is larger: every line, the identification, the three
// part lines and one per statement, as long as a screen row in UTF-8.
constexpr int64_t kSuurinViite = int64_t{kMaxKyse + 4} * 80 * 3;

struct Nimi {
  int16_t moduli, osa, kieli;
};

// The module, part and language of a data-file name, or moduli -1.
Nimi etsinimi(const char* nimi, bool tarkka) {
  for (int16_t m = 0; m < kModuleja; ++m)
    for (int16_t p = 0; p < osia[m]; ++p)
      for (int16_t l = 0; l < 2; ++l) {
        const char* t = tiedostonimet[m][p][l];
        if (t != nullptr && (tarkka ? std::strcmp(t, nimi) : strcasecmp(t, nimi)) == 0) return {m, p, l};
      }
  return {-1, 0, 0};
}

std::string ensimmainensana(const char* rivi) {
  const char* v = std::strchr(rivi, ' ');
  return v != nullptr ? std::string(rivi, static_cast<size_t>(v - rivi)) : std::string(rivi);
}

int16_t hylkaa(int koodi) {
  asetavari(13, 0);
  ruutu.write(eripankki());
  ruutu.write("!\n");
  ruutu.printf("syykoodi=%d\n", koodi);
  asetavari(7, 0);
  platform::pause_ms(3000);
  return -1;
}

// A part line; the part number, or -1 after the report.
int16_t osarivi(const char* rivi) {
  const char* vali = std::strchr(rivi, ' ');
  if (vali == nullptr) return hylkaa(1);
  if (vali[1] == 0) return hylkaa(2);
  Nimi n = etsinimi(ensimmainensana(rivi).c_str(), false);
  if (n.moduli < 0) return hylkaa(3);
  kieli = tekstikieli = n.kieli;
  // Loading another module would reuse the one data-file reader that is
  // reading this file, so a file may not mix modules.
  if (n.moduli != moduli) return hylkaa(3);
  if (std::strcmp(vali + 1, versiorivi[n.osa]) != 0) return hylkaa(4);
  return n.osa;
}

int vertaa(const Kyse* k, int osa, int ryhma, int numero) {
  if (k->osa != osa) return k->osa < osa ? -1 : 1;
  int g = ryhmat[k->osa][k->ryhma].numero;
  if (g != ryhma) return g < ryhma ? -1 : 1;
  if (k->numero != numero) return k->numero < numero ? -1 : 1;
  return 0;
}

int16_t etsikyse(int osa, int ryhma, int numero) {
  int lo = 0, hi = nkyseptr - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = vertaa(kyseptr[mid], osa, ryhma, numero);
    if (c == 0) return static_cast<int16_t>(mid);
    if (c < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

int luku(const char* s, int n) {
  char osa[4] = {};
  std::memcpy(osa, s, static_cast<size_t>(n));
  return std::atoi(osa);
}

// A statement line of part p: 1 or 0 (a stem) added to the total, -1 failed.
int vaiterivi(const char* rivi, int16_t p) {
  const int g = luku(rivi, 2), n = luku(rivi + 2, 3);
  const char kirjain = rivi[5];
  const bool ala = alavaitteet() && static_cast<unsigned char>(kirjain) >= 'A';
  int16_t kyse = etsikyse(p, g, n);
  if (kyse >= 0 && ala && etsikirjain(kyseptr[kyse], kirjain) == nullptr) kyse = -1;
  if (kyse < 0) {
    suljedata();
    asetavari(13, 0);
    ruutu.printf("%s %s %02d%03d", vaitetta(), versiorivi[0], g, n);
    if (kirjain != 0) ruutu.put(static_cast<uint8_t>(kirjain));
    ruutu.printf(" %s %s\n", eipankissa(), tiedostonimet[moduli][p][kieli == 1]);
    asetavari(7, 0);
    sarjavalmis = 0;
    odotaenter();
    return -1;
  }
  // A statement listed twice would be answered and scored twice: refused
  // like a part named twice.
  const uint8_t oma = static_cast<uint8_t>(ala ? kirjain : alavaitteet() ? 4 : 0);
  for (int16_t i = 0; i < ntenttilista; ++i)
    if (tenttilista[i].kyse == kyse && tenttilista[i].kirjain == oma) {
      hylkaa(1);
      return -1;
    }
  if (ntenttilista >= kMaxKyse) {
    asetavari(13, 0);
    ruutu.write(ylenmaarin());
    ruutu.put('\n');
    asetavari(7, 0);
    return -1;
  }
  Tenttirivi& e = tenttilista[ntenttilista++];
  e = Tenttirivi{};
  e.kyse = kyse;
  e.kirjain = oma;
  e.merkki = ' ';
  const Kyse* k = kyseptr[kyse];
  ++tenttimaarat[k->osa][k->ryhma];
  return alavaitteet() && !ala ? 0 : 1;
}

// Whether the open reference file is read as UTF-8: when the bytes the
// reader takes (up to the end marker) are well-formed UTF-8; any other is a
// file of an earlier version, in code page 437.
bool utf8tiedosto() {
  static constexpr char kLoput[] = {static_cast<char>(kDatanLoppu), static_cast<char>(0xFF)};
  return platform::file_is_utf8(polku, std::string_view(kLoput, sizeof kLoput));
}

// One line in code page 437, cut to kRivimax characters; its length, or -1
// at the end of the file.
int16_t lueviiterivi(char* rivi, bool utf8) {
  if (!utf8) return luetiedostorivi(rivi, kRivimax);
  // Every character of the code page takes at most three bytes in UTF-8.
  char tavut[3 * kRivimax + 1];
  const int16_t n = luetiedostorivi(tavut, 3 * kRivimax);
  if (n < 0) return n;
  std::string merkit = platform::utf8_to_cp437(std::string_view(tavut, static_cast<size_t>(n)));
  if (merkit.size() > kRivimax) merkit.resize(kRivimax);
  std::memcpy(rivi, merkit.data(), merkit.size());
  rivi[merkit.size()] = 0;
  return static_cast<int16_t>(merkit.size());
}

bool lisaaosa(int16_t osa) {
  valitutosat[nvalitutosat++] = osa;
  return true;
}

}  // namespace

int16_t viitteenluku(int16_t& virallinen) {
  virallinen = 0;
  nvalitutosat = 0;
  bool vaihdettu = false, utf8 = false;
  char nimi[kNimipituus + 1];
  char rivi[kRivimax + 1];
  auto epaonnistui = [&] {
    suljedata();
    virallinen = 0;
    sarjavalmis = 0;
    return static_cast<int16_t>(-1);
  };
  for (;;) {  // a new file name
    char oletus[2] = "";
    if (tiedostonimi(nimikehote[0](), nimikehote[1](), nimi, 0, oletus) == key::kEsc) return key::kEsc;
    bool uusinimi = false;
    while (!uusinimi) {  // the official question for this file
      int16_t v = kyllaei(virallinenkysymys());
      virallinen = v == 0;
      if (avaadata(nimi, static_cast<uint8_t>(virallinen), kSuurinViite) != 0) {
        ruutu.printf("%s '%s' %s\n", tiedostoa(), nimi, eiloydy());
        virallinen = 0;
        sarjavalmis = 0;
        odotaenter();
        return -1;
      }
      if (v == 2) {
        suljedata();
        virallinen = 0;
        return key::kEsc;
      }
      ruutu.printf("%s %s\n", vaitetiedosto(), nimi);
      utf8 = utf8tiedosto();
      if (lueviiterivi(rivi, utf8) < 0) return epaonnistui();
      std::strncpy(tutkintoviite, rivi, kTekstipituus);
      tutkintoviite[kTekstipituus] = 0;
      ruutu.printf("%s %s\n", tutkinto(), tutkintoviite);
      if (lueviiterivi(rivi, utf8) < 0) return epaonnistui();
      Nimi n = etsinimi(ensimmainensana(rivi).c_str(), true);
      if (n.moduli >= 0 && n.moduli == moduli && n.kieli == ladattukieli) break;
      if (n.moduli < 0 || vaihdettu) {
        suljedata();
        ruutu.printf("%s%s %s\n", vaitetiedosto(), nimi, virheellinen());
        sarjavalmis = 0;
        vaihdettu = false;
        uusinimi = true;
        continue;
      }
      suljedata();
      const int16_t vanha = moduli, vanhakieli = ladattukieli;
      lataamoduli(n.moduli, n.kieli, 0);
      if (moduli < 0 && vanha >= 0) {
        // The named bank is missing: the exam's own bank comes back and the
        // file is refused, for nothing may be drawn from an empty bank.
        lataamoduli(vanha, vanhakieli, 0);
        ruutu.printf("%s%s %s\n", vaitetiedosto(), nimi, virheellinen());
        sarjavalmis = 0;
        uusinimi = true;
        continue;
      }
      ruutu.clrscr();
      vaihdettu = true;
    }
    if (uusinimi) continue;

    int16_t osa = osarivi(rivi);
    if (osa < 0) return epaonnistui();
    lisaaosa(osa);
    ntenttilista = 0;
    std::memset(tenttimaarat, 0, sizeof tenttimaarat);
    int yhteensa = 0;
    int16_t pituus;
    while ((pituus = lueviiterivi(rivi, utf8)) >= 0) {
      if (pituus == 0) continue;
      if (pituus == 5 || pituus == 6) {
        int arvo = vaiterivi(rivi, osa);
        if (arvo < 0) return epaonnistui();
        yhteensa += arvo;
        continue;
      }
      // The list holds one run per part of the module, never a fourth.
      if (nvalitutosat == kOsia) {
        hylkaa(1);
        return epaonnistui();
      }
      osa = osarivi(rivi);
      if (osa < 0) return epaonnistui();
      // A part named again would be scored twice: refused like a fourth.
      for (int16_t i = 0; i < nvalitutosat; ++i)
        if (valitutosat[i] == osa) {
          hylkaa(1);
          return epaonnistui();
        }
      lisaaosa(osa);
    }
    suljedata();
    ruutu.printf("%s %d %s!\n", hyvaksyin(), yhteensa, tenttivaitetta());
    nappainohje(23);
    for (;;) {
      int k = platform::read_key();
      if (on_enter(k) || k == key::kEsc) {
        nappainohje(-1);
        return k == key::kEsc ? key::kEsc : 0;
      }
      if (k == key::kScanFollows) platform::read_key();
      piip();
    }
  }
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
  // Only a refusal or a failure settles the series: after a written file the
  // copy in the other language is offered its own, with its own file names.
  if (vastaus != 0) {
    sarjavalmis = 1;
    return;
  }
  char nimi[kNimipituus + 1];
  char oletus[2] = "";
  Tuloste f;
  // The program reads this file back: it is never translated for a printer.
  if (avaatuloste(f, viitenimi(), "", nimi, oletus, false) < 0) {
    sarjavalmis = 1;
    return;
  }
  tulosotsikko(&f, "", tutkintopaikka, valvoja, tutkittava);
  vastausluettelo("", &f);
  tulostasuoraan(&f, "\r\x0c");
  if (!f.sulje()) {
    sarjavalmis = 1;
    // A port or the printer has said so itself and waited; a file says so
    // here, and waits as the series' other documents do.
    if (f.laji() == kKohdeTiedosto) {
      kirjoitusvirhe(nimi);
      odotakuittaus();
    }
  }
}
