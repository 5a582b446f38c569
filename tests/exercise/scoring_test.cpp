// SPDX-License-Identifier: MIT
// Counting, grading, the emergency-traffic rule and the results screen.
#include "exercise/scoring.h"

#include "app/startup.h"
#include "bank/modules.h"
#include "composition/exam_list.h"
#include "console/state.h"
#include "exercise/exam_setup.h"
#include "exercise/statement_screen.h"
#include "platform/cp437.h"
#include "support/bank_builder.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

// Answers every answerable entry right.
void answer_right() {
  for (int i = 0; i < ntenttilista; ++i)
    if (!on_runko(tenttilista[i])) tenttilista[i].merkki = static_cast<uint8_t>(vaite_of(tenttilista[i])->vastaus);
}

char wrong(char c) { return c == '+' ? '-' : '+'; }

// Marks the first n answerable entries of part p with the wrong answer.
void answer_wrong(int p, int n) {
  for (int i = 0; i < ntenttilista && n > 0; ++i)
    if (!on_runko(tenttilista[i]) && kyse_of(tenttilista[i])->osa == p) {
      tenttilista[i].merkki = static_cast<uint8_t>(wrong(vaite_of(tenttilista[i])->vastaus));
      --n;
    }
}

std::string grade_text(int16_t width, int16_t o, int16_t t) {
  char buf[64];
  arvosanateksti(buf, sizeof buf, width, o, t);
  return platform::cp437_to_utf8(buf);
}

}  // namespace

class Scoring : public ProgramTest {
 protected:
  void exam(const std::string& parts) {
    keys(parts);
    int16_t v, s;
    ASSERT_EQ(tenttiin(Kutsuja::kHarjoitus, Kyselytapa::kArvottu, v, s), 0);
    for (int i = 0; i < ntenttilista; ++i) tenttilista[i].merkki = '?';
  }
  // Column (1-based) at which text starts on row y, or 0.
  static int column_of(int y, const std::string& text) {
    std::string r = row(y);
    size_t at = r.find(text);
    if (at == std::string::npos) return 0;
    int col = 1;
    for (size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(r[i]) & 0xC0) != 0x80;
    return col;
  }
};

