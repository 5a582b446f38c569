// SPDX-License-Identifier: MIT
// Composition of the exam list by drawing, its pagination and the helpers of
// random choice.
#include "composition/exam_draw.h"

#include <algorithm>
#include <set>

#include "app/startup.h"
#include "bank/modules.h"
#include "composition/exam_list.h"
#include "composition/part_choice.h"
#include "composition/random_pick.h"
#include "console/state.h"
#include "exercise/answering.h"
#include "exercise/exam_setup.h"
#include "exercise/statement_screen.h"
#include "support/bank_builder.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

int part_count(int p) {
  int n = 0;
  for (int i = 0; i < ntenttilista; ++i)
    if (kyse_of(tenttilista[i])->osa == p) ++n;
  return n;
}

void no_entry_twice() {
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < ntenttilista; ++i)
    EXPECT_TRUE(seen.insert({tenttilista[i].kyse, tenttilista[i].kirjain}).second) << "entry " << i;
}

// Checks the T shape: each stem followed by `subs` distinct letters of its own entry.
void stems_with_subs(int stems, int subs) {
  ASSERT_EQ(ntenttilista, stems * (subs + 1));
  for (int s = 0; s < stems; ++s) {
    const Tenttirivi& stem = tenttilista[s * (subs + 1)];
    EXPECT_EQ(stem.kirjain, ' ');
    std::set<int> letters;
    for (int j = 1; j <= subs; ++j) {
      const Tenttirivi& e = tenttilista[s * (subs + 1) + j];
      EXPECT_EQ(e.kyse, stem.kyse);
      EXPECT_GE(e.kirjain, 'A');
      EXPECT_LT(e.kirjain, 'A' + subs);
      letters.insert(e.kirjain);
    }
    EXPECT_EQ(letters.size(), static_cast<size_t>(subs));
  }
}

}  // namespace

class Drawing : public ProgramTest {
 protected:
  int16_t draw(int16_t tapa, const std::string& dialogue = "{Enter}") {
    keys(dialogue);
    int16_t virallinen = 5, sivuja = -1;
    int16_t r = tenttiin(Kutsuja::kHarjoitus, static_cast<Kyselytapa>(tapa), virallinen, sivuja);
    EXPECT_EQ(virallinen, 0);
    sivut_ = sivuja;
    return r;
  }
  int16_t sivut_ = 0;
};

TEST_F(Drawing, KExamTakesTheTableCountsFromEveryGroup) {
  siemen(12345);
  build_k_bank(k_exam_groups(2));
  ASSERT_EQ(draw(2), 0);
  EXPECT_EQ(kyselytapa, Kyselytapa::kArvottu);
  EXPECT_EQ(ntenttilista, 60);
  EXPECT_EQ(part_count(0), 10);
  EXPECT_EQ(part_count(1), 30);
  EXPECT_EQ(part_count(2), 20);
  for (int p = 0; p < kOsia; ++p)
    for (int g = 0; g < nryhmat[p]; ++g) {
      int n = 0;
      for (int i = 0; i < ntenttilista; ++i)
        if (kyse_of(tenttilista[i])->osa == p && kyse_of(tenttilista[i])->ryhma == g) ++n;
      EXPECT_EQ(n, tenttitaulu[0][p][g]) << p << "/" << g;
      EXPECT_EQ(tenttimaarat[p][g], tenttitaulu[0][p][g]);
    }
  no_entry_twice();
  for (int i = 0; i < ntenttilista; ++i) {
    EXPECT_EQ(tenttilista[i].kirjain, 0);
    EXPECT_EQ(tenttilista[i].merkki, ' ');
    EXPECT_GE(tenttilista[i].sivu, 1);
  }
  EXPECT_EQ(tenttilista[ntenttilista - 1].sivu, sivut_);
}

TEST_F(Drawing, KExamOfPartTwoAlone) {
  build_k_bank(k_exam_groups());
  ASSERT_EQ(draw(2, "2 {Enter}"), 0);
  EXPECT_EQ(ntenttilista, 30);
  EXPECT_EQ(part_count(1), 30);
}

TEST_F(Drawing, CancelledDialogueCancelsOnlyTheExam) {
  build_k_bank(k_exam_groups());
  EXPECT_EQ(draw(2, "{Esc}"), 27);
  // Practice goes on with an empty list and says so.
  EXPECT_EQ(draw(0, "{Esc}"), 0);
  EXPECT_EQ(ntenttilista, 0);
  EXPECT_EQ(sivut_, 0);
  EXPECT_NE(screen().find("En löydä haluttuja väittämiä!"), std::string::npos);
  EXPECT_GE(backend().paused_ms, 5000);
}

