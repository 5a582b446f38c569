// SPDX-License-Identifier: MIT
// The bundled statement banks, as the build seals them, load without file
// errors, hold five times a drawn exam in every group, explain every
// statement and sub-statement, give no answer away by its position, and the
// Finnish and Swedish files of each part agree entry by entry.
#include <fstream>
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

class BundledBanks : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    platform::set_program_dir(ZELVARIN_BUILD_DIR);
    hakupaikka[0] = ZELVARIN_BUILD_DIR;
    // Every file error waits for a key: give plenty, so a fault is reported, not a hang.
    std::string script;
    for (int i = 0; i < 300; ++i) script += "{Space} ";
    keys(script);
  }

  // Loads module m in language l part by part; false when a file is missing
  // or reports an error (named in the failure).
  bool lataa(int m, int l) {
    johdanto(osia[m], 0);
    bool ok = true;
    for (int p = 0; p < osia[m]; ++p) {
      const char* nimi = tiedostonimet[m][p][l];
      if (avaadata(nimi, 1) != 0) {
        ADD_FAILURE() << nimi << " is missing from " << ZELVARIN_BUILD_DIR;
        ok = false;
        continue;
      }
      luetiedostorivi(versiorivi[p], 30);
      uint8_t virhe = 0;
      EXPECT_EQ(luekyset(m, p, l, &virhe, 0, 80), 1) << nimi;
      EXPECT_EQ(virhe, 0) << nimi << " reported file errors (see the log)";
      if (virhe) ok = false;
      moduli = static_cast<int16_t>(m);
    }
    return ok;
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
};

const char* const kModuulit[] = {"K", "T1", "T2"};
const char* const kKielet[] = {"Finnish", "Swedish"};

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

}  // namespace
