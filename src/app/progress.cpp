// SPDX-License-Identifier: MIT
// The progress report, the review file and the review's selection: the
// bundled bank read quietly with the program's own reader, the history's
// answers laid over it on a spaced schedule.
#include "app/progress.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bank/modules.h"
#include "bank/reference.h"
#include "composition/exam_list.h"
#include "composition/part_choice.h"
#include "console/filename.h"
#include "console/output.h"
#include "console/state.h"
#include "documents/papers.h"
#include "exercise/history.h"
#include "exercise/schedule.h"
#include "exercise/scoring.h"
#include "platform/command_io.h"
#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/locale.h"

namespace {

// Every text of the commands, in the interface language of the environment.
struct Tekstit {
  const char* moduuli;
  const char* sarakkeet[5];  // group, statements, answered, known now, due now
  const char* selite;        // the bar's three characters
  const char* arvio;
  const char* peruste;
  const char* valmis;
  const char* eivielaa;
  const char* hata;
  const char* historiaton;
  const char* pois;
  const char* kirjoitettu;
  const char* ohje;
  const char* eikertattavaa;
  const char* olemassa;
  const char* eikirjoiteta;
  const char* lataus;
  const char* kaytto;
  const char* kertaus;
  const char* eitulostu;
};

const Tekstit kSuomeksi = {
    "Moduuli",
    {"Ryhmä", "väitteitä", "vastattu", "osaat nyt", "kerrattava"},
    "Palkki: %s osaat nyt  %s kerrattava  %s vastaamatta",
    "Arvio tentistä nyt: %d / %d oikein (%d %%): %s",
    "(vain nyt osaamasi lasketaan oikein; hyväksymisraja %d %%)",
    "riittäisi",
    "ei vielä riitä",
    "Hätäliikenne: arviolta %d väärin (enintään 4 sallitaan): %s",
    "Moduulista %s ei ole vielä historiaa: vastaa ensin harjoituksessa tai tentissä.",
    "Historia on pois käytöstä (ZELVARIN_HISTORY=off).",
    "Tiedostossa %s on nyt %d väitettä kerrattavaksi (%d erääntynyttä, %d uutta).",
    "Ota se tenttinä: päävalikosta T, sitten L ja tiedoston nimi.",
    "Moduulissa %s ei ole kerrattavaa: osaat nyt kaikki sen väitteet.",
    "Tiedosto %s on jo olemassa; anna uusi nimi.",
    "Tiedostoon %s ei voi kirjoittaa.",
    "Moduulin %s tiedostoja ei voi lukea.",
    "käyttö: zelvarin --progress [K|T1|T2]\n"
    "        zelvarin --review [K|T1|T2] [SU|SV] [BW] [--count N]\n"
    "        zelvarin --review-file NIMI [K|T1|T2] [--count N]\n",
    "Kertaus",
    "zelvarin: raporttia ei voitu kirjoittaa.",
};

const Tekstit kRuotsiksi = {
    "Modul",
    {"Grupp", "påståenden", "besvarade", "kan nu", "att repetera"},
    "Stapel: %s kan nu  %s att repetera  %s obesvarade",
    "Uppskattat examensresultat nu: %d / %d rätt (%d %%): %s",
    "(bara det du kan nu räknas som rätt; gränsen för godkänt %d %%)",
    "skulle räcka",
    "räcker inte ännu",
    "Nödtrafik: uppskattningsvis %d fel (högst 4 tillåts): %s",
    "Modulen %s har ännu ingen historik: svara först i en övning eller en tentamen.",
    "Historiken är avstängd (ZELVARIN_HISTORY=off).",
    "Filen %s har nu %d påståenden att repetera (%d förfallna, %d nya).",
    "Ta den som tentamen: i huvudmenyn T, sedan F och filens namn.",
    "Modulen %s har inget att repetera: du kan nu alla dess påståenden.",
    "Filen %s finns redan; ge ett nytt namn.",
    "Filen %s kan inte skrivas.",
    "Modulens %s filer kan inte läsas.",
    "användning: zelvarin --progress [K|T1|T2]\n"
    "            zelvarin --review [K|T1|T2] [SU|SV] [BW] [--count N]\n"
    "            zelvarin --review-file NAMN [K|T1|T2] [--count N]\n",
    "Repetition",
    "zelvarin: rapporten kunde inte skrivas.",
};

const char* const kNimisaantoFi =
    "zelvarin: nimi '%s' ei kelpaa: enintään 65 merkkiä, nimen viimeisessä osassa enintään yksi piste, "
    "sen jälkeen enintään 3 merkkiä eikä EXE, COM tai BAT, ei merkkejä ? ja *, eikä laitteen nimi "
    "(PRN, CON, LPT1, LPT2, COM1, COM2, COM3)\n";
const char* const kNimisaantoSv =
    "zelvarin: namnet '%s' duger inte: högst 65 tecken, högst en punkt i namnets sista del, "
    "efter den högst 3 tecken och inte EXE, COM eller BAT, inga tecken ? och *, och inte ett enhetsnamn "
    "(PRN, CON, LPT1, LPT2, COM1, COM2, COM3)\n";

const char* const kNimisaantoEn =
    "zelvarin: the name '%s' will not do: at most 65 characters, at most one dot in the name's last "
    "part, after it at most 3 characters and not EXE, COM or BAT, no ? or *, and no device name "
    "(PRN, CON, LPT1, LPT2, COM1, COM2, COM3)\n";
const char* const kKayttoEn =
    "usage: zelvarin --progress [K|T1|T2]\n"
    "       zelvarin --review [K|T1|T2] [SU|SV] [BW] [--count N]\n"
    "       zelvarin --review-file NAME [K|T1|T2] [--count N]\n";

// The reports are in the bank's languages: Swedish for a Swedish locale,
// else Finnish. The errors of the command line follow the locale, English
// included.
int ymparistonkieli() { return platform::message_language() == platform::Language::kSwedish ? 1 : 0; }

std::string muotoile(const char* muoto, ...) __attribute__((format(printf, 1, 2)));
std::string muotoile(const char* muoto, ...) {
  char s[512];
  va_list ap;
  va_start(ap, muoto);
  std::vsnprintf(s, sizeof s, muoto, ap);
  va_end(ap);
  return s;
}

// One answerable item of the bank: a K statement or a T sub-statement.
struct Kohta {
  int16_t kyse;
  uint8_t kirjain;  // 0 for a plain statement
  int osa, ryhma;   // part, group index
  Aikataulu aikataulu;
};

struct Pankki {
  int moduli;
  std::vector<Kohta> kohdat;  // in the bank's order
  int merkintoja = 0;         // history lines of this module's files
};

// The items of the loaded bank with the history of module m laid over them,
// in the history's order; a line of either language's file counts.
Pankki kohdat(int m, const std::vector<Vastausmerkinta>& historia) {
  Pankki p{m, {}};
  std::map<Viite, size_t> paikka;
  for (int16_t i = 0; i < nkyseptr; ++i) {
    Kyse* k = kyseptr[i];
    if (osavaittamia[m]) {
      for (Vaite* v = k->seuraava; v; v = v->seuraava) {
        if (!v->kirjain) continue;
        paikka[viite(i, v->kirjain)] = p.kohdat.size();
        p.kohdat.push_back({i, v->kirjain, k->osa, k->ryhma, {}});
      }
    } else {
      paikka[viite(i)] = p.kohdat.size();
      p.kohdat.push_back({i, 0, k->osa, k->ryhma, {}});
    }
  }
  for (const auto& h : historia) {
    if (h.moduli != m) continue;
    int osa = -1;
    for (int o = 0; o < osia[m]; ++o)
      for (int l = 0; l < 2; ++l)
        if (h.tiedosto == platform::cp437_to_utf8(tiedostonimet[m][o][l])) osa = o;
    const int64_t aika = historia_aika(h.aika);
    if (osa < 0 || aika < 0) continue;
    ++p.merkintoja;
    auto j = paikka.find(Viite{static_cast<uint8_t>(osa), static_cast<int16_t>(h.ryhma),
                               static_cast<int16_t>(h.numero), static_cast<uint8_t>(h.kirjain)});
    if (j == paikka.end()) continue;  // not in this bank (an older one)
    p.kohdat[j->second].aikataulu.vastaus(aika, h.oikein);
  }
  return p;
}

// Items a drawn exam takes from part p, group g.
int tenttiin(int m, int p, int g) { return tenttitaulu[m][p][g] * (osavaittamia[m] ? 4 : 1); }

int tentin_koko(int m) {
  int n = 0;
  for (int osa = 0; osa < osia[m]; ++osa)
    for (int g = 0; g < kRyhmia; ++g) n += tenttiin(m, osa, g);
  return n;
}

struct Ryhmaluvut {
  int maara = 0, vastattu = 0, tunnetaan = 0, erapaiva_ohi = 0;
};

Ryhmaluvut ryhmaluvut(const Pankki& p, int osa, int g, int64_t nyt) {
  Ryhmaluvut r;
  for (const Kohta& k : p.kohdat) {
    if (k.osa != osa || k.ryhma != g) continue;
    ++r.maara;
    r.vastattu += k.aikataulu.vastattu();
    r.tunnetaan += k.aikataulu.tunnettu(nyt);
    r.erapaiva_ohi += k.aikataulu.erapaiva_ohi(nyt);
  }
  return r;
}

size_t merkkeja(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The first n characters of a UTF-8 text, padded with blanks to n.
std::string leveyteen(const std::string& s, size_t n) {
  std::string out;
  size_t m = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) != 0x80 && m++ == n) break;
    out += s[i];
  }
  for (; m < n; ++m) out += ' ';
  return out;
}
std::string oikealle(const std::string& s, size_t n) {
  size_t m = merkkeja(s);
  return (m < n ? std::string(n - m, ' ') : std::string()) + s;
}

