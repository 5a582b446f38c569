// SPDX-License-Identifier: MIT
// Module load and unload: the order of the files, missing files and the
// mask, Esc while reading and at the end, the loading screen's columns, and
// the end of the program for a file that is not official.
#include <fstream>

#include "bank_fixture.h"

namespace {

using bank_test::BankTest;
using bank_test::utf8;

class ModuleLoadTest : public BankTest {
 protected:
  void SetUp() override {
    BankTest::SetUp();
    for (int m = 0; m < kModuleja; ++m)
      for (int p = 0; p < kOsia; ++p)
        for (int l = 0; l < 2; ++l) saatavilla[m][p][l] = p < osia[m] ? 1 : 0;
  }
  // One entry per file whose text is the file's name.
  void name_files(int16_t m, int16_t l, int skip = -1) {
    for (int p = 0; p < osia[m]; ++p) {
      if (p == skip) continue;
      std::string name = tiedostonimet[m][p][l];
      std::string body = osavaittamia[m] ? "01001 % " + name + "\n01001A+ a\n01001B+ b\n01001C+ c\n01001D+ d\n"
                                          : "01001 + " + name + "\n";
      data_file(name, name + "\"v1\n" + body);
    }
  }
  bool shows(const std::string& text) { return screen().find(text) != std::string::npos; }
};

TEST_F(ModuleLoadTest, PartsAreReadInOrderInTheLanguage) {
  for (int16_t l : {0, 1}) {
    SCOPED_TRACE(l);
    name_files(0, l);
    ASSERT_EQ(lataamoduli(0, l, 0), 7);
    EXPECT_EQ(moduli, 0);
    EXPECT_EQ(ladattukieli, l);
    ASSERT_EQ(nkyseptr, 3);
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(kyseptr[p]->osa, p);
      EXPECT_EQ(utf8(kyseptr[p]->teksti), tiedostonimet[0][p][l]);
      EXPECT_STREQ(versiorivi[p], tiedostonimet[0][p][l]);
      EXPECT_STREQ(versio[p], "v1");
      EXPECT_EQ(ladattu[p], 1);
    }
  }
}

TEST_F(ModuleLoadTest, AMissingFileIsReportedEveryTimeAndLeftOutOfTheMask) {
  name_files(0, 0, 1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ruutu.clrscr();
    keys(round == 0 ? "{Space}" : "{F1}");  // a function key is taken whole
    EXPECT_EQ(lataamoduli(0, 0, 0), 5);
    EXPECT_EQ(backend().keys_left(), 0u);
    EXPECT_TRUE(shows("Tiedosto 'RAMAA' on kateissa"));
    EXPECT_EQ(saatavilla[0][1][0], 0);
    EXPECT_EQ(moduli, 0);
    EXPECT_EQ(nkyseptr, 2);
  }
  // The message follows the interface language, the file the load's.
  kieli = 1;
  keys("{Space}");
  EXPECT_EQ(lataamoduli(0, 0, 0), 5);
  EXPECT_TRUE(shows("Filen 'RAMAA' finns ej"));
}

TEST_F(ModuleLoadTest, AllFilesMissingUnloadsOnceThenChangesNothing) {
  name_files(1, 0);
  ASSERT_EQ(lataamoduli(1, 0, 0), 1);
  keys("{Space} {Space} {Space}");
  EXPECT_EQ(lataamoduli(0, 0, 0), 0);
  EXPECT_EQ(backend().keys_left(), 0u);
  EXPECT_EQ(moduli, -1);
  EXPECT_EQ(nkyseptr, 0);
  for (const char* name : {"RASOS", "RAMAA", "RALII"})
    EXPECT_TRUE(shows(std::string("Tiedosto '") + name + "' on kateissa")) << name;

  ASSERT_EQ(lataamoduli(1, 0, 0), 1);
  std::string before = screen();
  EXPECT_EQ(lataamoduli(0, 0, 1), 0) << "no key is asked for";
  EXPECT_EQ(moduli, 1);
  EXPECT_EQ(nkyseptr, 1);
  EXPECT_EQ(screen(), before);
}

TEST_F(ModuleLoadTest, EscWhileReadingAbandonsOnlyThatPart) {
  name_files(0, 0);
  // Esc on the first line leaves the second one read ahead.
  data_file("RASOS", "RASOS\"v1\n01001 + eka\n01002 + toka\n");
  keys("{ahead} {Esc}");
  EXPECT_EQ(lataamoduli(0, 0, 0), 6);
  EXPECT_EQ(moduli, 0);
  EXPECT_TRUE(shows("Väittämien luku keskeytetty!"));
  // The abandoned part leaves nothing in the bank.
  ASSERT_EQ(nkyseptr, 2);
  EXPECT_EQ(kyseptr[0]->osa, 1);
  EXPECT_EQ(utf8(kyseptr[0]->teksti), "RAMAA");
  EXPECT_EQ(nryhmat[0], 0);
  EXPECT_EQ(versiorivi[0][0], 0);
}

