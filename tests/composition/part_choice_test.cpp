// SPDX-License-Identifier: MIT
// The part dialogue and the per-group counts of the questioning modes.
#include "composition/part_choice.h"

#include "app/startup.h"

#include <numeric>

#include "composition/exam_list.h"
#include "console/state.h"
#include "support/bank_builder.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

int summa(const Maarat& m, int p = -1) {
  int s = 0;
  for (int q = 0; q < kOsia; ++q)
    if (p < 0 || p == q)
      for (int g = 0; g < kRyhmia; ++g) s += m[q][g];
  return s;
}

void valitse(std::initializer_list<int> osat) {
  nvalitutosat = 0;
  for (int p : osat) valitutosat[nvalitutosat++] = static_cast<int16_t>(p);
}

}  // namespace

class PartChoice : public ProgramTest {};

TEST_F(PartChoice, DialogueAnswers) {
  struct Case {
    const char* keys;
    std::vector<int> osat;
    int beeps;
  };
  const Case cases[] = {
      {"{Enter}", {0, 1, 2}, 0},
      {"3,1 {Enter}", {2, 0}, 0},
      {"1 {Space} 1 {Space} 2 {Enter}", {0, 1}, 1},
      {"0 {Space} 4 {Enter}", {}, 2},
      {"x y {Enter}", {}, 0},
      {"2 {Esc}", {}, 0},
  };
  build_k_bank(k_exam_groups());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    platform::install_headless(c.keys);
    int16_t n = osavalinta(Kutsuja::kHarjoitus);
    ASSERT_EQ(n, static_cast<int16_t>(c.osat.size()));
    ASSERT_EQ(nvalitutosat, n);
    for (size_t i = 0; i < c.osat.size(); ++i) EXPECT_EQ(valitutosat[i], c.osat[i]);
    EXPECT_EQ(beeps(), c.beeps);
  }
}

TEST_F(PartChoice, DialogueScreenAndExaminerHint) {
  build_k_bank(k_exam_groups());
  keys("{Enter}");
  osavalinta(Kutsuja::kHarjoitus);
  EXPECT_EQ(row(1), "Moduli koostuu osista");
  EXPECT_EQ(row(3), "    1. HÄTÄLIIKENNE JA ASEMAN TURVALLISUUS");
  EXPECT_EQ(row(7), "Valitse osat, jotka haluat nyt käydä läpi, antamalla näiden numerot.");
  EXPECT_EQ(row(8), "Valitut osat: 1 2 3");
  EXPECT_EQ(screen().find("Pätevyystutkija"), std::string::npos);

  platform::install_headless("{Enter}");
  osavalinta(Kutsuja::kKoesarja);
  EXPECT_EQ(row(8), "Pätevyystutkija: Valitse aina 1 2 3");
  EXPECT_EQ(attr(1, 8), 12);

  // The hidden caller never asks.
  platform::install_headless("");
  EXPECT_EQ(osavalinta(Kutsuja::kOhjausnappain), 3);
  EXPECT_EQ(valitutosat[2], 2);
}

TEST_F(PartChoice, ExamCountsFollowTheTable) {
  build_k_bank(k_exam_groups());
  Maarat m{};
  valitse({1});
  kysemaarat(Kyselytapa::kArvottu, m);
  EXPECT_EQ(summa(m, 0), 10);
  EXPECT_EQ(summa(m, 1), 30);
  EXPECT_EQ(summa(m, 2), 20);
  reset_program_state();
  build_t_bank(1, t1_exam_groups());
  kysemaarat(Kyselytapa::kArvottu, m);
  EXPECT_EQ(summa(m), 15);
  reset_program_state();
  build_t_bank(2, {t_group(1, 5)});
  kysemaarat(Kyselytapa::kArvottu, m);
  EXPECT_EQ(summa(m), 15);
}

TEST_F(PartChoice, EveryStatementOfTheChosenParts) {
  build_k_bank({k_group(0, 1, 4), k_group(0, 2, 6), k_group(2, 31, 3)});
  for (int16_t tapa : {0, 3}) {
    Maarat m;
    for (auto& r : m)
      for (auto& c : r) c = -1;
    valitse({2, 0});
    kysemaarat(static_cast<Kyselytapa>(tapa), m);
    EXPECT_EQ(m[0][0], 4);
    EXPECT_EQ(m[0][1], 6);
    EXPECT_EQ(m[0][2], 0);  // beyond nryhmat
    EXPECT_EQ(m[2][0], 3);
    EXPECT_EQ(summa(m), 13);
    valitse({1});
    kysemaarat(static_cast<Kyselytapa>(tapa), m);
    EXPECT_EQ(summa(m), 0);
  }
}

TEST_F(PartChoice, BrowsingAllocatesInProportionWithinBounds) {
  build_k_bank(k_exam_groups(4));
  for (uint32_t seed : {1u, 77u, 4242u}) {
    siemen(seed);
    valitse({0, 1, 2});
    Maarat m{};
    kysemaarat(Kyselytapa::kSelailu, m);
    EXPECT_EQ(summa(m), 50);
    for (int p = 0; p < kOsia; ++p)
      for (int g = 0; g < kRyhmia; ++g) {
        EXPECT_GE(m[p][g], 0);
        EXPECT_LE(m[p][g], ryhmakyset[p][g]);
      }
  }
  valitse({2});
  Maarat m{};
  kysemaarat(Kyselytapa::kSelailu, m);
  EXPECT_EQ(summa(m), 50);
  EXPECT_EQ(summa(m, 2), 50);
}

TEST_F(PartChoice, BrowsingFewerThanAskedTakesEverything) {
  build_k_bank({k_group(0, 1, 3), k_group(1, 21, 0), k_group(1, 22, 5)});
  valitse({0, 1, 2});
  Maarat m{};
  satunnaisjako(m, 50);
  EXPECT_EQ(m[0][0], 3);
  EXPECT_EQ(m[1][0], 0);
  EXPECT_EQ(m[1][1], 5);
  valitse({1});
  satunnaisjako(m, 4);
  EXPECT_EQ(summa(m), 4);
  EXPECT_EQ(m[1][1], 4);
  // Nothing at all to draw from.
  valitse({2});
  satunnaisjako(m, 50);
  EXPECT_EQ(summa(m), 0);
}
