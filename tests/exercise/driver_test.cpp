// SPDX-License-Identifier: MIT
// Whole exercises through istunto on hand-built banks, and one through the
// main menu on sealed statement files.
#include "exercise/driver.h"

#include <functional>

#include "app/startup.h"
#include "bank/modules.h"
#include "composition/exam_list.h"
#include "console/help_bar.h"
#include "console/state.h"
#include "exercise/statement_screen.h"
#include "platform/cp437.h"
#include "support/bank_builder.h"
#include "support/answer_keys.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

int16_t top_help() { return static_cast<int16_t>(ohjepino[ohjesyvyys - 1]); }

}  // namespace

class Driver : public ProgramTest {
 protected:
  static bool on_screen(const std::string& text) { return screen().find(text) != std::string::npos; }
  // Runs one exercise from a fresh state; true when it ended by itself.
  bool run(int16_t tapa, const std::string& script, uint8_t tentti = 0) {
    reset_program_state();
    platform::install_headless(script);
    kieli = tekstikieli = kieli_;
    siemen(2026);
    bank_();
    tenttitila = tentti;
    result_ = -1;
    return until_script_ends([&] { result_ = istunto(Kutsuja::kHarjoitus, static_cast<Kyselytapa>(tapa)); });
  }
  static std::string answers(int wrong_first = 0) { return testing_support::answer_keys(wrong_first); }
  std::function<void()> bank_ = [] { build_k_bank(k_exam_groups(1)); };
  int16_t kieli_ = 0;
  int16_t result_ = -1;
};

TEST_F(Driver, DrawnKExamScoredThenReviewed) {
  // Draw once to learn the list the seed gives.
  ASSERT_FALSE(run(2, "{Enter}", 1));
  std::string all = answers(3);
  EXPECT_FALSE(run(2, "{Enter} " + all + "{F10}", 1));
  EXPECT_EQ(row(1), "Tuloksesi on kohta kohdalta");
  EXPECT_TRUE(on_screen("Vastasit 57 oikein 60:sta"));
  EXPECT_TRUE(on_screen("Kokonaisarvio: erinomainen"));
  EXPECT_EQ(top_help(), 1);
  EXPECT_FALSE(run(2, "{Enter} " + all + "{F10} {Enter}", 1));
  EXPECT_TRUE(on_screen("Näytänkö väittämät, joihin et antanut oikeaa vastausta? K/E"));
  // The review shows the three wrong ones, the first with its right answer.
  EXPECT_FALSE(run(2, "{Enter} " + all + "{F10} {Enter} K", 1));
  EXPECT_EQ(top_help(), 3);
  std::string first = platform::cp437_to_utf8(vaite_of(tenttilista[0])->teksti);
  EXPECT_EQ(row(2), std::string("│ ") + vaite_of(tenttilista[0])->vastaus + " │ " + first);
  EXPECT_TRUE(run(2, "{Enter} " + all + "{F10} {Enter} K {Enter} {Enter} {Enter}", 1));
  EXPECT_EQ(result_, 68);
  EXPECT_TRUE(run(2, "{Enter} " + all + "{F10} {Enter} K {Esc}", 1));
  EXPECT_TRUE(run(2, "{Enter} " + all + "{F10} {Enter} E", 1));
  EXPECT_EQ(result_, 68);
}

TEST_F(Driver, AllRightExamOffersNoReview) {
  ASSERT_FALSE(run(2, "{Enter}", 1));
  EXPECT_TRUE(run(2, "{Enter} " + answers() + "{F10} {Enter}", 1));
  EXPECT_EQ(result_, 68);
  EXPECT_TRUE(on_screen("Vastasit 60 oikein 60:sta"));
}

TEST_F(Driver, EscLeavesWithoutResults) {
  EXPECT_TRUE(run(2, "{Enter} + {Esc}", 1));
  EXPECT_EQ(result_, 27);
  EXPECT_EQ(beeps(), 1);
  EXPECT_FALSE(on_screen("Tuloksesi"));
  EXPECT_TRUE(run(2, "{Esc}", 1));  // the part dialogue cancelled
  EXPECT_EQ(result_, 27);
}

TEST_F(Driver, EachOnceIsScoredButNeverReviewed) {
  bank_ = [] { build_k_bank({k_group(0, 11, 3), k_group(1, 21, 2)}); };
  EXPECT_TRUE(run(0, "{Enter} {F10} {Enter}"));
  EXPECT_EQ(result_, 68);
  EXPECT_TRUE(on_screen("Vastasit 0 oikein 5:sta"));
  EXPECT_FALSE(on_screen("Näytänkö"));
}

