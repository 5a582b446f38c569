// SPDX-License-Identifier: MIT
// The page loop: keys by mode, marks, moves, results and the help bar codes.
#include "exercise/answering.h"

#include "app/startup.h"
#include "bank/modules.h"
#include "composition/exam_draw.h"
#include "composition/exam_list.h"
#include "console/help_bar.h"
#include "console/state.h"
#include "exercise/statement_screen.h"
#include "support/bank_builder.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

// Every bank entry in the list, stems with all their sub-statements.
void list_all() {
  ntenttilista = 0;
  for (int16_t i = 0; i < nkyseptr; ++i) {
    if (!alavaitteet()) {
      tenttilista[ntenttilista++] = Tenttirivi{i, 0, '?', 0, 0};
      continue;
    }
    tenttilista[ntenttilista++] = Tenttirivi{i, ' ', '?', 0, 0};
    for (Vaite* v = kyseptr[i]->seuraava; v; v = v->seuraava)
      if (v->kirjain) tenttilista[ntenttilista++] = Tenttirivi{i, v->kirjain, '?', 0, 0};
  }
  sivutus();
  nollaamerkit();
}

std::string marks(int from, int count) {
  std::string s;
  for (int i = from; i < from + count; ++i) s += static_cast<char>(tenttilista[i].merkki);
  return s;
}

int16_t top_help() { return static_cast<int16_t>(ohjepino[ohjesyvyys - 1]); }

}  // namespace

class Answering : public ProgramTest {};

