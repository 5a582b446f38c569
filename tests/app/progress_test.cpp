// SPDX-License-Identifier: MIT
// The commands on a candidate's history: the progress report per group with
// what is known now and the exam estimate, the review's selection, the
// review file (which the program's own reader then takes as an exam), and
// the review practice that starts the program.
#include "app/progress.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include "app/startup.h"
#include "bank/modules.h"
#include "composition/exam_list.h"
#include "console/state.h"
#include "documents/reference_file.h"
#include "exercise/schedule.h"
#include "exercise/scoring.h"
#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

// The clock of these tests: 2026-12-24T12:00:00 (TZ is UTC).
constexpr int64_t kNyt = 1798113600;

class ProgressTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    for (auto [fi, sv] : {std::pair{"RASOS", "RAPAN"}}) {
      const std::string osa1 =
          "Osa\"2026\n01001 * HÄTÄ\n01001 + a\n01002 - b\n01003 + c\n01004 - d\n"
          "02001 * TURVA\n02001 + e\n02002 + f\n";
      data_file(fi, osa1);
      data_file(sv, osa1);
    }
    for (const char* nimi : {"RAMAA", "RABES"})
      data_file(nimi, "Osa\"2026\n01001 * RADIOAMATÖÖRIEN LUPAEHDOT JA KÄYTÄNNÖT\n01001 + g\n");
    for (const char* nimi : {"RALII", "RATRA"}) data_file(nimi, "Osa\"2026\n01001 * MUU\n01001 + h\n");
    data_file("T1.TXT",
              "T\"2026\n01001 * PERUSTEET\n01001 % runko\n01001A+ a\n01001B- b\n01001C+ c\n01001D- d\n01001E+ e\n"
              "01002 % toinen\n01002A+ f\n01002B+ g\n01002C- h\n01002D- i\n");
    ::setenv("LANG", "fi_FI.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    ::unsetenv("LC_MESSAGES");
    // The commands run with no terminal: no back end at all, so a load
    // that waited for a key or showed a screen would throw.
    platform::use_backend(nullptr);
  }
  void historia(const std::string& rivit) {
    ::mkdir((dir_.path() + "/state").c_str(), 0700);
    ::mkdir((dir_.path() + "/state/zelvarin").c_str(), 0700);
    dir_.write("state/zelvarin/history", rivit);
  }
  Komentotulos aja(std::vector<std::string> args, int64_t nyt = kNyt) {
    args.insert(args.begin(), "zelvarin");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return historiakomento(static_cast<int>(argv.size()), argv.data(), nyt);
  }
};

std::string rivi(const char* aika, const char* tiedosto, const char* viite, const char* tulos,
                 const char* moduli = "K", const char* kirjain = "-") {
  return std::string(aika) + "\t" + moduli + "\tfi\t" + tiedosto + "\t2026\t" + viite + "\t" + kirjain + "\t+\t" +
         tulos + "\teach\n";
}

// Over several days up to the clock: 01001 right twice a day apart (its
// second box, three days: known); 01002 right four days ago (its first box
// ran out: due); 01003 shown this morning (due); 01004 never; TURVA known
// through the Swedish file and this morning. A line of a statement the bank
// no longer holds, a damaged line and a T1 line count for nothing here.
std::string historia_jossa(const char* tulos_01003) {
  return rivi("2026-12-21T10:00:00", "RASOS", "01001", "right") +
         rivi("2026-12-22T11:00:00", "RASOS", "01001", "right") +
         rivi("2026-12-20T10:00:00", "RASOS", "01002", "right") +
         rivi("2026-12-24T09:00:00", "RASOS", "01003", "wrong") +
         rivi("2026-12-24T09:00:01", "RASOS", "01003", tulos_01003) + "this line is damaged\n" +
         rivi("2026-12-23T18:00:00", "RAPAN", "02001", "right") +
         rivi("2026-12-24T08:00:00", "RASOS", "02002", "right") +
         rivi("2026-12-20T10:00:00", "RASOS", "09099", "right") +
         rivi("2026-12-20T10:00:00", "T1.TXT", "01001", "right", "T1");
}