TEST_F(Driver, BrowsingIsNeverScored) {
  EXPECT_TRUE(run(1, "{Enter} {F10}"));
  EXPECT_EQ(result_, 68);
  EXPECT_FALSE(on_screen("Tuloksesi"));
  int n = 0;
  for (int i = 0; i < ntenttilista; ++i) n += !on_runko(tenttilista[i]);
  EXPECT_EQ(n, 50);
}

TEST_F(Driver, EmptyListEndsAtOnce) {
  EXPECT_TRUE(run(0, "{Esc}"));
  EXPECT_EQ(result_, 27);
  EXPECT_EQ(backend().paused_ms, 5000);  // the message stood before the empty page
}

TEST_F(Driver, HelpCodesByPageAndMode) {
  // The second module part alone is one page of 3; all parts make pages of 7, 3 and 3.
  bank_ = [] { build_k_bank({k_group(0, 11, 7), k_group(0, 12, 3), k_group(1, 21, 0), k_group(1, 22, 3)}); };
  struct Case {
    int16_t tapa;
    const char* keys;
    int16_t expected;
  };
  // {Tab} leaves the first entry of the list, where the code carries 256.
  const Case cases[] = {
      {0, "2 {Enter} {Tab}", 3},          {1, "2 {Enter} {Tab}", 3},
      {2, "2 {Enter} {Tab}", 7},          {3, "2 {Enter} {Enter} {Tab}", 18},
      {0, "{Enter} {Tab}", 4},            {0, "{Enter} {PgDn} {Tab}", 5},
      {1, "{Enter} {End} {Tab}", 6},      {2, "{Enter} {Tab}", 8},
      {2, "{Enter} {PgDn} {Tab}", 9},     {2, "{Enter} {End} {Tab}", 10},
      {3, "{Enter} {Enter} {Tab}", 19},   {3, "{Enter} {Enter} {End} {Tab}", 21},
      {0, "{Enter}", 4 + 256},            {2, "{Enter} {End} {Tab} {Tab}", 17},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(run(c.tapa, c.keys, c.tapa == 2));
    EXPECT_EQ(top_help(), c.expected) << c.tapa << " " << c.keys;
  }
}

TEST_F(Driver, PageKeys) {
  bank_ = [] { build_k_bank({k_group(0, 11, 2), k_group(0, 12, 2), k_group(0, 13, 2)}); };
  struct Case {
    const char* keys;
    int page;
    int entry;  // the entry under the cursor
    int beeps;
  };
  const Case cases[] = {
      {"{PgDn} {PgDn} {STab}", 2, 3, 0},  // Shift-TAB from the first entry: the last of page 2
      {"{PgDn} {PgDn} {PgUp}", 2, 2, 0},
      {"{PgDn} {PgDn} {Home}", 1, 0, 0},
      {"{End}", 3, 4, 0},
      {"{PgUp}", 1, 0, 1},
      {"{End} {Tab} {Enter}", 3, 5, 1},  // Enter on the last entry beeps and stays
      {"{End} {End}", 3, 5, 1},  // no answer screen yet: the last entry
      {"{End} {PgDn}", 3, 5, 1},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(run(0, std::string("{Enter} ") + c.keys)) << c.keys;
    EXPECT_TRUE(on_screen(", sivu " + std::to_string(c.page) + " ***")) << c.keys;
    int x, y;
    platform::cursor_position(x, y);
    EXPECT_EQ(y, tenttilista[c.entry].ruuturivi) << c.keys;
    EXPECT_EQ(x, 3);
    EXPECT_EQ(beeps(), c.beeps) << c.keys;
  }
}

TEST_F(Driver, PracticeInT1WithAWrongAnswer) {
  bank_ = [] { build_t_bank(1, {t_group(1, 2, 4, "SÄHKÖ")}); };
  kieli_ = 1;
  // The first sub-statement drawn: answer it wrong.
  ASSERT_FALSE(run(0, ""));
  char wrong = vaite_of(tenttilista[1])->vastaus == '+' ? '-' : '+';
  std::string w(1, wrong);
  EXPECT_FALSE(run(0, w));
  EXPECT_EQ(top_help(), 1);
  EXPECT_TRUE(on_screen(wrong == '-' ? "Påståendet stämmer!" : "Det stämmer inte!"));
  EXPECT_FALSE(run(0, w + " {Enter}"));
  EXPECT_EQ(tenttilista[1].merkki, '?');
  EXPECT_TRUE(on_screen("*** SÄHKÖ, sida 1 ***"));
  EXPECT_TRUE(run(0, w + " {Enter} " + answers() + "{F10} {Enter}"));
  EXPECT_TRUE(on_screen("Du svarade 8 rätt av 8"));
}

