// SPDX-License-Identifier: MIT
// Entries, the answer screen and the reference pop-up on the headless screen.
#include "exercise/statement_screen.h"

#include "bank/modules.h"
#include "composition/exam_list.h"
#include "console/help_bar.h"
#include "console/state.h"
#include "support/bank_builder.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

size_t chars(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// A pop-up row: the text centred in 36 columns between the frame's sides.
std::string framed(const std::string& text) {
  size_t x = (36 - chars(text)) / 2 + 1;
  std::string s = "║" + std::string(x - 2, ' ') + text;
  return s + std::string(35 - (x - 1 + chars(text)), ' ') + "║";
}

}  // namespace

class StatementScreen : public ProgramTest {
 protected:
  static void entry(int16_t kyse, uint8_t kirjain, uint8_t merkki = '?') {
    tenttilista[ntenttilista++] = Tenttirivi{kyse, kirjain, merkki, 0, 1};
  }
};

TEST_F(StatementScreen, EntryRowsFollowTheText) {
  build_k_bank({{0, 1, "", {{'+', "Yksi rivi", "", -1}, {'-', "1\n2\n3\n4\n5", "", -1}}}});
  entry(0, 0);
  entry(1, 0, '!');
  EXPECT_EQ(naytavaite(3, 0, 0), 6);
  EXPECT_EQ(tenttilista[0].ruuturivi, 4);
  EXPECT_EQ(row(3), "┌───┐");
  EXPECT_EQ(row(4), "│ ? │ Yksi rivi");
  EXPECT_EQ(row(5), "└───┘");
  ruutu.clrscr();
  EXPECT_EQ(naytavaite(3, 1, 0), 9);
  EXPECT_EQ(tenttilista[1].ruuturivi, 4);
  // '!' only asks for a redraw: it is shown and kept as '?'.
  EXPECT_EQ(tenttilista[1].merkki, '?');
  EXPECT_EQ(row(4), "│ ? │ 1");
  EXPECT_EQ(row(8), "      5");
  EXPECT_EQ(naytavaite(23, 0, 0), 0);
}

TEST_F(StatementScreen, TextNeverGoesBelowRow23) {
  EXPECT_EQ(kirjoitateksti(1, 20, "a\r\nb\r\nc\r\nd\r\ne", 7), 24);
  EXPECT_EQ(row(23), "      d");
  EXPECT_EQ(row(24), "");
}

TEST_F(StatementScreen, StemWithoutBoxSubsBesideTheirBoxes) {
  build_t_bank(1, {t_group(1, 1, 4)});
  entry(0, ' ');
  entry(0, 'C');
  EXPECT_EQ(naytavaite(3, 0, 0), 6);
  EXPECT_EQ(naytavaite(6, 1, 1), 9);
  EXPECT_EQ(row(3), "");
  EXPECT_EQ(row(4), "Runko 01001");
  EXPECT_EQ(row(7), "│ + │ Ala 01001C");
  EXPECT_EQ(attr(3, 7), 11);  // correct answer in light cyan
  EXPECT_EQ(attr(7, 7), 11);
}

TEST_F(StatementScreen, AnswerScreenDefaultExplanations) {
  struct Case {
    int language;
    char vastaus;
    const char* text;
  };
  const Case cases[] = {
      {0, '+', "Väite pitää paikkansa!"},
      {0, '-', "Väite on väärä!"},
      {1, '+', "Påståendet stämmer!"},
      {1, '-', "Det stämmer inte!"},
  };
  build_k_bank({{0, 1, "", {{'+', "Oikea", "", -1}, {'-', "Väärä", "", -1}, {'-', "Selitetty", "Koska.", -1}}}});
  entry(0, 0);
  entry(1, 0);
  entry(2, 0);
  for (const Case& c : cases) {
    kieli = static_cast<int16_t>(c.language);
    keys("{Enter}");
    EXPECT_EQ(naytavastaus(Ohje::kJatka, c.vastaus == '+' ? 0 : 1), 13);
    EXPECT_EQ(row(2), std::string("│ ") + c.vastaus + " │ " + (c.vastaus == '+' ? "Oikea" : "Väärä"));
    EXPECT_EQ(row(5), std::string("      ") + c.text);
    EXPECT_EQ(attr(7, 5), 3);
  }
  kieli = 0;
  keys("{Space}");
  EXPECT_EQ(naytavastaus(Ohje::kJatka, 2), 27);
  EXPECT_EQ(row(5), "      Koska.");
  for (const char* k : {"{Esc}", "^C", "x {Enter}"}) {
    int before = beeps();
    keys(k);
    EXPECT_EQ(naytavastaus(Ohje::kSeuraava, 0), k[0] == 'x' ? 13 : 27) << k;
    EXPECT_EQ(beeps() - before, k[0] == 'x' ? 1 : 0);
  }
  EXPECT_EQ(muistirivi, 1);
}