TEST_F(ProgressTest, TheReportCountsWhatIsKnownNowAndEstimatesTheExamFromIt) {
  historia(historia_jossa("shown"));
  const Komentotulos r = aja({"--progress", "k"});
  EXPECT_EQ(r.tila, 0);
  EXPECT_EQ(r.virheet, "");
  EXPECT_EQ(r.tuloste,
            "Moduuli K\n"
            "Palkki: █ osaat nyt  ▒ kerrattava  ░ vastaamatta\n"
            "\n"
            "1. HÄTÄLIIKENNE JA ASEMAN TURVALLISUUS\n"
            "Ryhmä                    väitteitä vastattu osaat nyt kerrattava\n"
            "HÄTÄ                             4        3         1          2  ███▒▒▒▒▒▒▒░░░\n"
            "TURVA                            2        2         2          0  █████████████\n"
            "\n"
            "2. MÄÄRÄYKSET JA SUOSITUKSET\n"
            "Ryhmä                    väitteitä vastattu osaat nyt kerrattava\n"
            "RADIOAMATÖÖRIEN LUPAEHDO         1        0         0          0  ░░░░░░░░░░░░░\n"
            "\n"
            "3. RADIOAMATÖÖRILIIKENNE JA SEN MÄÄRÄYKSET\n"
            "Ryhmä                    väitteitä vastattu osaat nyt kerrattava\n"
            "MUU                              1        0         0          0  ░░░░░░░░░░░░░\n"
            "\n"
            // 7 * 1/4 + 3 * 2/2 = 4.75 of the 7 + 3 + 2 + 4 the exam draws
            // from these groups; 7 * 3/4 = 5.25 emergency-traffic ones wrong.
            "Arvio tentistä nyt: 5 / 16 oikein (31 %): ei vielä riitä\n"
            "(vain nyt osaamasi lasketaan oikein; hyväksymisraja 75 %)\n"
            "Hätäliikenne: arviolta 5 väärin (enintään 4 sallitaan): ei vielä riitä\n");
}

TEST_F(ProgressTest, TheEstimateAndTheEmergencyRuleAtTheirEdges) {
  struct Case {
    std::string historia;
    int64_t nyt;
    const char* arvio;
    const char* hata;
  } cases[] = {
      // No practice at all: nothing is known, every emergency statement wrong.
      {"", kNyt, "Arvio tentistä nyt: 0 / 16 oikein (0 %)", "arviolta 10 väärin (enintään 4 sallitaan): ei vielä"},
      // 01003 right, not shown: 7 * 2/4 + 3 = 6.5 rounds to 7; 3.5 wrong rounds to 4, which passes.
      {historia_jossa("right"), kNyt, "Arvio tentistä nyt: 7 / 16 oikein (43 %)",
       "arviolta 4 väärin (enintään 4 sallitaan): riittäisi"},
      // Ten days later every box has run out: what was known is due again.
      {historia_jossa("right"), kNyt + 10 * kVuorokausi, "Arvio tentistä nyt: 0 / 16 oikein (0 %)",
       "arviolta 10 väärin"},
  };
  for (const auto& c : cases) {
    historia(c.historia);
    const Komentotulos r = aja({"--progress", "K"}, c.nyt);
    EXPECT_NE(r.tuloste.find(c.arvio), std::string::npos) << r.tuloste;
    EXPECT_NE(r.tuloste.find(c.hata), std::string::npos) << r.tuloste;
  }
}