// The text in plain ASCII for a locale without UTF-8: the letters of the
// two languages lose their marks, anything else becomes '?'.
std::string asciiksi(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    const std::string merkki = s.substr(i, n);
    i += n;
    static const std::pair<const char*, char> kTaulu[] = {
        {"ä", 'a'}, {"Ä", 'A'}, {"ö", 'o'}, {"Ö", 'O'}, {"å", 'a'}, {"Å", 'A'},
        {"é", 'e'}, {"É", 'E'}, {"ü", 'u'}, {"Ü", 'U'}, {"§", 'S'},
    };
    char korvike = '?';
    for (auto [utf8, a] : kTaulu)
      if (merkki == utf8) korvike = a;
    out += korvike;
  }
  return out;
}

constexpr size_t kNimi = 24;    // the group-title column
constexpr size_t kRivi = 79;    // a line never reaches the terminal's last column

// A group's bar: known now, due now and never answered, in proportion.
std::string palkki(const Ryhmaluvut& r, size_t leveys, bool utf8) {
  auto solut = [&](int n) {
    return r.maara > 0 ? (static_cast<int>(leveys) * n + r.maara / 2) / r.maara : 0;
  };
  const int tunnetut = solut(r.tunnetaan);
  const int ohi = solut(r.tunnetaan + r.erapaiva_ohi) - tunnetut;
  std::string s;
  for (int i = 0; i < static_cast<int>(leveys); ++i)
    s += i < tunnetut ? (utf8 ? "█" : "#") : i < tunnetut + ohi ? (utf8 ? "▒" : "+") : (utf8 ? "░" : ".");
  return s;
}