TEST_F(ModuleLoadTest, EndOfTheLoadingScreenWaitsForEnterOrEsc) {
  name_files(2, 0);
  // Other keys are ignored; Down enters line reading, which Down leaves.
  keys("x {Down} {Down} {Enter}");
  int b = beeps();
  EXPECT_EQ(lataamoduli(2, 0, 1), 1);
  EXPECT_EQ(backend().keys_left(), 0u);
  const int quiet = beeps() - b;
  // A key the program has no use for beeps, and nothing else.
  keys("x {Unknown} {Down} {Down} {Enter}");
  b = beeps();
  EXPECT_EQ(lataamoduli(2, 0, 1), 1);
  EXPECT_EQ(backend().keys_left(), 0u);
  EXPECT_EQ(beeps() - b, quiet + 1);
  keys("{Esc}");
  EXPECT_EQ(lataamoduli(2, 0, 1), -27);
  EXPECT_EQ(moduli, 2) << "the module stays loaded after Esc";
}

TEST_F(ModuleLoadTest, PublicationSentenceEnding) {
  struct Case {
    int16_t m, l;
    const char* row4;
  } cases[] = {
      {0, 0, "     Väittämät ja oikeina kelpuutettavat vastaukset perustuvat julkaisuihin"},
      {1, 0, "      Väittämät ja oikeina kelpuutettavat vastaukset perustuvat julkaisuun"},
      {0, 1, " Påståenden och svar, som godkänns som riktiga, är baserade på publikationerna"},
      {2, 1, "  Påståenden och svar, som godkänns som riktiga, är baserade på publikationen"},
  };
  for (const auto& c : cases) {
    kieli = c.l;
    johdanto(osia[c.m], 1);
    EXPECT_EQ(row(4), c.row4);
    EXPECT_EQ(attr(10, 4), 11);
  }
}

TEST_F(ModuleLoadTest, VersionTextIsCutAtTwenty) {
  data_file("T1.TXT", "IDENT\"abcdefghijklmnopqrstuvwxyz0123\n01001 % x\n01001A+ a\n01001B+ b\n01001C+ c\n01001D+ d\n");
  data_file("T2.TXT", "NO QUOTE HERE\n01001 % x\n01001A+ a\n01001B+ b\n01001C+ c\n01001D+ d\n");
  ASSERT_EQ(lataamoduli(1, 0, 0), 1);
  EXPECT_STREQ(versiorivi[0], "IDENT");
  EXPECT_STREQ(versio[0], "abcdefghijklmnopqrst");
  ASSERT_EQ(lataamoduli(2, 0, 0), 1);
  EXPECT_STREQ(versiorivi[0], "NO QUOTE HERE");
  EXPECT_STREQ(versio[0], "");
}

TEST_F(ModuleLoadTest, OneChangedByteEndsTheProgramWithStatus3) {
  name_files(1, 0);
  std::string path = program_dir_ + "/T1.TXT";
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  bytes[bytes.find('a')] = 'e';
  raw_file("T1.TXT", bytes);
  try {
    lataamoduli(1, 0, 0);
    FAIL() << "the program went on";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 3);
  }
  EXPECT_TRUE(shows("Tiedosto 'T1.TXT' ei ole virallinen."));
  EXPECT_TRUE(shows("Hanki uusi Morveliasta!"));
}

// The report of a changed file is written over the loading screen's column
// headers: the last screen left on standard error has it on clean rows, and
// nothing after it.
TEST_F(ModuleLoadTest, TheLastScreenOfAFatalEndHoldsTheReportOnCleanRows) {
  data_file("RASOS", "ENSIMMÄINEN\"1\n01001 * HÄTÄLIIKENNE\n01001 + a\n01002 + b\n");
  data_file("RAMAA", "TOINEN\"1\n01001 * RADIO-OHJESÄÄNTÖ\n01001 + c\n");
  data_file("RALII", "KOLMAS\"1\n01001 + d\n");
  std::string bytes;
  {
    std::ifstream in(program_dir_ + "/RAMAA", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  bytes[bytes.find('c')] = 'e';
  raw_file("RAMAA", bytes);
  std::string last;
  try {
    lataamoduli(0, 0, 1);
    FAIL() << "the program went on";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 3);
    last = e.last_screen;
  }
  const std::string report = "Tiedosto 'RAMAA' ei ole virallinen.\nHanki uusi Morveliasta!\n";
  ASSERT_GE(last.size(), report.size()) << last;
  EXPECT_EQ(last.substr(last.size() - report.size()), report) << last;
  EXPECT_TRUE(shows("Hanki uusi Morveliasta!\n")) << "the screen itself shows the same\n" << screen();
}

}  // namespace

