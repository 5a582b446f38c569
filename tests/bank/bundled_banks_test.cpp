// SPDX-License-Identifier: MIT
// The bundled statement banks, as the build seals them, load without file
// errors, hold five times a drawn exam in every group, explain every
// statement and sub-statement, give no answer away by its position, and the
// Finnish and Swedish files of each part agree entry by entry; and they give
// nothing away by their shape: a balanced true share, absolute words not a
// sign of a wrong statement, no fixed number of true sub-statements per stem,
// and no statement nearly a copy of one in another entry.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/guide.h"
#include "composition/exam_list.h"
#include "exercise/statement_screen.h"
#include "platform/cp437.h"

#include "bank/datafile.h"
#include "bank/modules.h"
#include "bank/reader.h"
#include "composition/part_choice.h"
#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

struct Solmu {
  int kirjain;
  char vastaus;
  bool selitetty;  // has an explanation of its own
};
struct Merkinta {
  int osa, ryhmanumero, numero;
  std::vector<Solmu> solmut;  // the lettered nodes (T) or the entry itself (K)
};

// A statement (K) or sub-statement (T) with its answer; `varsi` names its
// entry, so the items of one stem share it.
struct Vaittama {
  std::string tiedosto, kohta, varsi, teksti;  // teksti in code page 437
  char vastaus;
};

class BundledBanks : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    platform::set_program_dir(ZELVARIN_BUILD_DIR);
    hakupaikka[0] = ZELVARIN_BUILD_DIR;
    for (int m = 0; m < kModuleja; ++m)
      for (int p = 0; p < kOsia; ++p)
        for (int l = 0; l < 2; ++l) saatavilla[m][p][l] = p < osia[m] ? 1 : 0;
    // Every report waits for a key: give plenty, so a fault is reported, not a hang.
    std::string script;
    for (int i = 0; i < 300; ++i) script += "{Space} ";
    keys(script);
  }

  // Loads module m in language l the way the program does; false when a
  // part is missing or the loader reports anything at all. Every report
  // (file error, overlong line, diagnostic) is written on the screen and
  // waits for a key, so a clean load leaves the screen blank and the keys
  // untouched.
  bool lataa(int m, int l) {
    ruutu.clrscr();
    const size_t ennen = backend().keys_left();
    int16_t osat = -1;
    bool loppui = !until_script_ends([&] { osat = lataamoduli(static_cast<int16_t>(m), static_cast<int16_t>(l), 0); });
    const size_t kaytetty = ennen - backend().keys_left();
    const std::string nakyma = screen();
    std::string nimet;
    for (int p = 0; p < osia[m]; ++p) nimet += std::string(nimet.empty() ? "" : " ") + tiedostonimet[m][p][l];
    const bool puhdas = !loppui && osat == (1 << osia[m]) - 1 && kaytetty == 0 &&
                        nakyma.find_first_not_of(" \n") == std::string::npos;
    if (!puhdas)
      ADD_FAILURE() << nimet << ": the load was not clean (parts loaded " << osat << ", " << kaytetty
                    << " keys waited for" << (loppui ? ", still waiting" : "") << "); the screen:\n" << nakyma;
    return puhdas;
  }

  static std::vector<Merkinta> kuvaus() {
    std::vector<Merkinta> out;
    for (int i = 0; i < nkyseptr; ++i) {
      Kyse* k = kyseptr[i];
      Merkinta e{k->osa, ryhmat[k->osa][k->ryhma].numero, k->numero, {}};
      if (osavaittamia[moduli]) {
        for (Vaite* v = k->seuraava; v; v = v->seuraava)
          if (v->kirjain) e.solmut.push_back({v->kirjain, v->vastaus, v->seloste && *v->seloste});
      } else {
        e.solmut.push_back({0, k->vastaus, k->seloste && *k->seloste});
      }
      out.push_back(e);
    }
    return out;
  }

  // Every statement (K) or sub-statement (T) of the loaded module.
  static std::vector<Vaittama> vaittamat() {
    std::vector<Vaittama> out;
    for (int i = 0; i < nkyseptr; ++i) {
      Kyse* k = kyseptr[i];
      std::string tiedosto = tiedostonimet[moduli][k->osa][ladattukieli];
      char nro[16];
      std::snprintf(nro, sizeof nro, "%02d%03d", ryhmat[k->osa][k->ryhma].numero, k->numero);
      std::string varsi = tiedosto + " " + nro;
      auto lisaa = [&](Vaite* v, std::string kohta) {
        out.push_back({tiedosto, kohta, varsi, v->teksti ? v->teksti : "", v->vastaus});
      };
      if (osavaittamia[moduli]) {
        for (Vaite* v = k->seuraava; v; v = v->seuraava)
          if (v->kirjain) lisaa(v, nro + std::string(1, static_cast<char>(v->kirjain)));
      } else {
        lisaa(k, nro);
      }
    }
    return out;
  }
};

