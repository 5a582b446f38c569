// SPDX-License-Identifier: MIT
// The commands on a candidate's history: the progress report per group with
// the exam estimate, and the review file, which the program's own reader
// then takes as an exam.
#include "app/progress.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "bank/modules.h"
#include "composition/exam_list.h"
#include "documents/reference_file.h"
#include "exercise/scoring.h"
#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

class ProgressTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    for (auto [fi, sv] : {std::pair{"RASOS", "RAPAN"}}) {
      const std::string osa1 =
          "Osa\"2026\n01001 * HÄTÄ\n01001 + a\n01002 - b\n01003 + c\n01004 - d\n"
          "02001 * TURVA\n02001 + e\n02002 + f\n";
      data_file(fi, osa1);
      data_file(sv, osa1);
    }
    for (const char* nimi : {"RAMAA", "RABES", "RALII", "RATRA"})
      data_file(nimi, "Osa\"2026\n01001 * MUU\n01001 + g\n");
    ::setenv("LANG", "fi_FI.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
  }
  void historia(const std::string& rivit) {
    ::mkdir((dir_.path() + "/state").c_str(), 0700);
    ::mkdir((dir_.path() + "/state/zelvarin").c_str(), 0700);
    dir_.write("state/zelvarin/history", rivit);
  }
  // Runs the command; its standard output and error.
  int aja(std::vector<std::string> args, std::string& out, std::string& err) {
    args.insert(args.begin(), "zelvarin");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    char *o = nullptr, *e = nullptr;
    size_t on = 0, en = 0;
    FILE* fo = open_memstream(&o, &on);
    FILE* fe = open_memstream(&e, &en);
    int tila = historiakomento(static_cast<int>(argv.size()), argv.data(), fo, fe);
    std::fclose(fo);
    std::fclose(fe);
    out.assign(o, on);
    err.assign(e, en);
    std::free(o);
    std::free(e);
    return tila;
  }
};

std::string rivi(const char* tiedosto, const char* viite, const char* tulos, const char* moduli = "K") {
  return std::string("2026-12-20T10:00:00\t") + moduli + "\tfi\t" + tiedosto + "\t2026\t" + viite + "\t-\t+\t" +
         tulos + "\teach\n";
}

const std::string kHistoria = rivi("RASOS", "01001", "wrong") + rivi("RASOS", "01001", "right") +
                              rivi("RASOS", "01002", "wrong") + rivi("RASOS", "01003", "right") +
                              "this line is damaged\n" +
                              rivi("RAPAN", "02001", "right") +   // the Swedish file of the same part
                              rivi("RASOS", "09099", "wrong") +   // no longer in the bank
                              rivi("T1.TXT", "01001", "wrong", "T1");

TEST_F(ProgressTest, TheReportCountsEachGroupAndEstimatesAnExam) {
  historia(kHistoria);
  std::string out, err;
  EXPECT_EQ(aja({"--progress", "k"}, out, err), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out,
            "Moduuli K\n"
            "\n"
            "1. HÄTÄLIIKENNE JA ASEMAN TURVALLISUUS\n"
            "Ryhmä                    väitteitä    vastattu  oikein viimeksi\n"
            "HÄTÄ                             4           3                2  ##########..........\n"
            "TURVA                            2           1                1  ##########..........\n"
            "\n"
            "2. MÄÄRÄYKSET JA SUOSITUKSET\n"
            "Ryhmä                    väitteitä    vastattu  oikein viimeksi\n"
            "MUU                              1           0                0  ....................\n"
            "\n"
            "3. RADIOAMATÖÖRILIIKENNE JA SEN MÄÄRÄYKSET\n"
            "Ryhmä                    väitteitä    vastattu  oikein viimeksi\n"
            "MUU                              1           0                0  ....................\n"
            "\n"
            // 7 * 2/4 + 3 * 1/2 of the 7 + 3 + 2 + 4 the table draws from these groups;
            // 7 * 1/4 emergency-traffic answers wrong.
            "Arvio tentistä nyt: 5 / 16 oikein (31 %); hyväksymisraja 75 %: ei vielä riitä\n"
            "Hätäliikenne: arviolta 2 väärin (enintään 4 sallitaan): riittäisi\n");
  ::setenv("LANG", "sv_FI.UTF-8", 1);
  EXPECT_EQ(aja({"--progress", "K"}, out, err), 0);
  EXPECT_NE(out.find("Grupp                   påståenden   besvarade      rätt senast\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Uppskattat examensresultat nu: 5 / 16 rätt (31 %)"), std::string::npos) << out;
}