// Rounds a sum of shares; the small margin keeps an exact half from
// falling below it through the sum's rounding.
int pyorista(double x) { return static_cast<int>(std::floor(x + 0.5 + 1e-9)); }

std::string raportti(const Pankki& p, const Tekstit& t, int64_t nyt, bool utf8) {
  const int m = p.moduli;
  std::string out = muotoile("%s %s\n", t.moduuli, kModuulit[m]);
  out += muotoile(t.selite, utf8 ? "█" : "#", utf8 ? "▒" : "+", utf8 ? "░" : ".") + std::string("\n");
  // The figures' columns are as wide as their headings; the bar takes the rest.
  size_t leveys[4], kaytetty = kNimi;
  for (int c = 0; c < 4; ++c) {
    leveys[c] = std::max<size_t>(merkkeja(t.sarakkeet[c + 1]), 5);
    kaytetty += 1 + leveys[c];
  }
  const size_t palkin = kRivi - kaytetty - 2;
  double odotettu = 0, hatavirheet = 0;
  int tentissa = 0;
  for (int osa = 0; osa < osia[m]; ++osa) {
    if (osia[m] > 1) out += muotoile("\n%d. %s\n", osa + 1, platform::cp437_to_utf8(osaotsikot[osa][kieli]).c_str());
    else out += "\n";
    std::string otsake = leveyteen(t.sarakkeet[0], kNimi);
    for (int c = 0; c < 4; ++c) otsake += " " + oikealle(t.sarakkeet[c + 1], leveys[c]);
    out += otsake + "\n";
    for (int g = 0; g < nryhmat[osa]; ++g) {
      const Ryhmaluvut r = ryhmaluvut(p, osa, g, nyt);
      const char* otsikko = ryhmat[osa][g].otsikko;
      std::string rivi =
          leveyteen(otsikko ? platform::cp437_to_utf8(otsikko) : std::to_string(ryhmat[osa][g].numero), kNimi);
      const int luvut[4] = {r.maara, r.vastattu, r.tunnetaan, r.erapaiva_ohi};
      for (int c = 0; c < 4; ++c) rivi += " " + oikealle(std::to_string(luvut[c]), leveys[c]);
      out += rivi + "  " + palkki(r, palkin, utf8) + "\n";
      // A group's exam share scores as much as is known of it now: what
      // is not known now counts as wrong.
      const int n = tenttiin(m, osa, g);
      tentissa += n;
      const double tunnettu = r.maara > 0 ? static_cast<double>(r.tunnetaan) / r.maara : 0;
      odotettu += n * tunnettu;
      if (m == 0 && osa == 0) hatavirheet += n * (1 - tunnettu);
    }
  }
  const int arvio = pyorista(odotettu);
  const int prosentti = tentissa > 0 ? 100 * arvio / tentissa : 0;
  const int hata = pyorista(hatavirheet);
  const bool hata_ok = hata <= 4;
  const bool riittaa = tentissa > 0 && 100 * arvio >= hyvaksymisraja[m] * tentissa && (m != 0 || hata_ok);
  out += "\n";
  out += muotoile(t.arvio, arvio, tentissa, prosentti, riittaa ? t.valmis : t.eivielaa) + std::string("\n");
  out += muotoile(t.peruste, hyvaksymisraja[m]) + std::string("\n");
  if (m == 0) out += muotoile(t.hata, hata, hata_ok ? t.valmis : t.eivielaa) + std::string("\n");
  return utf8 ? out : asciiksi(out);
}

