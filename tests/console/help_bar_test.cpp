// SPDX-License-Identifier: MIT
// Key help bar, colours and centring.
#include "console/colours.h"
#include "console/help_bar.h"

#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

class HelpBarTest : public ProgramTest {};

TEST_F(HelpBarTest, HistoryKeepsTheFiveLatestAndPopsBackToEmpty) {
  for (int c = 1; c <= 6; ++c) nappainohje(static_cast<Ohje>(c));
  ASSERT_EQ(ohjesyvyys, 5);
  EXPECT_EQ(ohjepino[0], Ohje::kKeskeyta);
  EXPECT_EQ(ohjepino[4], Ohje::kSeuraavaTakaisin);
  // Pops show 5, 4, 3, 2 and then the empty bar, however often.
  const char* shown[] = {
      "Enter  Seuraava │ PgDn  Seur. sivu │ PgUp  Edell. sivu │ Esc  Keskeytä",
      "Enter  Seuraava │ PgDn  Seuraava sivu │ Esc  Keskeytä",
      "Enter  Seuraava │ Esc  Keskeytä",
      "Esc  Keskeytä",
      "",
      "",
  };
  for (const char* want : shown) {
    nappainohje(Ohje::kEdellinen);
    std::string bar = row(25);
    EXPECT_EQ(bar.empty() ? bar : bar.substr(bar.find_first_not_of(' ')), want);
  }
  EXPECT_EQ(ohjesyvyys, 0);
}

TEST_F(HelpBarTest, TabLineDependsOnTheModifier) {
  nappainohje(Ohje::kSeuraavaSivulle);
  EXPECT_EQ(sarkainrivi, 1);
  EXPECT_NE(row(24).find("TAB  Seuraava │ Shift-TAB  Edellinen"), std::string::npos);
  nappainohje(ilman_edellista(Ohje::kSeuraavaSivulle));
  EXPECT_EQ(row(24).substr(row(24).find_first_not_of(' ')), "TAB  Seuraava");
  nappainohje(Ohje::kSeuraava);
  EXPECT_EQ(sarkainrivi, 0);
  EXPECT_NE(row(25).find("Enter  Seuraava │ Esc  Keskeytä"), std::string::npos);
  EXPECT_EQ(attr(1, 25), 0x6F);
}

TEST_F(HelpBarTest, CentringStartColumns) {
  struct Case {
    int len, column;
  } cases[] = {{80, 1}, {79, 1}, {78, 2}, {10, 36}};
  for (auto c : cases) {
    ruutu.clrscr();
    std::string text(c.len, 'x');
    keskita(ruutu, 80, text.c_str());
    EXPECT_EQ(static_cast<int>(row(1).find('x')) + 1, c.column) << c.len;
  }
}

TEST_F(HelpBarTest, MonochromeSetsOnlyIntensity) {
  mustavalko = 1;
  ruutu.activate();
  EXPECT_EQ(vari(15, 6), -1);
  EXPECT_EQ(ruutu.attr(), 0x0F);
  EXPECT_EQ(vari(7, 0), -1);
  EXPECT_EQ(ruutu.attr(), 0x07);
}

TEST_F(HelpBarTest, BarLeavesTheMainAreaAsItWas) {
  ruutu.window(5, 3, 60, 20);
  ruutu.textattr(0x0B);
  ruutu.gotoxy(7, 4);
  nappainohje(Ohje::kTarkastaSivuilla);
  EXPECT_EQ(platform::current_area(), &ruutu);
  EXPECT_EQ(ruutu.left(), 5);
  EXPECT_EQ(ruutu.bottom(), 20);
  EXPECT_EQ(ruutu.attr(), 0x0B);
  EXPECT_EQ(ruutu.wherex(), 7);
  EXPECT_EQ(ruutu.wherey(), 4);
}

}  // namespace