// Lower-case words of a code-page text: letters, digits, and a decimal comma
// inside a number ("45,45" is one word).
bool kirjain437(unsigned char c) {
  return std::isalnum(c) || (c >= 0x80 && c <= 0xA5) || (c >= 0xE0 && c <= 0xEE);
}
unsigned char pieni437(unsigned char c) {
  switch (c) {
    case 0x8E: return 0x84;  // Ä
    case 0x8F: return 0x86;  // Å
    case 0x99: return 0x94;  // Ö
    case 0x9A: return 0x81;  // Ü
    case 0x90: return 0x82;  // É
    case 0x80: return 0x87;  // Ç
    default: return static_cast<unsigned char>(std::tolower(c));
  }
}
std::vector<std::string> sanat(const std::string& t) {
  std::vector<std::string> out;
  std::string w;
  for (size_t i = 0; i <= t.size(); ++i) {
    unsigned char c = i < t.size() ? static_cast<unsigned char>(t[i]) : ' ';
    bool desimaali = c == ',' && !w.empty() && std::isdigit(static_cast<unsigned char>(w.back())) &&
                     i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i + 1]));
    if (kirjain437(c) || desimaali) {
      w += static_cast<char>(pieni437(c));
    } else if (!w.empty()) {
      out.push_back(w);
      w.clear();
    }
  }
  return out;
}

std::string utf8(const std::string& cp437) { return platform::cp437_to_utf8(cp437); }
std::string yksirivi(const std::string& cp437) {
  std::string t = utf8(cp437);
  std::replace(t.begin(), t.end(), '\r', ' ');
  t.erase(std::remove(t.begin(), t.end(), '\n'), t.end());
  return t;
}

const char* const kModuulit[] = {"K", "T1", "T2"};
const char* const kKielet[] = {"Finnish", "Swedish"};

// The whole module load, as the program runs it, in both languages: any
// report of the loader fails it (lataa names the files and shows the screen).
TEST_F(BundledBanks, EveryFileLoadsCleanInBothLanguages) {
  for (int m = 0; m < kModuleja; ++m)
    for (int l = 0; l < 2; ++l) {
      SCOPED_TRACE(std::string("module ") + kModuulit[m] + ", " + kKielet[l]);
      lataa(m, l);
      EXPECT_EQ(moduli, m);
      EXPECT_EQ(ladattukieli, l);
    }
}