TEST_F(Driver, T1ExamOfFifteenStatements) {
  bank_ = [] { build_t_bank(1, t1_exam_groups(1)); };
  ASSERT_FALSE(run(2, "", 1));
  EXPECT_EQ(ntenttilista, 75);
  EXPECT_TRUE(run(2, answers(2) + "{F10} {Enter} E", 1));
  EXPECT_TRUE(on_screen("Vastasit 58 oikein 60:sta"));
}

TEST_F(Driver, OwnChoiceInstructions) {
  bank_ = [] { build_t_bank(1, {t_group(1, 2, 4)}); };
  EXPECT_FALSE(run(3, ""));
  EXPECT_EQ(row(2), "Merkitse merkillä X kokeeseen haluamasi osaväittämä.");
  EXPECT_EQ(row(3), "Myös muut rinnakkaiset osaväittämät tulevat tällöin valituiksi.");
  EXPECT_EQ(row(5), "Kun jäljellä jää vähemmän kuin 4 kpl X, poistaa ohjelma loputkin.");
  EXPECT_EQ(top_help(), 23);
  EXPECT_TRUE(run(3, "{Esc}"));
  EXPECT_EQ(result_, 27);
  // Any key goes on, but not a key the program has no use for.
  EXPECT_FALSE(run(3, "{Unknown}"));
  EXPECT_EQ(row(2), "Merkitse merkillä X kokeeseen haluamasi osaväittämä.");
  EXPECT_EQ(beeps(), 1);
  // The selection survives the end of the exercise.
  EXPECT_TRUE(run(3, "{Enter} X {F10}"));
  EXPECT_EQ(result_, 68);
  int x = 0;
  for (int i = 0; i < ntenttilista; ++i) x += tenttilista[i].merkki == 'X';
  EXPECT_EQ(x, 5);
  EXPECT_EQ(row(1), "");

  bank_ = [] { build_k_bank({k_group(0, 11, 3)}); };
  EXPECT_FALSE(run(3, "{Enter}"));
  EXPECT_TRUE(on_screen("Merkitse merkillä X kokeeseen haluamasi väittämä.\n"));
  EXPECT_FALSE(on_screen("Myös muut"));
}

TEST_F(Driver, ExamReadFromAReferenceFile) {
  bank_ = [] { build_k_bank({k_group(0, 11, 3), k_group(1, 21, 2)}); };
  seal(dir_.file("KOE"), "Koe 1\nRASOS K-1\n11001\n11003\nRAMAA K-2\n21002\n");
  const std::string details = "O u l u {Enter} K V {Enter} K N {Enter} K ";
  // Not official: scored like a drawn exam.
  EXPECT_TRUE(run(4, "KOE {Enter} E {Enter} " + details + "+ - {PgDn} - {F10} {Enter} E", 1));
  EXPECT_EQ(result_, 68);
  EXPECT_EQ(ntenttilista, 3);
  EXPECT_STREQ(tutkintopaikka, "Oulu");
  EXPECT_TRUE(on_screen("Vastasit 2 oikein 3:sta"));
  // Esc in the examination details gives up before any page.
  EXPECT_TRUE(run(4, "KOE {Enter} E {Enter} {Esc}", 1));
  EXPECT_EQ(result_, 27);
  EXPECT_STREQ(tutkintopaikka, "");
  // Official: the answers go to the answer file; no results.
  EXPECT_TRUE(run(4, "KOE {Enter} K {Enter} " + details + "+ {F10} {Enter}", 1));
  EXPECT_EQ(result_, 68);
  EXPECT_TRUE(dir_.exists("E261222.000"));
  EXPECT_TRUE(on_screen("Tentin vastaukset ovat nyt tiedostossa E261222.000"));
  EXPECT_FALSE(on_screen("Tuloksesi"));
}

TEST_F(Driver, MissingReferenceFileFallsBackToADrawnExam) {
  EXPECT_FALSE(run(4, "EIOLE {Enter} E {Enter}", 1));
  EXPECT_TRUE(on_screen("Arvon tentin!"));
  EXPECT_FALSE(run(4, "EIOLE {Enter} E {Enter} {Enter} {Enter} O {Enter} K V {Enter} K N {Enter} K", 1));
  EXPECT_EQ(ntenttilista, 60);
  EXPECT_EQ(kyselytapa, Kyselytapa::kTiedostosta);
  EXPECT_TRUE(on_screen("sivu 1 ***"));
}