// The review's items, best first: the due ones by how long they are overdue
// times their group's exam share, then the never-seen ones of the groups
// with the most of the exam not known now.
std::vector<const Kohta*> valinta(const Pankki& p, int64_t nyt, int maara, int& erapaiva_ohi) {
  const int m = p.moduli;
  const double koko = std::max(tentin_koko(m), 1);
  auto osuus = [&](const Kohta& k) { return tenttiin(m, k.osa, k.ryhma) / koko; };
  std::vector<std::pair<double, const Kohta*>> ohi;
  for (const Kohta& k : p.kohdat)
    if (k.aikataulu.erapaiva_ohi(nyt)) {
      const double paivia = static_cast<double>(nyt - k.aikataulu.erapaiva()) / kVuorokausi;
      ohi.push_back({osuus(k) * (1 + std::max(paivia, 0.0)), &k});
    }
  std::stable_sort(ohi.begin(), ohi.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  std::map<std::pair<int, int>, double> heikkous;  // (part, group): the exam share not known now
  for (int osa = 0; osa < osia[m]; ++osa)
    for (int g = 0; g < nryhmat[osa]; ++g) {
      const Ryhmaluvut r = ryhmaluvut(p, osa, g, nyt);
      if (r.maara > 0) heikkous[{osa, g}] = tenttiin(m, osa, g) * (1 - static_cast<double>(r.tunnetaan) / r.maara);
    }
  std::vector<const Kohta*> uudet;
  for (const Kohta& k : p.kohdat)
    if (!k.aikataulu.vastattu()) uudet.push_back(&k);
  std::stable_sort(uudet.begin(), uudet.end(), [&](const Kohta* a, const Kohta* b) {
    return heikkous[{a->osa, a->ryhma}] > heikkous[{b->osa, b->ryhma}];
  });

  std::vector<const Kohta*> out;
  for (const auto& [paino, k] : ohi) out.push_back(k);
  erapaiva_ohi = std::min(static_cast<int>(out.size()), maara);
  out.insert(out.end(), uudet.begin(), uudet.end());
  if (static_cast<int>(out.size()) > maara) out.resize(static_cast<size_t>(maara));
  return out;
}

void lisaa_osa(int osa) {
  for (int i = 0; i < nvalitutosat; ++i)
    if (valitutosat[i] == osa) return;
  valitutosat[nvalitutosat++] = static_cast<int16_t>(osa);
}

// The exam list of the chosen items in the given order, a stem before its
// sub-statements; the counts per group follow it.
void luettelo(const std::vector<const Kohta*>& valitut) {
  ntenttilista = 0;
  nvalitutosat = 0;
  std::memset(tenttimaarat, 0, sizeof tenttimaarat);
  int16_t edellinen = -1;
  for (const Kohta* k : valitut) {
    lisaa_osa(k->osa);
    if (k->kyse != edellinen) {
      ++tenttimaarat[k->osa][k->ryhma];
      if (k->kirjain) tenttilista[ntenttilista++] = Tenttirivi{k->kyse, 4, ' ', 0, 0};
    }
    tenttilista[ntenttilista++] = Tenttirivi{k->kyse, k->kirjain, ' ', 0, 0};
    edellinen = k->kyse;
  }
}

// The review file lists the chosen items in the bank's order: its part
// lines then come once each.
std::vector<const Kohta*> pankin_jarjestyksessa(std::vector<const Kohta*> valitut) {
  std::sort(valitut.begin(), valitut.end());
  return valitut;
}

// For a practice: one group's items together, the groups in the order of
// their first item, and a stem's sub-statements together in each.
std::vector<const Kohta*> ryhmittain(const std::vector<const Kohta*>& valitut) {
  std::vector<const Kohta*> out;
  std::vector<bool> otettu(valitut.size());
  for (size_t i = 0; i < valitut.size(); ++i) {
    if (otettu[i]) continue;
    for (size_t j = i; j < valitut.size(); ++j) {
      if (otettu[j] || valitut[j]->osa != valitut[i]->osa || valitut[j]->ryhma != valitut[i]->ryhma) continue;
      for (size_t l = j; l < valitut.size(); ++l)
        if (!otettu[l] && valitut[l]->kyse == valitut[j]->kyse) {
          out.push_back(valitut[l]);
          otettu[l] = true;
        }
    }
  }
  return out;
}

int oletusmaara(int m, int maara) { return maara > 0 ? maara : tentin_koko(m); }

std::vector<Vastausmerkinta> historia(const Tekstit& t, std::string* virheet) {
  const std::string polku = historiatiedosto();
  if (polku.empty()) {
    if (virheet) *virheet += std::string(t.pois) + "\n";
    return {};
  }
  return luehistoria(polku);
}

void kertaustiedosto(const Pankki& p, const std::string& nimi, int maara, int64_t nyt, const Tekstit& t,
                     Komentotulos& r) {
  int ohi = 0;
  const auto valitut = valinta(p, nyt, maara, ohi);
  if (valitut.empty()) {
    r.virheet += muotoile(t.eikertattavaa, kModuulit[p.moduli]) + std::string("\n");
    r.tila = 1;
    return;
  }
  luettelo(pankin_jarjestyksessa(valitut));

  char paiva[16];
  const std::time_t aika = static_cast<std::time_t>(nyt);
  struct tm tm;
  localtime_r(&aika, &tm);
  std::strftime(paiva, sizeof paiva, " %d.%m.%Y", &tm);
  std::string viite437 = platform::utf8_to_cp437(std::string(t.kertaus) + paiva);
  std::strncpy(tutkintoviite, viite437.c_str(), kTekstipituus);
  tutkintoviite[kTekstipituus] = 0;

  if (platform::name_taken(nimi)) {
    r.virheet += muotoile(t.olemassa, nimi.c_str()) + std::string("\n");
    r.tila = 1;
    return;
  }
  Tuloste f;
  // The sink removes a file that did not arrive whole: a partial list
  // would pass for the review.
  bool ok = f.avaa(platform::open_file_sink(nimi), kKohdeTiedosto, nimi.c_str());
  if (ok) {
    tulosotsikko(&f, "", "", "", "");
    vastausluettelo("", &f);
    tulostasuoraan(&f, "\r\x0c");
    ok = f.sulje();
  }
  if (!ok) {
    r.virheet += muotoile(t.eikirjoiteta, nimi.c_str()) + std::string("\n");
    r.tila = 1;
    return;
  }
  const int n = static_cast<int>(valitut.size());
  r.tuloste += muotoile(t.kirjoitettu, nimi.c_str(), n, ohi, n - ohi) + std::string("\n") + t.ohje + "\n";
  r.tila = 0;
}

int moduulinimi(const char* s) {
  for (int m = 0; m < kModuleja; ++m)
    if (strcasecmp(s, kModuulit[m]) == 0) return m;
  return -1;
}

bool lataa(int m, int l, std::vector<std::string>& virheet) {
  asetahakupaikat();
  kieli = tekstikieli = static_cast<int16_t>(l);
  return lataamoduli_hiljaa(static_cast<int16_t>(m), static_cast<int16_t>(l), virheet);
}

}  // namespace