TEST_F(BundledBanks, EveryGroupHoldsFiveTimesWhatAnExamDraws) {
  for (int m = 0; m < kModuleja; ++m) {
    for (int l = 0; l < 2; ++l) {
      SCOPED_TRACE(std::string("module ") + kModuulit[m] + ", " + kKielet[l]);
      lataa(m, l);
      for (int p = 0; p < osia[m]; ++p) {
        const char* nimi = tiedostonimet[m][p][l];
        for (int g = 0; g < kRyhmia; ++g) {
          const int vaadittu = 5 * tenttitaulu[m][p][g];
          if (vaadittu == 0) continue;
          ASSERT_LT(g, nryhmat[p]) << nimi << ": too few groups";
          EXPECT_GE(ryhmakyset[p][g], vaadittu)
              << nimi << ": group " << ryhmat[p][g].numero << " (index " << g << ")";
        }
      }
      if (osavaittamia[m]) {
        for (int i = 0; i < nkyseptr; ++i) {
          Kyse* k = kyseptr[i];
          EXPECT_TRUE(k->kirjain == 4 || k->kirjain == 5)
              << tiedostonimet[m][0][l] << ": stem " << ryhmat[0][k->ryhma].numero << "/" << k->numero
              << " has " << int{k->kirjain} << " sub-statements";
        }
      }
    }
  }
}

TEST_F(BundledBanks, EveryStatementAndSubStatementHasItsExplanation) {
  for (int m = 0; m < kModuleja; ++m) {
    for (int l = 0; l < 2; ++l) {
      lataa(m, l);
      for (const auto& e : kuvaus())
        for (const auto& s : e.solmut)
          EXPECT_TRUE(s.selitetty) << tiedostonimet[m][e.osa][l] << " " << e.ryhmanumero << "/" << e.numero
                                   << (s.kirjain ? std::string(1, static_cast<char>(s.kirjain)) : "");
    }
  }
}

// In T files no letter, in K files no parity of the statement number, tells
// the answer: neither answer takes more than 65 % of its position.
TEST_F(BundledBanks, NoPositionGivesTheAnswerAway) {
  for (int m = 0; m < kModuleja; ++m) {
    lataa(m, 0);  // the Swedish files have the same answers (checked below)
    for (int p = 0; p < osia[m]; ++p) {
      int oikeat[26] = {}, kaikki[26] = {};
      for (const auto& e : kuvaus()) {
        if (e.osa != p) continue;
        for (const auto& s : e.solmut) {
          int paikka = s.kirjain ? s.kirjain - 'A' : e.numero % 2;
          ++kaikki[paikka];
          oikeat[paikka] += s.vastaus == '+';
        }
      }
      for (int i = 0; i < 26; ++i) {
        if (kaikki[i] == 0) continue;
        std::string paikka = osavaittamia[m] ? std::string("letter ") + static_cast<char>('A' + i)
                                             : std::string(i ? "odd" : "even") + " numbers";
        EXPECT_LE(100 * oikeat[i], 65 * kaikki[i]) << tiedostonimet[m][p][0] << " " << paikka << ": "
                                                   << oikeat[i] << " of " << kaikki[i] << " right";
        EXPECT_LE(100 * (kaikki[i] - oikeat[i]), 65 * kaikki[i])
            << tiedostonimet[m][p][0] << " " << paikka << ": " << kaikki[i] - oikeat[i] << " of "
            << kaikki[i] << " wrong";
      }
    }
  }
}

// The answer screen shows the stem, the statement and its explanation down to
// row 23: the last line of every explanation must be on it.
TEST_F(BundledBanks, EveryExplanationFitsItsAnswerScreen) {
  for (int m = 0; m < kModuleja; ++m) {
    for (int l = 0; l < 2; ++l) {
      lataa(m, l);
      kieli = static_cast<int16_t>(l);
      for (int16_t i = 0; i < nkyseptr; ++i) {
        Kyse* k = kyseptr[i];
        std::vector<Vaite*> solmut;
        if (osavaittamia[m]) {
          for (Vaite* v = k->seuraava; v; v = v->seuraava)
            if (v->kirjain) solmut.push_back(v);
        } else {
          solmut.push_back(k);
        }
        for (Vaite* v : solmut) {
          if (v->seloste == nullptr) continue;  // reported by the test above
          ntenttilista = 0;
          if (osavaittamia[m]) tenttilista[ntenttilista++] = Tenttirivi{i, 4, ' ', 0, 1};
          tenttilista[ntenttilista++] = Tenttirivi{i, v->kirjain, ' ', 0, 1};
          keys("{Enter}");
          naytavastaus(Ohje::kJatka, static_cast<int16_t>(ntenttilista - 1));
          std::string seloste = v->seloste;
          std::string viimeinen = platform::cp437_to_utf8(seloste.substr(seloste.rfind('\n') + 1));
          EXPECT_NE(screen().find(viimeinen), std::string::npos)
              << tiedostonimet[m][k->osa][l] << " " << ryhmat[k->osa][k->ryhma].numero << "/" << k->numero
              << static_cast<char>(v->kirjain ? v->kirjain : ' ') << ": the explanation is cut\n" << screen();
        }
      }
    }
  }
}