namespace {

class LoadingScreenTest : public ModuleLoadTest {};

TEST_F(LoadingScreenTest, ModuleKHasThreeColumns) {
  data_file("RASOS", "ENSIMMÄINEN\"1\n01001 * HÄTÄ\n01001 + a\n01002 + b\n02001 * TURVA\n02001 - c\n");
  data_file("RAMAA", "TOINEN\"2\n07001 + ilman otsikkoa\n08001 * HYVIN PITKÄ RYHMÄN OTSIKKO JOKA KATKEAA\n08001 + x\n");
  data_file("RALII", "KOLMAS\n01001 * LIIKENNE\n01001 + a\n01002 + b\n01003 + c\n");
  keys("{Enter}");
  ASSERT_EQ(lataamoduli(0, 0, 1), 7);
  const char* expected[] = {
      "        ENSIMMÄINEN                  TOINEN                     KOLMAS",
      "",
      "Väiteryhmä       Väitteitä Väiteryhmä       Väitteitä Väiteryhmä      Väitteitä",
      "",
      "HÄTÄ                     2   7                      1 LIIKENNE                 3",
      "TURVA                    1 HYVIN PITKÄ RYHMÄN OTS   1 --------------------------",
      "-------------------------- -------------------------- Yhteensä                 3",
      "Yhteensä                 3 Yhteensä                 2",
      "",
  };
  for (int i = 0; i < 9; ++i) EXPECT_EQ(row(5 + i), expected[i]) << "row " << 5 + i;
  EXPECT_EQ(attr(9, 5), 11) << "column titles in light cyan";
  EXPECT_EQ(attr(1, 7), 7);
  EXPECT_EQ(row(25), "                                 Esc  Keskeytä");
}

TEST_F(LoadingScreenTest, ModuleT1HasOneWideColumn) {
  kieli = 1;
  data_file("T1S.TXT", "SVENSKA\"1\n01001 * GRUPP\n01001 % x\n01001A+ a\n01001B+ b\n01001C+ c\n01001D+ d\n01001E+ e\n"
                       "02001 % y\n02001A+ a\n02001B+ b\n02001C+ c\n02001D+ d\n");
  keys("{Enter}");
  ASSERT_EQ(lataamoduli(1, 1, 1), 1);
  const std::string blanks10(10, ' ');
  const std::string expected[] = {
      "                                     SVENSKA",
      "",
      blanks10 + "Påståendegrupp" + std::string(43, ' ') + "Påståenden",
      "",
      blanks10 + "GRUPP" + std::string(61, ' ') + "5",
      blanks10 + "  2" + std::string(63, ' ') + "4",
      blanks10 + std::string(67, '-'),
      blanks10 + "Sammanlagt" + std::string(56, ' ') + "9",
      "",
  };
  for (int i = 0; i < 9; ++i) EXPECT_EQ(row(5 + i), expected[i]) << "row " << 5 + i;
}

// A title that wraps to two lines stands on its one row here, cut as usual.
TEST_F(LoadingScreenTest, ATwoLineTitleStandsOnOneRow) {
  const std::string title =
      "RYHMÄ, JONKA OTSIKKO ON NIIN PITKÄ ETTÄ SE JATKUU RIVIN YLI TOISELLE RIVILLE ASTI";
  data_file("T1.TXT", "T1\"1\n01001 * " + title + "\n01001 % x\n01001A+ a\n");
  keys("{Enter}");
  ASSERT_EQ(lataamoduli(1, 0, 1), 1);
  ASSERT_NE(std::string(ryhmat[0][0].otsikko).find("\r\n"), std::string::npos) << "the title did not wrap";
  EXPECT_EQ(row(9), platform::cp437_to_utf8(platform::utf8_to_cp437(title).substr(0, 70)) + "      1");
  EXPECT_EQ(row(10), std::string(10, ' ') + std::string(67, '-'));
}

TEST_F(LoadingScreenTest, ALongColumnDeletesAScreenRowToKeepItsTotals) {
  std::string body = "PITKÄ\n";
  for (int g = 1; g <= 14; ++g) body += (g < 10 ? "0" : "") + std::to_string(g) + "001 + x\n";
  data_file("RASOS", body);
  data_file("RAMAA", "B\n01001 + x\n");
  data_file("RALII", "C\n01001 + x\n");
  keys("{Enter}");
  ASSERT_EQ(lataamoduli(0, 0, 1), 7);
  // Rows 3 and below moved up by one: the intro's second line is gone.
  EXPECT_EQ(row(1), "                 Tutkinto muodostuu väittämistä, joihin vastaat");
  EXPECT_EQ(row(2), "");
  EXPECT_NE(row(3).find("julkaisuihin"), std::string::npos);
  EXPECT_EQ(row(4).substr(0, 17), "           PITKÄ");
  EXPECT_EQ(row(22).substr(0, 26), std::string(26, '-'));
  EXPECT_EQ(row(23).substr(0, 27), "Yhteensä                14");  // ä takes two bytes
}

}  // namespace