TEST_F(ProgressTest, EveryLineFitsEightyColumnsInBothLanguagesAndCharacterSets) {
  historia(historia_jossa("shown"));
  struct Case {
    const char* lang;
    bool utf8;
    const char* sana;  // a word of the language, as that character set writes it
  } cases[] = {
      {"fi_FI.UTF-8", true, "Hätäliikenne"}, {"fi_FI", false, "Hataliikenne"},
      {"sv_FI.UTF-8", true, "Nödtrafik"},    {"sv_FI.ISO-8859-1", false, "Nodtrafik"},
      {"C.UTF-8", true, "Hätäliikenne"},
  };
  for (const auto& c : cases) {
    ::setenv("LANG", c.lang, 1);
    for (const char* m : {"K", "T1", "T2"}) {
      const Komentotulos r = aja({"--progress", m});
      size_t alku = 0, loppu;
      while ((loppu = r.tuloste.find('\n', alku)) != std::string::npos) {
        const std::string rivi = r.tuloste.substr(alku, loppu - alku);
        size_t merkkeja = 0;
        for (unsigned char b : rivi) {
          merkkeja += (b & 0xC0) != 0x80;
          if (!c.utf8) {
            EXPECT_LT(b, 0x80) << c.lang << ": " << rivi;
          }
        }
        EXPECT_LE(merkkeja, 80u) << c.lang << ": " << rivi;
        alku = loppu + 1;
      }
    }
    const std::string k = aja({"--progress", "K"}).tuloste;
    EXPECT_NE(k.find(c.sana), std::string::npos) << k;
    EXPECT_EQ(k.find("█") != std::string::npos, c.utf8) << k;
  }
  ::setenv("LC_ALL", "C", 1);  // LC_ALL rules over LANG
  ::setenv("LANG", "fi_FI.UTF-8", 1);
  EXPECT_EQ(aja({"--progress", "K"}).tuloste.find("█"), std::string::npos);
}

TEST_F(ProgressTest, WrongWordsAreRefusedWithTheUsage) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--progress", "T3"},
                                        {"--progress", "--count", "3"},
                                        {"--review-file"},
                                        {"--review-file", "x", "--count", "0"},
                                        {"--review-file", "x", "K", "T1"},
                                        {"--review", "K", "SU", "SV"},
                                        {"--review", "BW", "BW"},
                                        {"--review-file", "x", "BW"},
                                        {"--review", "--count", "x"}}) {
    const Komentotulos r = aja(args);
    EXPECT_EQ(r.tila, 2) << args.back();
    EXPECT_NE(r.virheet.find("käyttö: zelvarin --progress"), std::string::npos);
  }
  EXPECT_EQ(aja({"SU"}).tila, -1) << "not a command: the program itself";
}

// Due: 01003 wrong a day ago, 01002 due half a day, 02001 due three days,
// but TURVA's share of the exam (3) is less than HÄTÄ's (7): 7 * 2 days,
// 3 * 4 days and 7 * 1.5 days weigh them. Each group's together. Known: 01001
// and 02002. Never seen: 01004 of HÄTÄ (5.25 of the exam not known), then
// part 3 (4), then part 2 (2).
const std::string kErapaivat = rivi("2026-12-23T00:00:00", "RASOS", "01002", "right") +
                               rivi("2026-12-23T12:00:00", "RASOS", "01003", "wrong") +
                               rivi("2026-12-20T12:00:00", "RASOS", "02001", "right") +
                               rivi("2026-12-24T11:00:00", "RASOS", "01001", "right") +
                               rivi("2026-12-24T11:00:00", "RASOS", "02002", "right");