// A guide holds at most four pages and 2128 bytes: the last line of each
// bundled guide must still be on its last page.
TEST_F(BundledBanks, TheGuidesAreShownToTheirLastLine) {
  for (int l = 0; l < 2; ++l) {
    const char* nimi = l == 0 ? "RAOPAS" : "RAGUIDE";
    std::ifstream in(std::string(ZELVARIN_SOURCE_DIR) + "/data/" + nimi);
    std::string rivi, viimeinen;
    while (std::getline(in, rivi))
      if (!rivi.empty() && rivi[0] != '*') viimeinen = rivi;
    ASSERT_FALSE(viimeinen.empty()) << nimi;
    kieli = static_cast<int16_t>(l);
    keys("{PgDn} {PgDn} {PgDn} {PgDn}");
    until_script_ends([] { opastus(); });
    EXPECT_NE(screen().find(viimeinen), std::string::npos) << nimi << ": the last page shows\n" << screen();
  }
}

TEST_F(BundledBanks, FinnishAndSwedishFilesAgree) {
  for (int m = 0; m < kModuleja; ++m) {
    lataa(m, 0);
    auto fi = kuvaus();
    lataa(m, 1);
    auto sv = kuvaus();
    const char* nimi = tiedostonimet[m][0][1];
    ASSERT_EQ(fi.size(), sv.size()) << "module " << m << " entry counts differ (" << nimi << ")";
    for (size_t i = 0; i < fi.size(); ++i) {
      const auto &a = fi[i], &b = sv[i];
      std::string kohta = std::string(tiedostonimet[m][a.osa][0]) + "/" + tiedostonimet[m][a.osa][1] +
                          " entry " + std::to_string(a.ryhmanumero) + "/" + std::to_string(a.numero);
      EXPECT_EQ(a.osa, b.osa) << kohta;
      EXPECT_EQ(a.ryhmanumero, b.ryhmanumero) << kohta;
      EXPECT_EQ(a.numero, b.numero) << kohta;
      ASSERT_EQ(a.solmut.size(), b.solmut.size()) << kohta << ": sub-statement counts differ";
      for (size_t j = 0; j < a.solmut.size(); ++j) {
        EXPECT_EQ(a.solmut[j].kirjain, b.solmut[j].kirjain) << kohta;
        EXPECT_EQ(a.solmut[j].vastaus, b.solmut[j].vastaus) << kohta << " letter " << j;
      }
    }
  }
}

// Words that claim too much are a sign of a wrong statement unless a fair
// share of the statements that use them are right.
const char* const kEhdottomat[] = {
    "aina", "koskaan", "vain", "ainoastaan", "kaikki", "täysin", "lainkaan", "mikä tahansa",
    "alltid", "aldrig", "endast", "bara", "alla", "helt", "över huvud taget",
};

bool ehdoton(const std::vector<std::string>& w) {
  static const std::vector<std::vector<std::string>> lauseet = [] {
    std::vector<std::vector<std::string>> out;
    for (const char* e : kEhdottomat) out.push_back(sanat(platform::utf8_to_cp437(e)));
    return out;
  }();
  for (const auto& l : lauseet)
    if (std::search(w.begin(), w.end(), l.begin(), l.end()) != w.end()) return true;
  return false;
}