TEST_F(StatementScreen, ASubStatementShowsItsOwnExplanationElseItsStemsElseTheStockText) {
  build_t_bank(1, {t_group(3, 2, 4)});
  Kyse* k = kyseptr[0];
  etsikirjain(k, 'A')->seloste = kopioi("Oma selitys.", 4);
  k->seloste = kopioi("Rungon selitys.", 4);
  entry(0, ' ');
  entry(0, 'A');
  entry(0, 'B');
  entry(1, ' ');
  entry(1, 'B');
  const std::pair<int16_t, const char*> cases[] = {
      {1, "Oma selitys."}, {2, "Rungon selitys."}, {4, "Väite on väärä!"}};
  for (const auto& [indeksi, teksti] : cases) {
    ruutu.clrscr();
    keys("{Enter}");
    EXPECT_EQ(naytavastaus(Ohje::kJatka, indeksi), 13);
    EXPECT_EQ(row(9), teksti) << indeksi << "\n" << screen();
    EXPECT_EQ(attr(1, 9), 3);
  }
}

TEST_F(StatementScreen, AnswerScreenOfASubShowsItsStemFirst) {
  build_t_bank(1, {t_group(3, 1, 4)});
  entry(0, ' ');
  entry(0, 'A');
  entry(0, 'B');
  ruutu.gotoxy(3, 10);
  keys("{Enter}");
  EXPECT_EQ(naytavastaus(Ohje::kJatka, 2), 13);
  EXPECT_EQ(muistirivi, 10);
  EXPECT_EQ(row(2), "Runko 03001");
  EXPECT_EQ(row(6), "│ - │ Ala 03001B");
  EXPECT_EQ(row(9), "Väite on väärä!");
  EXPECT_EQ(ruutu.wherex(), 3);
  EXPECT_EQ(ruutu.wherey(), 10);
}

TEST_F(StatementScreen, ReferencePopUp) {
  build_k_bank({k_group(0, 11, 2), k_group(1, 21, 3)});
  std::snprintf(versio[1], sizeof versio[1], "2.1");
  entry(3, 0);  // the second statement of part 2
  naytavaite(3, 0, 0);
  ruutu.gotoxy(3, 4);
  std::string before = screen();
  // A key typed ahead while the pop-up is open is dropped.
  keys("{Enter} {ahead} x");
  int b = beeps();
  viiteikkuna(tenttilista[0]);
  EXPECT_EQ(backend().keys_left(), 0u);
  EXPECT_EQ(beeps(), b);
  EXPECT_EQ(screen(), before);
  EXPECT_EQ(ruutu.wherex(), 3);
  EXPECT_EQ(ruutu.wherey(), 4);

  // A key of no use beeps and leaves the pop-up open.
  keys("{Unknown} {Enter}");
  b = beeps();
  viiteikkuna(tenttilista[0]);
  EXPECT_EQ(backend().keys_left(), 0u);
  EXPECT_EQ(beeps(), b + 1);
  EXPECT_EQ(screen(), before);

  // What it showed, read before any key.
  keys("");
  EXPECT_FALSE(until_script_ends([] { viiteikkuna(tenttilista[0]); }));
  EXPECT_EQ(row(4).substr(0, std::string("│ # │").size()), "│ # │");
  EXPECT_EQ(row(13).substr(40), "╔══════════════════════════════════╗");
  EXPECT_EQ(row(15).substr(40), framed("Väittämän viitenumero on"));
  EXPECT_EQ(row(16).substr(40), framed("RAMAA versio 2.1"));
  // The second module part's file, but the identification of the first.
  EXPECT_EQ(row(17).substr(40), framed("K-1 21002 "));
  EXPECT_EQ(attr(45, 15), 11);
  EXPECT_EQ(row(19).substr(40), "╚══════════════════════════════════╝");
}

TEST_F(StatementScreen, PopUpCutsLongLinesTo34) {
  build_t_bank(2, {t_group(7, 1, 4)});
  std::snprintf(versio[0], sizeof versio[0], "%s", "12345678901234567890");
  std::snprintf(versiorivi[0], sizeof versiorivi[0], "%s", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  entry(0, 'B');
  keys("");
  EXPECT_FALSE(until_script_ends([] { viiteikkuna(tenttilista[0]); }));
  EXPECT_EQ(row(16).substr(40), "║T2.TXT versio 12345678901234567890║");
  EXPECT_EQ(row(17).substr(40), "║ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 070║");
}