TEST_F(Answering, KeysOfThePageLoop) {
  struct Case {
    int16_t tapa;
    uint8_t tentti;
    const char* keys;
    const char* marks;
    int16_t result;
    int beeps;
  };
  // The three statements of the page are right, wrong, right.
  const Case cases[] = {
      {2, 1, "+ {Esc}", "+??", 27, 0},
      {2, 1, "% {Esc}", "+??", 27, 0},
      {2, 1, "K {Esc}", "+??", 27, 0},
      {2, 1, "k {Esc}", "+??", 27, 0},
      {2, 1, "O {Esc}", "+??", 27, 0},
      {2, 1, "- {Esc}", "-??", 27, 0},
      {2, 1, "E {Esc}", "-??", 27, 0},
      {2, 1, "e {Esc}", "-??", 27, 0},
      {2, 1, "V {Esc}", "-??", 27, 0},
      {2, 1, "W {Esc}", "-??", 27, 0},
      {2, 1, "+ - - + {Esc}", "+-+", 27, 0},  // the cursor stays on the last
      {2, 1, "{Tab} - {Esc}", "?-?", 27, 0},
      {2, 1, "{Enter} {0x0A} + {Esc}", "??+", 27, 0},
      {2, 1, "{AltEnter} + {Esc}", "?+?", 27, 0},
      {2, 1, "+ {STab} ? {Esc}", "???", 27, 0},
      {2, 1, "X {Esc}", "???", 27, 1},
      {2, 1, "! {Esc}", "???", 27, 1},
      {2, 1, "# {Esc}", "???", 27, 1},
      {2, 1, "{0x8E} {0x99} {F1} {Esc}", "???", 27, 3},  // Ä, Ö, F1
      {2, 1, "+ {Unknown} - {Esc}", "+-?", 27, 1},        // a key of no use: only the beep
      {2, 1, "+ {paste:+-+~KKKK} - {Esc}", "+-?", 27, 1},  // a paste: one beep, no mark
      {0, 0, "{paste:~} + {Esc}", "+??", 27, 1},
      {2, 1, "{STab}", "???", 201, 0},
      {2, 1, "{PgUp}", "???", 73, 0},
      {2, 1, "{F7}", "???", 73, 0},
      {2, 1, "{PgDn}", "???", 81, 0},
      {2, 1, "{F8}", "???", 81, 0},
      {2, 1, "{Home}", "???", 71, 0},
      {2, 1, "{End}", "???", 79, 0},
      {2, 1, "{F3}", "???", 27, 0},
      {2, 1, "+ {F10}", "+??", 68, 0},
      {2, 1, "{Enter} {Enter} {Enter}", "???", 81, 0},
      // Down reads the lines of a text; other keys wait until it leaves them.
      {2, 1, "{Down} + {Esc}", "+??", 27, 1},
      {2, 1, "{Tab} {Tab} {Down} + {Down} {Down} + {Esc}", "??+", 27, 1},
      {2, 1, "{Tab} {Tab} {Down} {Up} {Up} - {Esc}", "?\?-", 27, 2},  // the second Up is the page's
      // Practice: a wrong answer shows the answer and keeps no mark.
      {0, 0, "+ {Esc}", "+??", 27, 0},
      {0, 0, "- {Enter} + {Esc}", "+??", 27, 1},
      {0, 0, "{Unknown} + {Esc}", "+??", 27, 1},
      {1, 0, "{Tab} + {Enter} - {Esc}", "?-?", 27, 1},
      {0, 0, "! {Enter} {Esc}", "???", 27, 0},
      {0, 0, "# {Enter} {Esc}", "???", 27, 0},
      // Own choice in K: X selects and moves on, answers only beep.
      {3, 0, "X X {Esc}", "XX?", 27, 0},
      {3, 0, "+ - {Esc}", "???", 27, 2},
      {3, 0, "X {STab} ? ? {Esc}", "???", 27, 0},
      {3, 0, "! {Esc}", "???", 27, 1},
  };
  build_k_bank({{0, 1, "", {{'+', "Eka", "", -1}, {'-', "Toka", "", -1}, {'+', "Kolmas\nrivi\nkolme", "", -1}}},
                k_group(0, 2, 2)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    kyselytapa = static_cast<Kyselytapa>(c.tapa);
    tenttitila = c.tentti;
    list_all();
    platform::install_headless(c.keys);
    EXPECT_EQ(naytasivu(1, 0, Ohje::kTarkasta), c.result);
    EXPECT_EQ(marks(0, 3), c.marks);
    EXPECT_EQ(beeps(), c.beeps);
    EXPECT_EQ(backend().keys_left(), 0u);
  }
}

TEST_F(Answering, PracticeWrongAnswerComesBackWithQuestionMark) {
  build_k_bank({{0, 1, "", {{'+', "Eka", "", -1}, {'-', "Toka", "Selitys tokalle.", -1}}}});
  kyselytapa = Kyselytapa::kKerran;
  list_all();
  keys("{Tab} +");
  EXPECT_FALSE(until_script_ends([] { naytasivu(1, 0, Ohje::kSeuraava); }));
  EXPECT_EQ(row(2), "│ - │ Toka");
  EXPECT_EQ(row(5), "      Selitys tokalle.");
  keys("{Enter}");
  EXPECT_FALSE(until_script_ends([] { naytasivu(1, 0, Ohje::kSeuraava); }));
}

TEST_F(Answering, PracticeWrongAnswerRedrawsOnTheSameStatement) {
  build_k_bank({{0, 1, "", {{'+', "Eka", "", -1}, {'-', "Toka", "", -1}}}});
  kyselytapa = Kyselytapa::kKerran;
  list_all();
  keys("{Tab} + {Enter}");
  EXPECT_FALSE(until_script_ends([] { naytasivu(1, 0, Ohje::kSeuraava); }));
  EXPECT_EQ(row(7), "│ ? │ Toka");
  int x, y;
  platform::cursor_position(x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 7);
  EXPECT_EQ(tenttilista[1].merkki, '?');
}

TEST_F(Answering, HelpBarCodes) {
  struct Case {
    int16_t tapa;
    int16_t sivu, paikka, ohje;
    int16_t expected;
  };
  const Case cases[] = {
      {0, 1, 0, 4, 4 + 256},  // the first entry of the list: no Shift-TAB
      {2, 1, 0, 8, 8 + 256},
      {0, 1, 2, 4, 4},
      {0, 2, 2, 6, 14},  // the last entry of the list
      {1, 2, 2, 6, 14},
      {2, 2, 2, 10, 17},
      {4, 2, 2, 10, 17},
      {3, 2, 2, 21, 22},
      {3, 2, 0, 21, 21},
  };
  build_k_bank({k_group(0, 1, 3), k_group(0, 2, 2)});
  for (const Case& c : cases) {
    kyselytapa = static_cast<Kyselytapa>(c.tapa);
    list_all();
    platform::install_headless("");
    EXPECT_FALSE(until_script_ends([&] { naytasivu(c.sivu, c.paikka, static_cast<Ohje>(c.ohje)); }));
    EXPECT_EQ(top_help(), c.expected) << c.tapa << " " << c.sivu << " " << c.paikka;
  }
  // In T the first answerable entry is the first sub-statement.
  reset_program_state();
  build_t_bank(1, {t_group(1, 1, 4)});
  kyselytapa = Kyselytapa::kArvottu;
  list_all();
  EXPECT_FALSE(until_script_ends([&] { naytasivu(1, 0, Ohje::kTarkasta); }));
  EXPECT_EQ(top_help(), 7 + 256);
  keys("{Tab}");
  EXPECT_FALSE(until_script_ends([&] { naytasivu(1, 0, Ohje::kTarkasta); }));
  EXPECT_EQ(top_help(), 7);
}

TEST_F(Answering, StemsAreSkippedButReachedFromTheStatementBefore) {
  build_t_bank(1, {{1, "", {{"Runko yksi", {{'A', '+', "a1"}, {'B', '-', "b1"}}},
                              {"Runko kaksi", {{'A', '-', "a2"}, {'B', '+', "b2"}}}}}});
  kyselytapa = Kyselytapa::kArvottu;
  tenttitila = 1;
  list_all();
  ASSERT_EQ(tenttilista[5].sivu, 1);
  keys("+ + {Esc}");
  EXPECT_EQ(naytasivu(1, 0, Ohje::kTarkasta), 27);
  EXPECT_EQ(marks(0, 6), "?++???");
  // From the last sub-statement of one statement Enter goes to the next stem.
  keys("{Tab} {Tab} - {Esc}");
  EXPECT_EQ(naytasivu(1, 0, Ohje::kTarkasta), 27);
  EXPECT_EQ(marks(0, 6), "?++-??");
}

TEST_F(Answering, OwnChoiceSelectsWholeStatementsInT) {
  build_t_bank(1, {t_group(1, 1, 5), t_group(1, 1, 3)});
  kyselytapa = Kyselytapa::kOmavalinta;
  tenttitila = 0;
  list_all();
  // Stem 0 with A..E (entries 1..5), then stem 6 with A..C on the next page.
  keys("{Tab} X {Esc}");
  EXPECT_EQ(naytasivu(1, 0, Ohje::kValmis), 27);
  EXPECT_EQ(marks(0, 6), "XXXXXX");
  keys("? {Esc}");
  EXPECT_EQ(naytasivu(1, 0, Ohje::kValmis), 27);
  EXPECT_EQ(marks(0, 6), "X?XXXX");
  EXPECT_EQ(beeps(), 0);
  keys("{Tab} ? {Esc}");
  EXPECT_EQ(naytasivu(1, 0, Ohje::kValmis), 27);
  EXPECT_EQ(marks(0, 6), "??????");
  EXPECT_EQ(beeps(), 1);
  keys("X {Esc}");
  EXPECT_EQ(naytasivu(2, 0, Ohje::kValmisTakaisin), 27);
  EXPECT_EQ(marks(6, 4), "    ");
}

TEST_F(Answering, MarkHelpersDirectly) {
  build_t_bank(1, {t_group(1, 2, 4)});
  list_all();
  EXPECT_EQ(merkitsekyse(8), 5);
  EXPECT_EQ(marks(0, 10), "?????XXXXX");
  tenttilista[9].merkki = '?';
  EXPECT_EQ(tarkistakyse(9), 1);
  EXPECT_EQ(marks(5, 5), "?????");
  EXPECT_EQ(tarkistakyse(2), 0);
}