TEST_F(Scoring, GradeBoundaries) {
  moduli = 0;
  struct Case {
    int16_t oikein, yhteensa, grade;
  };
  const Case cases[] = {
      {0, 100, 0},  {44, 100, 0}, {45, 100, 1}, {54, 100, 1}, {55, 100, 2}, {64, 100, 2},
      {65, 100, 3}, {74, 100, 3}, {75, 100, 4}, {84, 100, 4}, {85, 100, 5}, {94, 100, 5},
      {95, 100, 6}, {100, 100, 6}, {45, 60, 4}, {44, 60, 3},  {57, 60, 6},  {1, 2, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(arvosana(c.oikein, c.yhteensa), c.grade) << c.oikein << "/" << c.yhteensa;
}

TEST_F(Scoring, GradeWordsAndTheirCut) {
  moduli = 0;
  struct Case {
    int language;
    int16_t width, oikein, yhteensa;
    const char* text;
  };
  const Case cases[] = {
      {0, 60, 45, 60, "tyydyttävä"},
      {0, 60, 44, 60, "lähes tyydyttävä"},
      {0, 60, 57, 60, "erinomainen"},
      {0, 60, 0, 60, "heikko"},
      {0, 60, 3, 0, "-"},
      {0, 22, 1, 2, "lisää opiskelua"},       // cut once, at its last blank
      {0, 5, 1, 2, "lisää opiskelua"},
      {0, 23, 1, 2, "lisää opiskelua vaativa"},
      {0, -3, 1, 2, "lisää opiskelua vaativa"},  // a negative width never cuts
      {1, 16, 6, 10, "Du är på rätt"},
      {1, 60, 6, 10, "Du är på rätt väg"},
      {1, 60, 9, 10, "bra"},
  };
  for (const Case& c : cases) {
    kieli = static_cast<int16_t>(c.language);
    EXPECT_EQ(grade_text(c.width, c.oikein, c.yhteensa), c.text);
  }
}

TEST_F(Scoring, EmergencyTrafficRule) {
  build_k_bank(k_exam_groups(2));
  exam("{Enter}");
  struct Case {
    int wrong_part1, unanswered_part1, wrong_part2;
    int16_t hatavirheet;
  };
  const Case cases[] = {{5, 0, 0, 5}, {4, 5, 0, 4}, {0, 10, 9, 0}, {10, 0, 0, 10}};
  for (const Case& c : cases) {
    answer_right();
    answer_wrong(0, c.wrong_part1);
    answer_wrong(1, c.wrong_part2);
    int left = c.unanswered_part1;
    for (int i = ntenttilista - 1; i >= 0 && left > 0; --i)
      if (kyse_of(tenttilista[i])->osa == 0 && tenttilista[i].merkki == vaite_of(tenttilista[i])->vastaus) {
        tenttilista[i].merkki = '?';
        --left;
      }
    Oikeat o{};
    EXPECT_EQ(laskeoikeat(o), c.hatavirheet);
    EXPECT_EQ(o[0][0] + o[0][1], 10 - c.wrong_part1 - c.unanswered_part1);
    EXPECT_EQ(o[1][0] + o[1][1] + o[1][2] + o[1][3] + o[1][4] + o[1][5] + o[1][6] + o[1][7] + o[1][8],
              30 - c.wrong_part2);
  }
}

TEST_F(Scoring, StatementsWithExplanationsCountInK) {
  // Every statement here has an explanation node in its chain, and the
  // second group's title hangs a node on the first group's last statement.
  build_k_bank({{0, 1, "", {{'+', "a", "Koska a.", -1}, {'-', "b", "Koska b.", -1}}},
                {0, 2, "TOINEN", {{'-', "c", "Koska c.", -1}}}});
  for (int16_t i = 0; i < 3; ++i) tenttilista[i] = Tenttirivi{i, 0, '?', 0, 1};
  ntenttilista = 3;
  answer_right();
  Oikeat o{};
  laskeoikeat(o);
  EXPECT_EQ(o[0][0], 2);
  EXPECT_EQ(o[0][1], 1);
}

TEST_F(Scoring, ResultsOfOnePartUseTheWholeWidth) {
  build_k_bank(k_exam_groups(1));
  exam("2 {Enter}");
  answer_right();
  answer_wrong(1, 3);
  keys("{Enter}");
  EXPECT_EQ(tulokset(), 3);
  EXPECT_EQ(row(1), "Tuloksesi on kohta kohdalta");
  EXPECT_EQ(row(3).substr(0, 10), "Kohta 21: ");
  EXPECT_EQ(row(11), "Kohta 29: erinomainen");
  EXPECT_EQ(row(13), "Vastasit 27 oikein 30:sta");
  EXPECT_EQ(row(15), "Kokonaisarvio: hyvä");
  EXPECT_EQ(attr(1, 13), 11);
  EXPECT_EQ(screen().find("Liikaa"), std::string::npos);
}

TEST_F(Scoring, TwoPartsSideBySideInTheOrderChosen) {
  build_k_bank(k_exam_groups(1));
  exam("3 {Space} 1 {Enter}");
  answer_right();
  keys("{Enter}");
  EXPECT_EQ(tulokset(), 0);
  EXPECT_EQ(column_of(3, "Kohta 31: erinomainen"), 1);
  EXPECT_EQ(column_of(3, "Kohta 11: erinomainen"), 41);
  EXPECT_EQ(column_of(4, "Kohta 12: erinomainen"), 41);
  EXPECT_EQ(row(13), "Vastasit 30 oikein 30:sta");
}

TEST_F(Scoring, ThreePartsShareTheColumnsByLength) {
  // The first module part has 2 groups, the third 9: the second goes under the first.
  build_k_bank(k_exam_groups(1));
  exam("{Enter}");
  answer_right();
  answer_wrong(0, 5);
  keys("{Enter}");
  EXPECT_EQ(tulokset(), 5);
  EXPECT_EQ(column_of(3, "Kohta 11:"), 1);
  EXPECT_EQ(row(5).substr(0, 40), std::string(40, ' '));  // an empty line between parts
  EXPECT_EQ(column_of(6, "Kohta 21:"), 1);
  EXPECT_EQ(column_of(14, "Kohta 29:"), 1);
  EXPECT_EQ(column_of(3, "Kohta 31:"), 41);
  EXPECT_EQ(row(15), "");
  EXPECT_EQ(row(16), "Vastasit 55 oikein 60:sta");
  EXPECT_EQ(row(18), "Kokonaisarvio: hyvä");
  // Five wrong in emergency traffic fail the exam whatever its total.
  EXPECT_EQ(row(19), "Liikaa puutteita hätäliikenteessä, koetta ei hyväksytä!");
  EXPECT_EQ(attr(1, 19), 11);

  // With a longer first part, parts 2 and 3 share the right column.
  reset_program_state();
  std::vector<KGroup> g;
  for (int i = 0; i < 4; ++i) g.push_back(k_group(0, 11 + i, 8));
  g.push_back(k_group(1, 21, 5));
  g.push_back(k_group(2, 31, 5));
  build_k_bank(g);
  exam("{Enter}");
  answer_right();
  keys("{Enter}");
  tulokset();
  EXPECT_EQ(column_of(6, "Kohta 14:"), 1);
  EXPECT_EQ(column_of(3, "Kohta 21:"), 41);
  EXPECT_EQ(column_of(5, "Kohta 31:"), 41);
}

TEST_F(Scoring, SwedishTotalsAndTitles) {
  kieli = 1;
  build_k_bank({k_group(0, 11, 8, "NÖDTRAFIK MED\nEN LÅNG TITEL"), k_group(0, 12, 4), k_group(1, 21, 3),
                k_group(2, 31, 2)});
  exam("1 {Space} 2 {Enter}");
  answer_right();
  tenttilista[0].merkki = '?';
  keys("{Enter}");
  tulokset();
  EXPECT_EQ(row(1), "Ditt resultat är punkt efter punkt");
  EXPECT_EQ(column_of(3, "NÖDTRAFIK MED EN LÅNG TITEL: bra"), 1) << "a title's two lines on one row";
  EXPECT_EQ(column_of(3, "Punkt 21: utmärkt"), 41);
  EXPECT_EQ(row(6), "Du svarade 11 rätt av 12");
  EXPECT_EQ(row(8), "Totalvärdering: bra");
}

TEST_F(Scoring, TExamCountsFourSubsPerStatement) {
  build_t_bank(1, t1_exam_groups(1));
  exam("");
  answer_right();
  keys("{Enter}");
  EXPECT_EQ(tulokset(), 0);
  EXPECT_EQ(row(14), "Vastasit 60 oikein 60:sta");
  // Group 1 asks 2 statements: 8 sub-statements; 6 of them wrong.
  answer_wrong(0, 6);
  keys("{Enter}");
  EXPECT_EQ(tulokset(), 6);
  EXPECT_EQ(row(3), "Kohta  1: heikko");
  EXPECT_EQ(row(14), "Vastasit 54 oikein 60:sta");
  EXPECT_EQ(row(16), "Kokonaisarvio: hyvä");
}

TEST_F(Scoring, AskedIsWhatTheListHolds) {
  // Each once shows all five sub-statements of a stem.
  build_t_bank(1, {t_group(1, 2, 5)});
  keys("");
  int16_t v, s;
  ASSERT_EQ(tenttiin(Kutsuja::kHarjoitus, Kyselytapa::kKerran, v, s), 0);
  answer_right();
  keys("{Enter}");
  EXPECT_EQ(tulokset(), 0);
  EXPECT_EQ(row(3), "Kohta  1: erinomainen");
  EXPECT_EQ(row(5), "Vastasit 10 oikein 10:sta");
  // A list read from a reference file counts stems in tenttimaarat too.
  tenttimaarat[0][0] = 12;
  answer_wrong(0, 1);
  keys("{Enter}");
  EXPECT_EQ(tulokset(), 1);
  EXPECT_EQ(row(5), "Vastasit 9 oikein 10:sta");
}

TEST_F(Scoring, NothingAskedStillShowsASummary) {
  // The list holds only a statement of a part that was not chosen.
  build_k_bank({k_group(0, 11, 2), k_group(1, 21, 1)});
  tenttilista[0] = Tenttirivi{2, 0, '+', 0, 1};
  ntenttilista = 1;
  nvalitutosat = 1;
  valitutosat[0] = 0;
  keys("{Enter}");
  EXPECT_EQ(tulokset(), 1);
  EXPECT_EQ(row(3), "Kohta 11: -");
  EXPECT_EQ(row(5), "Vastasit 0 oikein 0:sta");
  EXPECT_EQ(row(7), "Kokonaisarvio: -");
  EXPECT_EQ(attr(1, 5), 5);
  ntenttilista = 0;
  EXPECT_EQ(tulokset(), 0);
  EXPECT_EQ(row(1), "Tuloksesi on kohta kohdalta");  // nothing new drawn
}