TEST_F(Drawing, T1ExamIsFifteenStemsWithFourSubsEach) {
  siemen(99);
  build_t_bank(1, t1_exam_groups(1));
  // Some stems have five sub-statements; the exam shows four of them.
  Kyse* k = kyseptr[0];
  Vaite* e = lisaavaite(k);
  e->kirjain = 'E';
  e->vastaus = '+';
  e->teksti = kopioi("Viides", 3);
  ++k->kirjain;
  ASSERT_EQ(draw(2, ""), 0);
  stems_with_subs(15, 4);
  for (int i = 0; i < ntenttilista; ++i) EXPECT_NE(tenttilista[i].kirjain, 'E');
  no_entry_twice();
}

TEST_F(Drawing, EachStatementOnceTakesAllInGroupOrder) {
  siemen(7);
  build_t_bank(1, {t_group(1, 3, 5), t_group(2, 2, 5)});
  ASSERT_EQ(draw(0, ""), 0);
  stems_with_subs(5, 5);
  // Groups ascend; inside a group any order.
  for (int s = 0; s < 5; ++s) EXPECT_EQ(kyse_of(tenttilista[s * 6])->ryhma, s < 3 ? 0 : 1);
}

TEST_F(Drawing, PartsInTheOrderNamedAndEmptyGroupsSkipped) {
  build_k_bank({k_group(0, 11, 3), k_group(0, 12, 0), k_group(0, 13, 2), k_group(2, 31, 4)});
  ASSERT_EQ(draw(0, "3,1 {Enter}"), 0);
  ASSERT_EQ(ntenttilista, 9);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(kyse_of(tenttilista[i])->osa, 2);
  for (int i = 4; i < 7; ++i) EXPECT_EQ(ryhmat[0][kyse_of(tenttilista[i])->ryhma].numero, 11);
  for (int i = 7; i < 9; ++i) EXPECT_EQ(ryhmat[0][kyse_of(tenttilista[i])->ryhma].numero, 13);
  no_entry_twice();
}

TEST_F(Drawing, SameSeedSameExam) {
  build_k_bank(k_exam_groups(3));
  auto run = [&](uint32_t seed) {
    siemen(seed);
    draw(2);
    std::vector<int> v;
    for (int i = 0; i < ntenttilista; ++i) v.push_back(tenttilista[i].kyse);
    return v;
  };
  std::vector<int> a = run(31), b = run(31), c = run(32);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(Drawing, ListStopsAtItsCapacity) {
  std::vector<TGroup> groups;
  for (int g = 1; g <= 6; ++g) groups.push_back(t_group(g, 100, 5));
  build_t_bank(1, groups);
  ASSERT_EQ(draw(0, ""), 0);
  EXPECT_EQ(ntenttilista, kMaxKyse);
}

TEST_F(Drawing, RandomSampleAndPermutation) {
  siemen(5);
  int16_t a[16];
  EXPECT_EQ(satunnaisotos(a, 3, 10), 3);
  std::set<int> s(a, a + 3);
  EXPECT_EQ(s.size(), 3u);
  EXPECT_LT(*s.rbegin(), 10);
  for (int16_t count : {10, 12}) {
    std::fill(a, a + 16, -1);
    EXPECT_EQ(satunnaisotos(a, count, 10), 10);
    std::vector<int> v(a, a + 10);
    std::sort(v.begin(), v.end());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(v[i], i);
    EXPECT_EQ(a[10], -1);
  }
  a[0] = -7;
  EXPECT_EQ(satunnaisotos(a, 0, 5), 0);
  EXPECT_EQ(a[0], -7);
}

TEST_F(Drawing, StemAppendsItsFirstSubsOrRefuses) {
  build_t_bank(1, {t_group(1, 1, 5), t_group(2, 1, 3)});
  for (uint32_t seed : {1u, 2u, 3u}) {
    siemen(seed);
    ntenttilista = 0;
    EXPECT_EQ(lisaaryhma(0, 4), 1);
    stems_with_subs(1, 4);
  }
  ntenttilista = 0;
  EXPECT_EQ(lisaaryhma(1, 4), 0);
  EXPECT_EQ(ntenttilista, 0);
  EXPECT_EQ(beeps(), 1);
}

// Pagination ------------------------------------------------------------------

class Pages : public ProgramTest {
 protected:
  static std::vector<int> pages() {
    std::vector<int> v;
    for (int i = 0; i < ntenttilista; ++i) v.push_back(tenttilista[i].sivu);
    return v;
  }
  static void list_all() {
    ntenttilista = 0;
    for (int16_t i = 0; i < nkyseptr; ++i) {
      Kyse* k = kyseptr[i];
      if (!alavaitteet()) {
        tenttilista[ntenttilista++] = Tenttirivi{i, 0, '?', 0, 0};
        continue;
      }
      tenttilista[ntenttilista++] = Tenttirivi{i, ' ', '?', 0, 0};
      for (Vaite* v = k->seuraava; v; v = v->seuraava)
        if (v->kirjain) tenttilista[ntenttilista++] = Tenttirivi{i, v->kirjain, '?', 0, 0};
    }
  }
};

TEST_F(Pages, GroupsStartPagesAndSevenBoxesDoNotFit) {
  // Seven one-line statements need 21 rows: exactly a page; an eighth overflows.
  build_k_bank({k_group(0, 1, 8), k_group(0, 2, 1), k_group(1, 21, 7)});
  list_all();
  EXPECT_EQ(sivutus(), 4);
  EXPECT_EQ(pages(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4}));
  for (int i = 0; i < ntenttilista; ++i) EXPECT_EQ(tenttilista[i].merkki, ' ');
}