// Per file: the true share between 45 and 55 %; at least 35 % of the
// statements with an absolute word true; and in T files, for each stem size,
// no count of true sub-statements on more than 45 % of the stems, and every
// count from 1 to 4 used somewhere, so that the last answer of a stem cannot
// be worked out from the others.
TEST_F(BundledBanks, NoFileGivesItsAnswersAwayByTheirShape) {
  for (int m = 0; m < kModuleja; ++m) {
    for (int l = 0; l < 2; ++l) {
      lataa(m, l);
      std::map<std::string, std::vector<Vaittama>> tiedostot;
      for (auto& v : vaittamat()) tiedostot[v.tiedosto].push_back(v);
      for (const auto& [nimi, kaikki] : tiedostot) {
        SCOPED_TRACE(nimi);
        int oikein = 0;
        int ehdottomia = 0, ehdottomia_oikein = 0;
        std::string vaarat;
        std::map<std::string, std::pair<int, int>> varret;  // sub-statements, true ones
        for (const auto& v : kaikki) {
          const bool tosi = v.vastaus == '+';
          oikein += tosi;
          if (ehdoton(sanat(v.teksti))) {
            ++ehdottomia;
            ehdottomia_oikein += tosi;
            if (!tosi) vaarat += "  " + v.kohta + " " + yksirivi(v.teksti) + "\n";
          }
          auto& s = varret[v.varsi];
          ++s.first;
          s.second += tosi;
        }
        const int n = static_cast<int>(kaikki.size());
        EXPECT_TRUE(100 * oikein >= 45 * n && 100 * oikein <= 55 * n)
            << oikein << " of " << n << " statements true";
        EXPECT_GE(100 * ehdottomia_oikein, 35 * ehdottomia)
            << ehdottomia_oikein << " of " << ehdottomia << " statements with an absolute word true; the false ones:\n"
            << vaarat;
        if (!osavaittamia[m]) continue;
        std::map<int, std::map<int, int>> jakauma;  // stem size -> true count -> stems
        std::set<int> maarat;
        for (const auto& [varsi, s] : varret) {
          ++jakauma[s.first][s.second];
          maarat.insert(s.second);
        }
        for (const auto& [koko, laskut] : jakauma) {
          int varsia = 0;
          std::ostringstream kuva;
          for (const auto& [c, k] : laskut) {
            varsia += k;
            kuva << " " << c << " true: " << k << ";";
          }
          for (const auto& [c, k] : laskut)
            EXPECT_LE(100 * k, 45 * varsia) << "stems of " << koko << ": " << k << " of " << varsia
                                            << " have " << c << " true (" << kuva.str() << " )";
        }
        for (int c = 1; c <= 4; ++c) EXPECT_TRUE(maarat.count(c)) << "no stem has " << c << " true";
      }
    }
  }
}

