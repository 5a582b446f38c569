// SPDX-License-Identifier: MIT
// A module reload with the exam list in force: every entry is found again by
// its reference, and a bank that lacks one is refused with the report of a
// reference file, the bank of before coming back.
#include <cstring>
#include <vector>

#include "bank/lines.h"
#include "bank/modules.h"
#include "bank/reference.h"
#include "composition/exam_list.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

// Stems 01001, 01002 and 02001 with sub-statements A-D, less what is left
// out, and 01002 with an E as well when viisi.
std::string t1(const char* tunniste, const std::string& ilman = "", bool viisi = false) {
  std::string s = std::string(tunniste) + "\"1\n";
  for (const char* runko : {"01001", "01002", "02001"}) {
    if (ilman == runko) continue;
    if (runko[1] == '1' && runko[4] == '1') s += "01001 * YKSI\n";
    if (runko[1] == '2') s += "02001 * KAKSI\n";
    s += std::string(runko) + " % Runko " + runko + "\n";
    for (char k : {'A', 'B', 'C', 'D'}) {
      const std::string ala = std::string(runko) + k;
      if (ilman == ala) continue;
      s += ala + (k == 'B' ? "- " : "+ ") + "Ala " + ala + "\n";
    }
    if (viisi && runko[4] == '2') s += "01002E- Ala 01002E\n";
  }
  return s;
}

class Reload : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    std::memset(saatavilla, 1, sizeof saatavilla);
  }
  // Module T1 in Finnish with the stem 01002, its sub-statement viimeinen,
  // the stem 02001 and its A listed.
  void load(const std::string& fi, const std::string& sv, uint8_t viimeinen = 'D') {
    data_file("T1.TXT", fi);
    data_file("T1S.TXT", sv);
    ASSERT_GT(lataamoduli(1, 0, 0), 0);
    ntenttilista = 0;
    for (Viite v : {Viite{0, 1, 2, 0}, Viite{0, 1, 2, viimeinen}, Viite{0, 2, 1, 0}, Viite{0, 2, 1, 'A'}}) {
      const int16_t kyse = etsiviite(v);
      ASSERT_GE(kyse, 0) << v.teksti();
      tenttilista[ntenttilista++] = Tenttirivi{kyse, static_cast<uint8_t>(v.kirjain ? v.kirjain : ' '), '?', 0, 1};
    }
    before_ = references();
  }
  static std::vector<std::string> references() {
    std::vector<std::string> out;
    for (int16_t i = 0; i < ntenttilista; ++i) {
      EXPECT_LT(tenttilista[i].kyse, nkyseptr);
      if (tenttilista[i].kyse >= nkyseptr) return out;
      EXPECT_NE(vaite_of(tenttilista[i]), nullptr);
      out.push_back(viite_of(tenttilista[i]).teksti());
    }
    return out;
  }
  std::vector<std::string> before_;
};

TEST_F(Reload, TheOtherLanguageFindsEveryEntryAgainWhereverItStands) {
  // The Swedish bank lacks 01001: every entry after it has another index.
  load(t1("FI-1"), t1("SV-1", "01001"));
  const int16_t vanha = tenttilista[0].kyse;
  EXPECT_GT(lataaluettelolle(1, 1, 62, 1), 0);
  EXPECT_EQ(ladattukieli, 1);
  EXPECT_EQ(rivi.maxlen, 62);
  EXPECT_EQ(paperiasu, 1);
  EXPECT_NE(tenttilista[0].kyse, vanha);
  EXPECT_EQ(references(), before_);
  EXPECT_EQ(tenttilista[0].kirjain, ' ') << "a stem stays a stem";
  EXPECT_EQ(tenttilista[0].merkki, '?') << "the marks stay";
}

TEST_F(Reload, ABankLackingAnEntryIsRefusedAndTheBankOfBeforeComesBack) {
  struct Case {
    const char* ilman;  // what the Swedish bank lacks
    const char* raportti;
  } cases[] = {
      {"01002", "Väittämää SV-1 01002 ei löydy tietopankista T1S.TXT"},
      {"", "Väittämää SV-1 01002E ei löydy tietopankista T1S.TXT"},  // a letter of the Finnish bank only
      {"02001", "Väittämää SV-1 02001 ei löydy tietopankista T1S.TXT"},
  };
  for (const Case& c : cases) {
    const bool e = c.ilman[0] == 0;
    load(t1("FI-1", "", e), t1("SV-1", c.ilman), e ? 'E' : 'D');
    rivi.maxlen = 67;
    paperiasu = 0;
    ruutu.clrscr();
    keys("{Enter}");
    int16_t tulos = 0;
    EXPECT_TRUE(until_script_ends([&] { tulos = lataaluettelolle(1, 1, 62, 1); })) << "one Enter";
    EXPECT_EQ(tulos, -1);
    EXPECT_EQ(row(1), c.raportti);
    EXPECT_EQ(attr(1, 1), 13) << "light magenta";
    EXPECT_EQ(ladattukieli, 0);
    EXPECT_EQ(versiorivi[0], std::string("FI-1"));
    EXPECT_EQ(rivi.maxlen, 67);
    EXPECT_EQ(paperiasu, 0);
    EXPECT_EQ(references(), before_);
  }
}

TEST_F(Reload, WhenTheBankOfBeforeLacksItTooTheListIsEmptied) {
  load(t1("FI-1"), t1("SV-1", "02001"));
  data_file("T1.TXT", t1("FI-2", "02001"));  // changed on the disk since
  keys("{Enter}");
  EXPECT_TRUE(until_script_ends([&] { EXPECT_EQ(lataaluettelolle(1, 1, 62, 1), -1); }));
  EXPECT_EQ(ntenttilista, 0);
  EXPECT_EQ(ladattukieli, 0);
  EXPECT_EQ(versiorivi[0], std::string("FI-2"));
}

TEST_F(Reload, NothingToLoadChangesNeitherTheBankNorTheList) {
  load(t1("FI-1"), t1("SV-1"));
  saatavilla[1][0][1] = 0;
  const int16_t ennen = nkyseptr;
  EXPECT_EQ(lataaluettelolle(1, 1, 62, 1), 0);
  EXPECT_EQ(ladattukieli, 0);
  EXPECT_EQ(nkyseptr, ennen);
  EXPECT_EQ(references(), before_);
}

}  // namespace
