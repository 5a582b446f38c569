// SPDX-License-Identifier: MIT
// The progress report and the review file: the bundled bank read with the
// program's own reader on a screen nobody sees, the history laid over it.
#include "app/progress.h"

#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

#include <clocale>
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
#include "exercise/scoring.h"
#include "platform/cp437.h"
#include "platform/devices.h"

namespace {

// Until the report has a loader of its own: a screen nobody sees, whose
// first key wait or program end stops the load.
struct Lopetus {};
class Hiljainen : public platform::Backend {
 public:
  void present() override {}
  std::optional<platform::Key> next_key(bool wait) override {
    if (wait) throw Lopetus{};
    return std::nullopt;  // nobody types ahead
  }
  void beep(int, int) override {}
  void pause(int) override {}
  platform::Date today() override { return {2000, 1, 1}; }
  int64_t now_seconds() override { return 0; }
  [[noreturn]] void finish(int, const std::string&) override { throw Lopetus{}; }
};

// Every text of the commands, in the interface language of the environment.
struct Tekstit {
  const char* moduuli;
  const char* otsake;
  const char* arvio;
  const char* raja;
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
};

const Tekstit kSuomeksi = {
    "Moduuli",
    "Ryhmä\tväitteitä\tvastattu\toikein viimeksi",
    "Arvio tentistä nyt: %d / %d oikein (%d %%)",
    "hyväksymisraja %d %%",
    "riittäisi",
    "ei vielä riitä",
    "Hätäliikenne: arviolta %d väärin (enintään 4 sallitaan): %s",
    "Moduulista %s ei ole vielä historiaa: vastaa ensin harjoituksessa tai tentissä.",
    "Historia on pois käytöstä (ZELVARIN_HISTORY=off).",
    "Tiedostossa %s on nyt %d väitettä kerrattavaksi (%d väärin viimeksi, %d vastaamatta).",
    "Ota se tenttinä: päävalikosta T, sitten L ja tiedoston nimi.",
    "Moduulissa %s ei ole kerrattavaa: kaikkiin on vastattu oikein viimeksi.",
    "Tiedosto %s on jo olemassa; anna uusi nimi.",
    "Tiedostoon %s ei voi kirjoittaa.",
    "Moduulin %s tiedostoja ei voi lukea.",
    "käyttö: zelvarin --progress [K|T1|T2]\n"
    "        zelvarin --review-file NIMI [K|T1|T2] [--count N]\n",
    "Kertaus",
};

const Tekstit kRuotsiksi = {
    "Modul",
    "Grupp\tpåståenden\tbesvarade\trätt senast",
    "Uppskattat examensresultat nu: %d / %d rätt (%d %%)",
    "gränsen för godkänt %d %%",
    "skulle räcka",
    "räcker inte ännu",
    "Nödtrafik: uppskattningsvis %d fel (högst 4 tillåts): %s",
    "Modulen %s har ännu ingen historik: svara först i en övning eller en tentamen.",
    "Historiken är avstängd (ZELVARIN_HISTORY=off).",
    "Filen %s har nu %d påståenden att repetera (%d fel senast, %d obesvarade).",
    "Ta den som tentamen: i huvudmenyn T, sedan F och filens namn.",
    "Modulen %s har inget att repetera: alla besvarades rätt senast.",
    "Filen %s finns redan; ge ett nytt namn.",
    "Filen %s kan inte skrivas.",
    "Modulens %s filer kan inte läsas.",
    "användning: zelvarin --progress [K|T1|T2]\n"
    "            zelvarin --review-file NAMN [K|T1|T2] [--count N]\n",
    "Repetition",
};

const char* const kNimisaantoFi =
    "zelvarin: nimi '%s' ei kelpaa: enintään 65 merkkiä, nimen viimeisessä osassa enintään yksi piste, "
    "sen jälkeen enintään 3 merkkiä eikä EXE, COM tai BAT, ei merkkejä ? ja *, eikä laitteen nimi "
    "(PRN, CON, LPT1, LPT2, COM1, COM2, COM3)\n";
const char* const kNimisaantoSv =
    "zelvarin: namnet '%s' duger inte: högst 65 tecken, högst en punkt i namnets sista del, "
    "efter den högst 3 tecken och inte EXE, COM eller BAT, inga tecken ? och *, och inte ett enhetsnamn "
    "(PRN, CON, LPT1, LPT2, COM1, COM2, COM3)\n";

int ymparistonkieli() {
  for (const char* nimi : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* arvo = std::getenv(nimi);
    if (arvo != nullptr && *arvo) return std::strncmp(arvo, "sv", 2) == 0 ? 1 : 0;
  }
  return 0;
}

// One answerable item of the bank: a K statement or a T sub-statement.
struct Kohta {
  int16_t kyse;
  uint8_t kirjain;  // 0 for a plain statement
  int osa, ryhma;   // part, group index
  bool vastattu = false, oikein = false;
};

struct Pankki {
  int moduli;
  std::vector<Kohta> kohdat;  // in the bank's order
};

// Loads module m of language l silently; false when it cannot be read whole.
bool lataa(int m, int l) {
  platform::use_backend(std::make_unique<Hiljainen>());
  platform::reset_screen();
  ruutu = platform::Area();
  ruutu.activate();
  asetahakupaikat();
  kieli = tekstikieli = static_cast<int16_t>(l);
  for (int p = 0; p < osia[m]; ++p) saatavilla[m][p][l] = 1;
  try {
    int16_t osat = lataamoduli(static_cast<int16_t>(m), static_cast<int16_t>(l), 0);
    return moduli == m && osat == (1 << osia[m]) - 1;
  } catch (const Lopetus&) {
    return false;  // a file error that waits for a key, or a file that is not official
  }
}

// The items of the loaded bank with the history of module m laid over them:
// the last answer of each item counts.
Pankki kohdat(int m, const std::vector<Vastausmerkinta>& historia, int& merkintoja) {
  Pankki p{m, {}};
  std::map<Viite, size_t> paikka;
  for (int16_t i = 0; i < nkyseptr; ++i) {
    Kyse* k = kyseptr[i];
    if (osavaittamia[m]) {
      for (Vaite* v = k->seuraava; v; v = v->seuraava) {
        if (!v->kirjain) continue;
        paikka[viite(i, v->kirjain)] = p.kohdat.size();
        p.kohdat.push_back({i, v->kirjain, k->osa, k->ryhma});
      }
    } else {
      paikka[viite(i)] = p.kohdat.size();
      p.kohdat.push_back({i, 0, k->osa, k->ryhma});
    }
  }
  merkintoja = 0;
  for (const auto& h : historia) {
    if (h.moduli != m) continue;
    int osa = -1;
    for (int o = 0; o < osia[m]; ++o)
      for (int l = 0; l < 2; ++l)
        if (h.tiedosto == platform::cp437_to_utf8(tiedostonimet[m][o][l])) osa = o;
    if (osa < 0) continue;
    ++merkintoja;
    auto j = paikka.find(Viite{static_cast<uint8_t>(osa), static_cast<int16_t>(h.ryhma),
                               static_cast<int16_t>(h.numero), static_cast<uint8_t>(h.kirjain)});
    if (j == paikka.end()) continue;  // not in this bank (an older one)
    Kohta& kohta = p.kohdat[j->second];
    kohta.vastattu = true;
    kohta.oikein = h.oikein;
  }
  return p;
}

// Items a drawn exam takes from part p, group g.
int tenttiin(int m, int p, int g) { return tenttitaulu[m][p][g] * (osavaittamia[m] ? 4 : 1); }

bool utf8tuloste(FILE* out) {
  std::setlocale(LC_CTYPE, "");
  const char* koodi = nl_langinfo(CODESET);
  return isatty(fileno(out)) && koodi != nullptr && std::strcmp(koodi, "UTF-8") == 0;
}

std::string palkki(int osuus, int kaikki, bool utf8) {
  constexpr int kLeveys = 20;
  int taysi = kaikki > 0 ? (kLeveys * osuus + kaikki / 2) / kaikki : 0;
  std::string s;
  for (int i = 0; i < kLeveys; ++i) s += i < taysi ? (utf8 ? "█" : "#") : (utf8 ? "░" : ".");
  return s;
}

constexpr size_t kNimi = 24;  // the group-title column

size_t merkkeja(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Pads a UTF-8 text with blanks to n characters, on the right or the left.
std::string leveyteen(std::string s, size_t n) {
  for (size_t m = merkkeja(s); m < n; ++m) s += ' ';
  return s;
}
std::string oikealle(const std::string& s, size_t n) {
  size_t m = merkkeja(s);
  return (m < n ? std::string(n - m, ' ') : std::string()) + s;
}

void raportti(const Pankki& p, const Tekstit& t, FILE* out, bool utf8) {
  const int m = p.moduli;
  std::fprintf(out, "%s %s\n", t.moduuli, kModuulit[m]);
  double odotettu = 0, hatavirheet = 0;
  int tentissa = 0;
  for (int osa = 0; osa < osia[m]; ++osa) {
    if (osia[m] > 1) std::fprintf(out, "\n%d. %s\n", osa + 1, platform::cp437_to_utf8(osaotsikot[osa][kieli]).c_str());
    // The header's columns line up with the figures below them.
    std::string otsake = t.otsake;
    size_t a = otsake.find('\t'), b = otsake.find('\t', a + 1), c = otsake.find('\t', b + 1);
    std::fprintf(out, "%s%s  %s  %s\n", leveyteen(otsake.substr(0, a), kNimi).c_str(),
                 oikealle(otsake.substr(a + 1, b - a - 1), 10).c_str(),
                 oikealle(otsake.substr(b + 1, c - b - 1), 10).c_str(),
                 oikealle(otsake.substr(c + 1), 15).c_str());
    for (int g = 0; g < nryhmat[osa]; ++g) {
      int maara = 0, vastattu = 0, oikein = 0;
      for (const Kohta& k : p.kohdat) {
        if (k.osa != osa || k.ryhma != g) continue;
        ++maara;
        vastattu += k.vastattu;
        oikein += k.oikein;
      }
      const char* otsikko = ryhmat[osa][g].otsikko;
      std::string nimi = otsikko ? platform::cp437_to_utf8(otsikko) : std::to_string(ryhmat[osa][g].numero);
      std::fprintf(out, "%s%10d  %10d  %15d  %s\n", leveyteen(nimi, kNimi).c_str(), maara, vastattu, oikein,
                   palkki(oikein, maara, utf8).c_str());
      // A group's exam share scores as its items did at their last answer.
      const int n = tenttiin(m, osa, g);
      tentissa += n;
      if (maara > 0) {
        odotettu += static_cast<double>(n) * oikein / maara;
        if (m == 0 && osa == 0) hatavirheet += static_cast<double>(n) * (vastattu - oikein) / maara;
      }
    }
  }
  const int arvio = static_cast<int>(odotettu + 0.5);
  const int prosentti = tentissa > 0 ? 100 * arvio / tentissa : 0;
  const int hata = static_cast<int>(hatavirheet + 0.5);
  const bool riittaa = prosentti >= hyvaksymisraja[m] && (m != 0 || hata <= 4);
  std::fprintf(out, "\n");
  std::fprintf(out, t.arvio, arvio, tentissa, prosentti);
  std::fprintf(out, "; ");
  std::fprintf(out, t.raja, hyvaksymisraja[m]);
  std::fprintf(out, ": %s\n", riittaa ? t.valmis : t.eivielaa);
  if (m == 0) {
    std::fprintf(out, t.hata, hata, hata <= 4 ? t.valmis : t.eivielaa);
    std::fprintf(out, "\n");
  }
}

// Builds the exam list of the chosen items in the bank's order, a stem
// before its sub-statements, as the reference-file reader would.
void luettelo(const std::vector<const Kohta*>& valitut) {
  ntenttilista = 0;
  nvalitutosat = 0;
  int16_t edellinen = -1;
  for (const Kohta* k : valitut) {
    if (nvalitutosat == 0 || valitutosat[nvalitutosat - 1] != k->osa)
      valitutosat[nvalitutosat++] = static_cast<int16_t>(k->osa);
    if (k->kirjain && k->kyse != edellinen) tenttilista[ntenttilista++] = Tenttirivi{k->kyse, 4, ' ', 0, 0};
    tenttilista[ntenttilista++] = Tenttirivi{k->kyse, k->kirjain, ' ', 0, 0};
    edellinen = k->kyse;
  }
}

int kertaustiedosto(const Pankki& p, const std::string& nimi, int maara, const Tekstit& t, FILE* out,
                    FILE* err) {
  std::vector<const Kohta*> ehdokkaat;
  int vaarin = 0;
  for (const Kohta& k : p.kohdat)
    if (k.vastattu && !k.oikein) {
      ehdokkaat.push_back(&k);
      ++vaarin;
    }
  for (const Kohta& k : p.kohdat)
    if (!k.vastattu) ehdokkaat.push_back(&k);
  if (ehdokkaat.empty()) {
    std::fprintf(err, t.eikertattavaa, kModuulit[p.moduli]);
    std::fprintf(err, "\n");
    return 1;
  }
  if (static_cast<int>(ehdokkaat.size()) > maara) ehdokkaat.resize(static_cast<size_t>(maara));
  if (vaarin > maara) vaarin = maara;
  std::vector<const Kohta*> valitut;
  for (const Kohta& k : p.kohdat)
    for (const Kohta* e : ehdokkaat)
      if (e == &k) valitut.push_back(&k);
  luettelo(valitut);

  char paiva[16];
  std::time_t nyt = std::time(nullptr);
  struct tm tm;
  localtime_r(&nyt, &tm);
  std::strftime(paiva, sizeof paiva, " %d.%m.%Y", &tm);
  std::string viite = std::string(t.kertaus) + paiva;
  std::string viite437 = platform::utf8_to_cp437(viite);
  std::strncpy(tutkintoviite, viite437.c_str(), kTekstipituus);
  tutkintoviite[kTekstipituus] = 0;

  if (::access(nimi.c_str(), F_OK) == 0) {
    std::fprintf(err, t.olemassa, nimi.c_str());
    std::fprintf(err, "\n");
    return 1;
  }
  Tuloste f;
  bool ok = f.avaa(platform::open_file_sink(nimi), kKohdeTiedosto, nimi.c_str());
  if (ok) {
    tulosotsikko(&f, "", "", "", "");
    vastausluettelo("", &f);
    tulostasuoraan(&f, "\r\x0c");
    ok = f.sulje();
  }
  if (!ok) {
    ::unlink(nimi.c_str());  // a partial list would pass for the review
    std::fprintf(err, t.eikirjoiteta, nimi.c_str());
    std::fprintf(err, "\n");
    return 1;
  }
  std::fprintf(out, t.kirjoitettu, nimi.c_str(), static_cast<int>(ehdokkaat.size()), vaarin,
               static_cast<int>(ehdokkaat.size()) - vaarin);
  std::fprintf(out, "\n%s\n", t.ohje);
  return 0;
}

int moduulinimi(const char* s) {
  for (int m = 0; m < kModuleja; ++m)
    if (strcasecmp(s, kModuulit[m]) == 0) return m;
  return -1;
}

}  // namespace

int historiakomento(int argc, char** argv, FILE* out, FILE* err) {
  if (argc < 2) return -1;
  const bool edistyminen = std::strcmp(argv[1], "--progress") == 0;
  const bool kertaus = std::strcmp(argv[1], "--review-file") == 0;
  if (!edistyminen && !kertaus) return -1;
  const int l = ymparistonkieli();
  const Tekstit& t = l == 1 ? kRuotsiksi : kSuomeksi;
  auto kaytto = [&] {
    std::fputs(t.kaytto, err);
    return 2;
  };

  std::string nimi;
  int moduuli = -1, maara = -1;
  int i = 2;
  if (kertaus) {
    if (i >= argc) return kaytto();
    nimi = argv[i++];
    // The exam flow must be able to open it: the name prompt's own rules.
    int pudonneita = 0;
    const std::string nimi437 = platform::utf8_to_cp437(nimi, &pudonneita);
    if (pudonneita != 0 || !tiedostonimeksi(nimi437.c_str())) {
      std::fprintf(err, l == 1 ? kNimisaantoSv : kNimisaantoFi, nimi.c_str());
      return 2;
    }
  }
  for (; i < argc; ++i) {
    if (kertaus && std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
      char* loppu = nullptr;
      long n = std::strtol(argv[++i], &loppu, 10);
      if (*loppu != 0 || n < 1 || n > kMaxKyse) return kaytto();
      maara = static_cast<int>(n);
    } else if (moduuli < 0 && moduulinimi(argv[i]) >= 0) {
      moduuli = moduulinimi(argv[i]);
    } else {
      return kaytto();
    }
  }

  const std::string polku = historiatiedosto();
  if (polku.empty()) std::fprintf(err, "%s\n", t.pois);
  const auto historia = polku.empty() ? std::vector<Vastausmerkinta>{} : luehistoria(polku);
  const bool utf8 = utf8tuloste(out);
  int tila = 0;
  for (int m = 0; m < kModuleja; ++m) {
    if (moduuli >= 0 ? m != moduuli : kertaus && m != 0) continue;
    if (!lataa(m, l)) {
      std::fprintf(err, t.lataus, kModuulit[m]);
      std::fprintf(err, "\n");
      tila = 1;
      continue;
    }
    int merkintoja = 0;
    const Pankki p = kohdat(m, historia, merkintoja);
    if (edistyminen) {
      if (m != (moduuli >= 0 ? moduuli : 0)) std::fprintf(out, "\n");
      raportti(p, t, out, utf8);
      continue;
    }
    if (merkintoja == 0) {
      std::fprintf(err, t.historiaton, kModuulit[m]);
      std::fprintf(err, "\n");
      return 1;
    }
    if (maara < 0) {
      // One exam's worth.
      maara = 0;
      for (int osa = 0; osa < osia[m]; ++osa)
        for (int g = 0; g < kRyhmia; ++g) maara += tenttiin(m, osa, g);
    }
    tila = kertaustiedosto(p, nimi, maara, t, out, err);
  }
  return tila;
}