TEST_F(ProgressTest, WrongWordsAreRefusedWithTheUsage) {
  std::string out, err;
  for (std::vector<std::string> args : {std::vector<std::string>{"--progress", "T3"},
                                        {"--review-file"},
                                        {"--review-file", "x", "--count", "0"},
                                        {"--review-file", "x", "K", "T1"}}) {
    EXPECT_EQ(aja(args, out, err), 2) << args.back();
    EXPECT_NE(err.find("käyttö: zelvarin --progress"), std::string::npos);
  }
  EXPECT_EQ(aja({"SU"}, out, err), -1) << "not a command: the program itself";
}

// The review file is taken later at the exam's name prompt: a name that
// prompt would refuse is refused here, with its rule, before anything is
// written.
TEST_F(ProgressTest, AReviewFileNameFollowsTheNamePromptsRules) {
  historia(kHistoria);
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
    std::string out, err;
    EXPECT_EQ(aja({"--review-file", c.nimi, "K"}, out, err), c.tila) << err;
    EXPECT_EQ(dir_.exists(c.nimi), c.tila == 0);
    EXPECT_EQ(err.find("enintään 65 merkkiä") != std::string::npos, c.tila == 2) << err;
  }
  ::setenv("LANG", "sv_FI.UTF-8", 1);
  std::string out, err;
  EXPECT_EQ(aja({"--review-file", "a.b.c"}, out, err), 2);
  EXPECT_NE(err.find("högst 65 tecken"), std::string::npos) << err;
}

TEST_F(ProgressTest, TheReviewFileIsReadBackAndScoredAsAnExam) {
  std::string out, err;
  EXPECT_EQ(aja({"--review-file", "kertaus.txt", "K"}, out, err), 1);
  EXPECT_NE(err.find("Moduulista K ei ole vielä historiaa"), std::string::npos);
  EXPECT_FALSE(dir_.exists("kertaus.txt"));

  historia(kHistoria);
  // Wrong at the last answer first (01002), then never answered in the
  // bank's order (01004, 02002, ...): three of them, in the bank's order.
  EXPECT_EQ(aja({"--review-file", "kertaus.txt", "--count", "3"}, out, err), 0) << err;
  EXPECT_EQ(out,
            "Tiedostossa kertaus.txt on nyt 3 väitettä kerrattavaksi (1 väärin viimeksi, 2 vastaamatta).\n"
            "Ota se tenttinä: päävalikosta T, sitten L ja tiedoston nimi.\n");
  std::string teksti = dir_.read("kertaus.txt");
  EXPECT_EQ(teksti.substr(teksti.find("\r\n")), "\r\nRASOS Osa\r\n01002\r\n01004\r\n02002\r\n\r\x0c");
  EXPECT_EQ(aja({"--review-file", "kertaus.txt"}, out, err), 1) << "an existing file is kept";
  EXPECT_NE(err.find("on jo olemassa"), std::string::npos);

  reset_program_state();
  platform::install_headless("kertaus.txt {Enter} E {Enter}");
  hakupaikka[0] = program_dir_;
  hakupaikka[1] = dir_.path();
  kieli = 0;
  for (auto& p : saatavilla[0]) p[0] = 1;
  ASSERT_EQ(lataamoduli(0, 0, 0), 7);
  int16_t virallinen = 1;
  ASSERT_EQ(viitteenluku(virallinen), 0) << screen();
  EXPECT_EQ(virallinen, 0);
  ASSERT_EQ(ntenttilista, 3);
  for (int i = 0; i < ntenttilista; ++i) tenttilista[i].merkki = static_cast<uint8_t>(vaite_of(tenttilista[i])->vastaus);
  Oikeat oikeat{};
  laskeoikeat(oikeat);
  EXPECT_EQ(oikeat[0][0], 2);
  EXPECT_EQ(oikeat[0][1], 1);
}

}  // namespace