TEST_F(ProgressTest, TheReviewTakesTheMostOverdueByExamShareThenTheWeakestGroups) {
  historia(kErapaivat);
  platform::install_headless();
  for (auto& p : saatavilla[0]) p[0] = 1;
  ASSERT_EQ(lataamoduli(0, 0, 0), 7);
  struct Case {
    int maara;
    const char* odotettu;  // part, reference
  } cases[] = {
      {-1, "1:01003 1:01002 1:02001 1:01004 3:01001 2:01001"},
      {4, "1:01003 1:01002 1:02001 1:01004"},
      {2, "1:01003 1:02001"},  // 02001 three days overdue outweighs 01002 half a day
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kertauslista(c.maara, kNyt), c.maara < 0 ? 6 : c.maara);
    std::string lista;
    for (int i = 0; i < ntenttilista; ++i) {
      const Kyse* k = kyse_of(tenttilista[i]);
      char s[32];
      std::snprintf(s, sizeof s, "%s%d:%02d%03d", i ? " " : "", k->osa + 1, ryhmat[k->osa][k->ryhma].numero, k->numero);
      lista += s;
    }
    EXPECT_EQ(lista, c.odotettu) << c.maara;
  }
}

TEST_F(ProgressTest, InTSubStatementsAreCountedAndReviewedUnderTheirStems) {
  // 01001A due three days, 01001C half a day, 01002C an hour; 01001B known.
  historia(rivi("2026-12-20T12:00:00", "T1.TXT", "01001", "right", "T1", "A") +
           rivi("2026-12-24T11:00:00", "T1.TXT", "01002", "wrong", "T1", "C") +
           rivi("2026-12-23T00:00:00", "T1.TXT", "01001", "right", "T1", "C") +
           rivi("2026-12-24T11:00:00", "T1.TXT", "01001", "right", "T1", "B"));
  const Komentotulos r = aja({"--progress", "T1"});
  EXPECT_NE(r.tuloste.find("\nPERUSTEET                        9        4         1          3  █▒▒▒▒▒░░░░░░░\n"),
            std::string::npos)
      << r.tuloste;
  // Two statements of this group in an exam: 8 sub-statements, 8/9 of one known.
  EXPECT_NE(r.tuloste.find("Arvio tentistä nyt: 1 / 8 oikein (12 %): ei vielä riitä\n"), std::string::npos) << r.tuloste;
  EXPECT_EQ(r.tuloste.find("Hätäliikenne"), std::string::npos) << "the emergency rule is K's";

  platform::install_headless();
  for (auto& p : saatavilla[1]) p[0] = 1;
  ASSERT_EQ(lataamoduli(1, 0, 0), 1);
  EXPECT_EQ(kertauslista(4, kNyt), 4);
  std::string lista;
  for (int i = 0; i < ntenttilista; ++i) {
    const Tenttirivi& e = tenttilista[i];
    lista += std::string(i ? " " : "") + std::to_string(kyse_of(e)->numero) +
             (on_alavaite(e) ? std::string(1, static_cast<char>(e.kirjain)) : std::string());
  }
  // The due ones under their stems, most overdue first; then the first new one.
  EXPECT_EQ(lista, "1 1A 1C 2 2C 1 1D");
}

// The review file is taken later at the exam's name prompt: a name that
// prompt would refuse is refused here, with its rule, before anything is
// written.
TEST_F(ProgressTest, AReviewFileNameFollowsTheNamePromptsRules) {
  historia(historia_jossa("shown"));
  const std::string pisin = std::string(61, 'k') + ".txt";
  struct Case {
    std::string nimi;
    int tila;
  };
  const Case cases[] = {
      {"kertaus.text", 2}, {"a.b.c", 2}, {"kertaus.exe", 2}, {"prn", 2},  {"Con", 2},
      {"k?.txt", 2},       {"k*", 2},    {pisin + "x", 2},   {"€.txt", 2}, {"a\tb", 2},
      {pisin, 0},          {"KERTAUS", 0}, {"alikansio.d/k.txt", 0},
  };
  ASSERT_EQ(::mkdir(dir_.file("alikansio.d").c_str(), 0700), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nimi);
    const Komentotulos r = aja({"--review-file", c.nimi, "K"});
    EXPECT_EQ(r.tila, c.tila) << r.virheet;
    EXPECT_EQ(dir_.exists(c.nimi), c.tila == 0);
    EXPECT_EQ(r.virheet.find("enintään 65 merkkiä") != std::string::npos, c.tila == 2) << r.virheet;
  }
  ::setenv("LANG", "sv_FI.UTF-8", 1);
  const Komentotulos r = aja({"--review-file", "a.b.c"});
  EXPECT_EQ(r.tila, 2);
  EXPECT_NE(r.virheet.find("högst 65 tecken"), std::string::npos) << r.virheet;
}

