// SPDX-License-Identifier: MIT
// The reference file of an exam: written at the end of an exam series (its
// identification line, part lines and statement lines) and read back into
// the exam list, with the bank check on the first part line (switching the
// bank once). Written in UTF-8, never translated; read as UTF-8 when it is
// well-formed UTF-8, else as code page 437 (the files of earlier versions).
#include "documents/reference_file.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "bank/checksum.h"
#include "bank/datafile.h"
#include "bank/modules.h"
#include "bank/reference.h"
#include "composition/exam_list.h"
#include "console/filename.h"
#include "console/colours.h"
#include "console/help_bar.h"
#include "console/output.h"
#include "console/prompts.h"
#include "documents/papers.h"

namespace {

const Teksti kNimikehote[2] = {{"koeväittämien"_c, "exampåståelsernas"_c},
                              {" viitetiedosto", " referansfil"}};
const Teksti kVirallinenkysymys = {"Virallinen tutkinto? K/E ", "Officiell exam? J/N "};
const Teksti kTiedostoa = {"Tiedostoa", "Datafilen"};
const Teksti kEiloydy = {"ei löydy"_c, "finns inte"};
const Teksti kVaitetiedosto = {"Väittämätiedosto "_c, "Påståelsefilen "_c};
const Teksti kVirheellinen = {"virheellinen", "felaktig"};
const Teksti kTutkinto = {"Tutkinto", "Exam"};
const Teksti kHyvaksyin = {"Luin ja hyväksyin"_c, "Läst och godkännt"_c};
const Teksti kTenttivaitetta = {"tenttiväitettä"_c, "exampåståelser"_c};
const Teksti kEripankki = {"Väittämät ovat eri tietopankista, en voi käyttää niitä"_c,
                          "Påståelserna är från annan databank, kan ej utnyttjas"_c};
const Teksti kViitekysymys = {"Talletanko väittämien viitteet?  K/E "_c,
                             "Skall påståelsernas referanser lagras? J/N "_c};
const Teksti kPoikkeusvihje = {
    "Pätevyystutkija: Valitse E, jos et ole saanut poikkeusohjetta ZOR:lta."_c,
    "Kompetenstentator: Välj N, om du inte har fått undantagsinstruktion av ZOR."_c};
const Teksti kViitenimi = {"väittämien viitetiedosto"_c, "påståelsernas referansfil"_c};
const Teksti kYlenmaarin = {"Väittämiä on ylenmäärin!"_c, "Påståelser finns i övermängd!"_c};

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
  ruutu.write(kEripankki());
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

// A statement line of part p: 1 or 0 (a stem) added to the total, -1 failed.
int vaiterivi(const char* rivi, int16_t p) {
  const Viite v = jasennaviite(rivi, static_cast<uint8_t>(p));
  const bool ala = alavaitteet() && v.kirjain >= 'A';
  const int16_t kyse = etsiviite(v);
  if (kyse < 0) {
    suljedata();
    sarjavalmis = 0;
    eipankissa(v, kieli);
    return -1;
  }
  // A statement listed twice would be answered and scored twice: refused
  // like a part named twice.
  const uint8_t oma = static_cast<uint8_t>(ala ? v.kirjain : alavaitteet() ? 4 : 0);
  for (int16_t i = 0; i < ntenttilista; ++i)
    if (tenttilista[i].kyse == kyse && tenttilista[i].kirjain == oma) {
      hylkaa(1);
      return -1;
    }
  if (ntenttilista >= kMaxKyse) {
    asetavari(13, 0);
    ruutu.write(kYlenmaarin());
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
    if (tiedostonimi(kNimikehote[0](), kNimikehote[1](), nimi, 0, oletus) == key::kEsc) return key::kEsc;
    bool uusinimi = false;
    while (!uusinimi) {  // the official question for this file
      int16_t v = kyllaei(kVirallinenkysymys());
      virallinen = v == 0;
      if (avaadata(nimi, static_cast<uint8_t>(virallinen), kSuurinViite) != 0) {
        ruutu.printf("%s '%s' %s\n", kTiedostoa(), nimi, kEiloydy());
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
      ruutu.printf("%s %s\n", kVaitetiedosto(), nimi);
      utf8 = utf8tiedosto();
      if (lueviiterivi(rivi, utf8) < 0) return epaonnistui();
      std::strncpy(tutkintoviite, rivi, kTekstipituus);
      tutkintoviite[kTekstipituus] = 0;
      ruutu.printf("%s %s\n", kTutkinto(), tutkintoviite);
      if (lueviiterivi(rivi, utf8) < 0) return epaonnistui();
      Nimi n = etsinimi(ensimmainensana(rivi).c_str(), true);
      if (n.moduli >= 0 && n.moduli == moduli && n.kieli == ladattukieli) break;
      if (n.moduli < 0 || vaihdettu) {
        suljedata();
        ruutu.printf("%s%s %s\n", kVaitetiedosto(), nimi, kVirheellinen());
        sarjavalmis = 0;
        vaihdettu = false;
        uusinimi = true;
        continue;
      }
      suljedata();
      const int16_t vanha = moduli, vanhakieli = ladattukieli;
      // The list in force belongs to the bank that goes: the file makes a new one.
      ntenttilista = 0;
      lataamoduli(n.moduli, n.kieli, 0);
      if (moduli < 0 && vanha >= 0) {
        // The named bank is missing: the exam's own bank comes back and the
        // file is refused, for nothing may be drawn from an empty bank.
        lataamoduli(vanha, vanhakieli, 0);
        ruutu.printf("%s%s %s\n", kVaitetiedosto(), nimi, kVirheellinen());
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
    ruutu.printf("%s %d %s!\n", kHyvaksyin(), yhteensa, kTenttivaitetta());
    nappainohje(Ohje::kJatkaTaiKeskeyta);
    for (;;) {
      const int k = lue_nappain().byte;  // 0 for a scan key
      if (on_enter(k) || k == key::kEsc) {
        nappainohje(Ohje::kEdellinen);
        return k == key::kEsc ? key::kEsc : 0;
      }
      piip();
    }
  }
}

void tallennaviitteet(Kutsuja kutsuja) {
  if (kutsuja == Kutsuja::kOhjausnappain) {
    sarjavalmis = 1;
    return;
  }
  ruutu.clrscr();
  const int y = ruutu.wherey();
  if (kutsuja == Kutsuja::kKoesarja) tutkijavihje({kPoikkeusvihje()});
  asetavari(7, 0);
  int16_t vastaus = kyllaeioletus(kViitekysymys(), static_cast<uint8_t>(ei_kirjain()));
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
  if (avaatuloste(f, kViitenimi(), "", nimi, oletus, false) < 0) {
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