TEST_F(Pages, TallTextsTakeTheirLines) {
  KGroup g{0, 1, "", {}};
  for (int i = 0; i < 4; ++i) g.kyset.push_back({'+', "a\nb\nc\nd", "", -1});  // 5 rows each
  build_k_bank({g});
  list_all();
  EXPECT_EQ(sivutus(), 1);
  EXPECT_EQ(pages(), (std::vector<int>{1, 1, 1, 1}));
  // 4 x 5 = 20 rows fit; a fifth would not.
  reset_program_state();
  g.kyset.push_back({'+', "a\nb\nc\nd", "", -1});
  build_k_bank({g});
  list_all();
  EXPECT_EQ(sivutus(), 2);
  EXPECT_EQ(pages().back(), 2);
}

TEST_F(Pages, StemThatDoesNotFitMovesToTheNextPage) {
  // Stem 3 rows + 4 subs x 3 rows = 15: one statement a page.
  build_t_bank(1, {t_group(1, 2, 4)});
  list_all();
  EXPECT_EQ(sivutus(), 2);
  EXPECT_EQ(pages(), (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
}

TEST_F(Pages, ContinuedPageRepeatsItsStem) {
  // A stem with 14 sub-statements: 3 + 14 x 3 = 45 rows.
  build_t_bank(1, {t_group(1, 1, 14, "SUURI")});
  list_all();
  EXPECT_EQ(sivutus(), 3);
  // Each page holds the stem (3 rows) and six subs; the last the rest.
  std::vector<int> expected(7, 1);
  expected.insert(expected.end(), 6, 2);
  expected.insert(expected.end(), 2, 3);
  EXPECT_EQ(pages(), expected);
  nollaamerkit();
  keys("{Esc}");
  EXPECT_EQ(naytasivu(3, 0, Ohje::kSeuraavaSivulle), 27);
  EXPECT_EQ(row(1), std::string(27, ' ') + "     *** SUURI, sivu 3 ***");
  EXPECT_EQ(row(4), "Runko 01001");
  EXPECT_EQ(row(7), "│ ? │ Ala 01001M");
  EXPECT_EQ(row(10), "│ ? │ Ala 01001N");
  // The cursor starts on the first sub-statement, not on the stem.
  EXPECT_EQ(tenttilista[13].ruuturivi, 7);
}

TEST_F(Pages, HeightsMatchWhatTheScreenDraws) {
  // Every page of a long mixed list fits rows 3..23 when drawn.
  siemen(3);
  std::vector<TGroup> groups{t_group(1, 6, 5), t_group(2, 4, 7)};
  groups[0].kyset[2].teksti = "Pitkä\nrunko\nneljällä\nrivillä";
  groups[1].kyset[1].alat[3].teksti = "Ala\nkolmella\nrivillä";
  build_t_bank(1, groups);
  list_all();
  int16_t n = sivutus();
  nollaamerkit();
  for (int16_t s = 1; s <= n; ++s) {
    keys("{Esc}");
    naytasivu(s, 0, Ohje::kSeuraavaSivulle);
    for (int i = 0; i < ntenttilista; ++i)
      if (tenttilista[i].sivu == s && on_alavaite(tenttilista[i])) {
        EXPECT_GE(tenttilista[i].ruuturivi, 4);
        EXPECT_LE(tenttilista[i].ruuturivi + 1, 23);
        EXPECT_LE(tenttilista[i].ruuturivi + vaiterivit(tenttilista[i]), 24) << "page " << s << " entry " << i;
      }
  }
}