Komentotulos historiakomento(int argc, char** argv, int64_t nyt, Kertauspyynto* pyynto) {
  Komentotulos r;
  if (argc < 2) return r;
  const bool edistyminen = std::strcmp(argv[1], "--progress") == 0;
  const bool tiedosto = std::strcmp(argv[1], "--review-file") == 0;
  const bool kertaus = std::strcmp(argv[1], "--review") == 0;
  if (!edistyminen && !tiedosto && !kertaus) return r;
  int l = ymparistonkieli();
  const Tekstit* t = l == 1 ? &kRuotsiksi : &kSuomeksi;
  auto kaytto = [&] {
    r.virheet += platform::in_user_language(kSuomeksi.kaytto, kRuotsiksi.kaytto, kKayttoEn);
    r.tila = 2;
    return r;
  };

  std::string nimi;
  int moduuli = -1, maara = -1, kielivalinta = -1;
  bool bw = false;
  int i = 2;
  if (tiedosto) {
    if (i >= argc) return kaytto();
    nimi = argv[i++];
    // The exam flow must be able to open it: the name prompt's own rules.
    int pudonneita = 0;
    const std::string nimi437 = platform::utf8_to_cp437(nimi, &pudonneita);
    if (pudonneita != 0 || !tiedostonimeksi(nimi437.c_str())) {
      r.virheet += muotoile(platform::in_user_language(kNimisaantoFi, kNimisaantoSv, kNimisaantoEn), nimi.c_str());
      r.tila = 2;
      return r;
    }
  }
  for (; i < argc; ++i) {
    if (!edistyminen && std::strcmp(argv[i], "--count") == 0 && i + 1 < argc && maara < 0) {
      char* loppu = nullptr;
      long n = std::strtol(argv[++i], &loppu, 10);
      if (*loppu != 0 || n < 1 || n > kMaxKyse) return kaytto();
      maara = static_cast<int>(n);
    } else if (moduuli < 0 && moduulinimi(argv[i]) >= 0) {
      moduuli = moduulinimi(argv[i]);
    } else if (kertaus && kielivalinta < 0 && (strcasecmp(argv[i], "SU") == 0 || strcasecmp(argv[i], "SV") == 0)) {
      kielivalinta = strcasecmp(argv[i], "SV") == 0 ? 1 : 0;
    } else if (kertaus && !bw && strcasecmp(argv[i], "BW") == 0) {
      bw = true;
    } else {
      return kaytto();
    }
  }
  if (kielivalinta >= 0) {
    l = kielivalinta;
    t = l == 1 ? &kRuotsiksi : &kSuomeksi;
  }

  const auto merkinnat = historia(*t, &r.virheet);
  const bool utf8 = platform::charset_is_utf8();
  r.tila = 0;
  for (int m = 0; m < kModuleja; ++m) {
    if (moduuli >= 0 ? m != moduuli : !edistyminen && m != 0) continue;
    std::vector<std::string> latausvirheet;
    const bool luettu = lataa(m, l, latausvirheet);
    if (!luettu) r.virheet += muotoile(t->lataus, kModuulit[m]) + std::string("\n");
    for (const std::string& v : latausvirheet) r.virheet += (luettu ? "zelvarin: " : "  ") + v + "\n";
    if (!luettu) {
      r.tila = 1;
      continue;
    }
    const Pankki p = kohdat(m, merkinnat);
    if (edistyminen) {
      if (!r.tuloste.empty()) r.tuloste += "\n";
      r.tuloste += raportti(p, *t, nyt, utf8);
      continue;
    }
    if (p.merkintoja == 0) {
      r.virheet += muotoile(t->historiaton, kModuulit[m]) + std::string("\n");
      r.tila = 1;
      return r;
    }
    if (tiedosto) {
      kertaustiedosto(p, nimi, oletusmaara(m, maara), nyt, *t, r);
      return r;
    }
    int ohi = 0;
    if (valinta(p, nyt, oletusmaara(m, maara), ohi).empty()) {
      r.virheet += muotoile(t->eikertattavaa, kModuulit[m]) + std::string("\n");
      r.tila = 1;
      return r;
    }
    if (pyynto) *pyynto = Kertauspyynto{m, l, maara, bw};
    r.tila = -1;  // the program starts the practice
  }
  return r;
}