TEST_F(ProgressTest, TheReviewFileHoldsTheSameSelectionInTheBanksOrder) {
  Komentotulos r = aja({"--review-file", "kertaus.txt", "K"});
  EXPECT_EQ(r.tila, 1);
  EXPECT_NE(r.virheet.find("Moduulista K ei ole vielä historiaa"), std::string::npos);
  EXPECT_FALSE(dir_.exists("kertaus.txt"));

  historia(kErapaivat);
  // Five of them: part 2's new statement is left out, part 3's is in.
  r = aja({"--review-file", "kertaus.txt", "--count", "5"});
  EXPECT_EQ(r.tila, 0) << r.virheet;
  EXPECT_EQ(r.tuloste,
            "Tiedostossa kertaus.txt on nyt 5 väitettä kerrattavaksi (3 erääntynyttä, 2 uutta).\n"
            "Ota se tenttinä: päävalikosta T, sitten L ja tiedoston nimi.\n");
  std::string teksti = dir_.read("kertaus.txt");
  EXPECT_EQ(teksti.substr(0, teksti.find("\r\n")), "Kertaus 24.12.2026");
  EXPECT_EQ(teksti.substr(teksti.find("\r\n")),
            "\r\nRASOS Osa\r\n01002\r\n01003\r\n01004\r\n02001\r\nRALII Osa\r\n01001\r\n\r\x0c");
  EXPECT_EQ(aja({"--review-file", "kertaus.txt"}).tila, 1) << "an existing file is kept";

  platform::install_headless("kertaus.txt {Enter} E {Enter}");
  reset_program_state();
  hakupaikka[0] = program_dir_;
  hakupaikka[1] = dir_.path();
  kieli = 0;
  for (auto& p : saatavilla[0]) p[0] = 1;
  ASSERT_EQ(lataamoduli(0, 0, 0), 7);
  int16_t virallinen = 1;
  ASSERT_EQ(viitteenluku(virallinen), 0) << screen();
  EXPECT_EQ(virallinen, 0);
  ASSERT_EQ(ntenttilista, 5);
  for (int i = 0; i < ntenttilista; ++i) tenttilista[i].merkki = static_cast<uint8_t>(vaite_of(tenttilista[i])->vastaus);
  Oikeat oikeat{};
  laskeoikeat(oikeat);
  EXPECT_EQ(oikeat[0][0], 3);
  EXPECT_EQ(oikeat[0][1], 1);
  EXPECT_EQ(oikeat[2][0], 1);
}