// Word weights over a set of statements. Words are cut to five characters,
// which folds most inflected forms of one word together, and weighted by how
// rare they are in the set, so that common words weigh little.
class Sanasto {
 public:
  explicit Sanasto(const std::vector<Vaittama>& v) {
    std::map<std::string, int> avain;
    for (const auto& x : v) {
      std::set<int> k;
      std::set<std::string> sisalto;
      for (const auto& w : sanat(x.teksti)) {
        std::string a = w.substr(0, 5);
        k.insert(avain.emplace(a, static_cast<int>(avain.size())).first->second);
        if (w.size() >= 3 || std::any_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
          sisalto.insert(a);
      }
      avaimet_.emplace_back(k.begin(), k.end());
      sisalto_.push_back(sisalto.size());
    }
    std::vector<int> df(avain.size());
    for (const auto& k : avaimet_)
      for (int a : k) ++df[a];
    for (int d : df) idf_.push_back(std::log(static_cast<double>(v.size()) / d));
    for (const auto& k : avaimet_) {
      double p = 0;
      for (int a : k) p += idf_[a];
      paino_.push_back(p);
    }
  }
  // Words of three letters or more, or with a digit, in statement i.
  size_t sisalto(size_t i) const { return sisalto_[i]; }
  // The share of the lighter statement's weight in words the other has too.
  double osuus(size_t i, size_t j) const {
    double yhteinen = 0;
    const auto &a = avaimet_[i], &b = avaimet_[j];
    auto x = a.begin(), y = b.begin();
    while (x != a.end() && y != b.end()) {
      if (*x < *y) {
        ++x;
      } else if (*y < *x) {
        ++y;
      } else {
        yhteinen += idf_[*x];
        ++x;
        ++y;
      }
    }
    const double pienempi = std::min(paino_[i], paino_[j]);
    return pienempi > 0 ? yhteinen / pienempi : 0;
  }

 private:
  std::vector<std::vector<int>> avaimet_;
  std::vector<size_t> sisalto_;
  std::vector<double> idf_, paino_;
};

constexpr double kLahes = 0.6;  // a share of the weight this high: nearly the same words

std::string pari(const Vaittama& a, const Vaittama& b, double osuus) {
  std::ostringstream o;
  o << "  " << static_cast<int>(100 * osuus) << " %: " << a.tiedosto << " " << a.kohta << " " << a.vastaus << " "
    << yksirivi(a.teksti) << "\n       " << b.tiedosto << " " << b.kohta << " " << b.vastaus << " "
    << yksirivi(b.teksti) << "\n";
  return o.str();
}

// Two statements of different entries (in any Finnish file) that share most
// of their words test one fact twice, and the second gives the first away. A
// short sub-statement leans on its stem and is not compared.
TEST_F(BundledBanks, NoStatementNearlyRepeatsAnotherEntry) {
  constexpr size_t kSanoja = 6;  // content words a statement needs to be compared
  std::vector<Vaittama> kaikki;
  for (int m = 0; m < kModuleja; ++m) {
    lataa(m, 0);  // the Swedish files carry the same statements (checked above)
    for (auto& v : vaittamat()) kaikki.push_back(v);
  }
  const Sanasto sanasto(kaikki);
  std::string liian;
  for (size_t i = 0; i < kaikki.size(); ++i) {
    const Vaittama& a = kaikki[i];
    if (sanasto.sisalto(i) < kSanoja) continue;
    for (size_t j = i + 1; j < kaikki.size(); ++j) {
      const Vaittama& b = kaikki[j];
      if (sanasto.sisalto(j) < kSanoja || b.varsi == a.varsi) continue;
      const double osuus = sanasto.osuus(i, j);
      if (osuus >= kLahes) liian += pari(a, b, osuus);
    }
  }
  EXPECT_TRUE(liian.empty()) << "statements of different entries that share most of their words:\n" << liian;
}

// Sub-statements of one stem that differ by one value or word must not
// always have opposite answers, or knowing one tells the other: at least a
// third of such pairs in each T file agree.
TEST_F(BundledBanks, NearTwinsInAStemDoNotAlwaysDisagree) {
  for (int m = 0; m < kModuleja; ++m) {
    if (!osavaittamia[m]) continue;
    lataa(m, 0);
    const std::vector<Vaittama> v = vaittamat();
    if (v.empty()) continue;
    const Sanasto sanasto(v);
    int samat = 0, vastakkaiset = 0;
    std::string parit;
    for (size_t i = 0; i < v.size(); ++i)
      for (size_t j = i + 1; j < v.size() && v[j].varsi == v[i].varsi; ++j) {
        const double osuus = sanasto.osuus(i, j);
        if (osuus < kLahes) continue;
        (v[i].vastaus == v[j].vastaus ? samat : vastakkaiset)++;
        parit += pari(v[i], v[j], osuus);
      }
    EXPECT_GE(3 * samat, samat + vastakkaiset)
        << v[0].tiedosto << ": " << samat << " of " << samat + vastakkaiset
        << " near-twin pairs of one stem share their answer:\n" << parit;
  }
}

}  // namespace