int aja_historiakomento(int argc, char** argv, Kertauspyynto* kertaus) {
  const Komentotulos r = historiakomento(argc, argv, static_cast<int64_t>(std::time(nullptr)), kertaus);
  if (!r.virheet.empty()) platform::write_stderr(r.virheet);
  if (!r.tuloste.empty() && !platform::write_stdout(r.tuloste)) {
    const Tekstit& t = ymparistonkieli() == 1 ? kRuotsiksi : kSuomeksi;
    platform::write_stderr(std::string(t.eitulostu) + "\n");
    return 1;
  }
  return r.tila;
}

int kertauslista(int maara, int64_t nyt) {
  if (moduli < 0) return 0;
  const Tekstit& t = kieli == 1 ? kRuotsiksi : kSuomeksi;
  const Pankki p = kohdat(moduli, historia(t, nullptr));
  int ohi = 0;
  const auto valitut = valinta(p, nyt, oletusmaara(moduli, maara), ohi);
  // The due ones stay before the new ones.
  std::vector<const Kohta*> jarjestys = ryhmittain({valitut.begin(), valitut.begin() + ohi});
  const auto uudet = ryhmittain({valitut.begin() + ohi, valitut.end()});
  jarjestys.insert(jarjestys.end(), uudet.begin(), uudet.end());
  luettelo(jarjestys);
  return static_cast<int>(valitut.size());
}
