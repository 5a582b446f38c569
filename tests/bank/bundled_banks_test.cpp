// The bundled statement banks, as the build seals them, load without file
// errors, meet the per-group minimum counts the exam drawing needs, and the
// Finnish and Swedish files of each part agree entry by entry.
#include <string>
#include <vector>

#include "bank/datafile.h"
#include "bank/modules.h"
#include "bank/reader.h"
#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

struct Solmu {
  int kirjain;
  char vastaus;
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
      EXPECT_EQ(luekyset(m, p, l, &virhe, 0, 1, 80), 1) << nimi;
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
          if (v->kirjain) e.solmut.push_back({v->kirjain, v->vastaus});
      } else {
        e.solmut.push_back({0, k->vastaus});
      }
      out.push_back(e);
    }
    return out;
  }
};

struct Vahimmat {
  int m;
  int p;
  std::vector<int> ryhmissa;  // minimum entries per group, in file order
};

const Vahimmat kVahimmat[] = {
    {0, 0, {14, 6}},
    {0, 1, {4, 6, 4, 6, 16, 4, 12, 4, 4}},
    {0, 2, {8, 2, 4, 6, 4, 8, 4, 2, 2}},
    {1, 0, {4, 4, 2, 2, 2, 2, 2, 4, 4, 4}},
    {2, 0, {2, 2, 4, 6, 6, 4, 2, 4}},
};

TEST_F(BundledBanks, EveryBankLoadsAndMeetsTheGroupMinimums) {
  const char* kielet[] = {"Finnish", "Swedish"};
  for (int m = 0; m < kModuleja; ++m) {
    for (int l = 0; l < 2; ++l) {
      const char* moduulit[] = {"K", "T1", "T2"};
      SCOPED_TRACE(std::string("module ") + moduulit[m] + ", " + kielet[l]);
      lataa(m, l);
      for (const auto& v : kVahimmat) {
        if (v.m != m) continue;
        const char* nimi = tiedostonimet[m][v.p][l];
        EXPECT_GE(nryhmat[v.p], static_cast<int>(v.ryhmissa.size())) << nimi << ": too few groups";
        for (size_t g = 0; g < v.ryhmissa.size() && static_cast<int>(g) < nryhmat[v.p]; ++g)
          EXPECT_GE(ryhmakyset[v.p][g], v.ryhmissa[g])
              << nimi << ": group " << ryhmat[v.p][g].numero << " (index " << g << ")";
      }
      if (osavaittamia[m]) {
        for (int i = 0; i < nkyseptr; ++i) {
          Kyse* k = kyseptr[i];
          EXPECT_GE(k->kirjain, 4) << tiedostonimet[m][0][l] << ": stem " << ryhmat[0][k->ryhma].numero
                                   << "/" << k->numero << " has fewer than 4 sub-statements";
        }
      }
    }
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