TEST_F(ProgressTest, NothingToReviewAndBanksThatCannotBeRead) {
  // Everything known now: neither the file nor the practice has anything.
  historia(rivi("2026-12-24T11:00:00", "RASOS", "01001", "right"));
  for (const char* nimi : {"RAMAA", "RALII"}) std::remove((program_dir_ + "/" + nimi).c_str());
  data_file("RASOS", "Osa\"2026\n01001 * HÄTÄ\n01001 + a\n");
  Komentotulos r = aja({"--review", "K"});
  EXPECT_EQ(r.tila, 1);
  EXPECT_NE(r.virheet.find("Moduulin K tiedostoja ei voi lukea."), std::string::npos) << r.virheet;
  EXPECT_NE(r.virheet.find("Tiedosto 'RAMAA' on kateissa"), std::string::npos) << r.virheet;
  // A bank file that is not official would end the program on its screen:
  // here it is one more report, and the command goes on to its status.
  dir_.write("prog/RAMAA", "Osa\"2026\n01001 * MUU\n01001 + g\n");
  r = aja({"--progress", "K"});
  EXPECT_EQ(r.tila, 1);
  EXPECT_NE(r.virheet.find("Tiedosto 'RAMAA' ei ole virallinen."), std::string::npos) << r.virheet;
  EXPECT_EQ(r.tuloste, "");
  // An overlong line is cut, as the loading screen cuts it: said, and the
  // report still comes.
  data_file("RALII", "Osa\"2026\n01001 * MUU\n01001 + h\n");
  data_file("RAMAA", "Osa\"2026\n01001 * MUU\n01001 + " + std::string(400, 'g') + "\n");
  r = aja({"--progress", "K"});
  EXPECT_EQ(r.tila, 0) << r.virheet;
  EXPECT_NE(r.virheet.find("zelvarin: 'RAMAA': Ylipitkä tekstirivi!"), std::string::npos) << r.virheet;
  EXPECT_NE(r.tuloste.find("Arvio tentistä nyt"), std::string::npos) << r.tuloste;
  for (const char* nimi : {"RAMAA", "RALII"}) data_file(nimi, "Osa\"2026\n");
  historia(rivi("2026-12-24T11:00:00", "RASOS", "01001", "right") +
           rivi("2026-12-24T11:00:00", "RAMAA", "01001", "right"));
  r = aja({"--review", "K"});
  EXPECT_EQ(r.tila, 1) << r.virheet;
  EXPECT_NE(r.virheet.find("Moduulissa K ei ole kerrattavaa"), std::string::npos) << r.virheet;
  // A day later it is due, and the practice may start, in Swedish when asked.
  Kertauspyynto pyynto;
  std::vector<std::string> args = {"zelvarin", "--review", "SV", "bw", "--count", "3"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  r = historiakomento(static_cast<int>(argv.size()), argv.data(), kNyt + kVuorokausi, &pyynto);
  EXPECT_EQ(r.tila, -1) << r.virheet;
  EXPECT_EQ(pyynto.moduuli, 0);
  EXPECT_EQ(pyynto.kieli, 1);
  EXPECT_EQ(pyynto.maara, 3);
  EXPECT_TRUE(pyynto.mustavalko);
}

TEST_F(ProgressTest, TheReviewStartsInThePracticeOfTheDueStatementAndItsAnswersMoveTheBoxes) {
  // The headless clock: 2025-12-22T10:40:00. 01002 was right three days
  // ago (due two days), 02001 wrong an hour ago.
  historia(rivi("2025-12-19T10:00:00", "RASOS", "01002", "right") +
           rivi("2025-12-22T09:40:00", "RASOS", "02001", "wrong"));
  platform::install_headless();
  // The due statement of HÄTÄ first, answered right (a '-' on any other
  // would show its answer screen and the rest would not fit); Enter to
  // TURVA's page, its statement answered wrong, then right after its answer
  // screen (shown); F10, the results, the main menu, X.
  keys("- {Enter} - {Enter} + {F10} {Enter} X");
  reset_program_state();
  Kertauspyynto pyynto{0, 0, 2};
  std::vector<std::string> args = {"zelvarin", "SU"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  int tila = -1;
  try {
    zelvarin_main(2, argv.data(), &pyynto);
  } catch (const platform::ProgramExit& e) {
    tila = e.status;
  }
  EXPECT_EQ(tila, 0) << screen();
  const std::string h = dir_.read("state/zelvarin/history");
  EXPECT_NE(h.find("2025-12-22T10:40:00\tK\tfi\tRASOS\t2026\t01002\t-\t-\tright\teach\n"), std::string::npos) << h;
  EXPECT_NE(h.find("2025-12-22T10:40:00\tK\tfi\tRASOS\t2026\t02001\t-\t+\tshown\teach\n"), std::string::npos) << h;
}

}  // namespace
