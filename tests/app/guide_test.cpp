// SPDX-License-Identifier: MIT
// The guide viewer: pages from line counts and * lines, the key help bars,
// the keys, the missing guide, and reading once per language.
#include <unistd.h>

#include <string>

#include "app/guide.h"
#include "console/help_bar.h"
#include "console/state.h"
#include "support/harness.h"

using testing_support::ProgramTest;

namespace {

std::string lines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += "Rivi " + std::to_string(i) + "\n";
  return s;
}

class GuideTest : public ProgramTest {
 protected:
  // Shows the guide with the keys; the bar code of every page shown.
  std::vector<int> view(const std::string& script) {
    keys(script);
    const int depth = ohjesyvyys;
    until_script_ends([] { opastus(); });
    std::vector<int> bars;
    for (int i = depth; i < ohjesyvyys; ++i) bars.push_back(static_cast<int16_t>(ohjepino[i]));
    return bars;
  }
  static int top_bar() { return ohjesyvyys > 0 ? static_cast<int16_t>(ohjepino[ohjesyvyys - 1]) : -1; }
};

TEST_F(GuideTest, PagesAndBarsFollowTheLineCount) {
  struct Case {
    const char* name;
    std::string text;
    std::string script;
    int bar_on_screen;       // the bar of the page left on the screen
    std::string first_row;   // row 1 of that page
    std::string last_row;    // its last line, or "" for row 24 empty
  };
  const Case cases[] = {
      {"30 lines, first page", lines(1, 30), "", 12, "Rivi 1", "Rivi 24"},
      {"30 lines, second page", lines(1, 30), "{PgDn}", 14, "Rivi 25", "Rivi 30"},
      {"F8 and F7", lines(1, 30), "{F8} {F7}", 12, "Rivi 1", "Rivi 24"},
      {"24 lines", lines(1, 24), "{PgDn} {PgUp}", 11, "Rivi 1", "Rivi 24"},
      {"star mid page", lines(1, 3) + "*sivu\n" + lines(4, 5), "{PgDn}", 14, "Rivi 4", "Rivi 5"},
      {"star first line", "*\n" + lines(1, 2), "", 12, "", ""},
      {"two stars", lines(1, 2) + "*\n*\n" + lines(3, 3), "{PgDn}", 13, "", ""},
      {"blank lines after a break", lines(1, 1) + "*\n\n\n" + lines(2, 2) + "\n" + lines(3, 3), "{PgDn}",
       14, "Rivi 2", "Rivi 3"},
      {"Home", lines(1, 60), "{PgDn} {PgDn} {Home}", 12, "Rivi 1", "Rivi 24"},
      {"long line", std::string(100, 'x') + "\n", "", 11, std::string(80, 'x'), std::string(80, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_app_state();
    data_file("RAOPAS", c.text);
    view(c.script);
    EXPECT_EQ(top_bar(), c.bar_on_screen);
    EXPECT_EQ(row(1), c.first_row);
    if (!c.last_row.empty()) {
      EXPECT_NE(screen().find(c.last_row + "\n"), std::string::npos);
    }
  }
}

// A line that fills the row takes that row only: no blank row after it, and
// a page whose every line is that long scrolls nothing and keeps its bar.
TEST_F(GuideTest, LinesOfEightyOrMoreTakeOneRowEach) {
  const std::string full(80, 'x');
  std::string page;
  for (int i = 1; i <= 24; ++i) page += std::string(i % 2 ? 80 : 95, static_cast<char>('a' + i % 26)) + "\n";
  for (const std::string& text : {full + "\nseuraava\n" + full + "\n", page}) {
    reset_app_state();
    data_file("RAOPAS", text);
    view("");
    if (text == page) {
      for (int y = 1; y <= 24; ++y) EXPECT_EQ(row(y), std::string(80, static_cast<char>('a' + y % 26))) << y;
      EXPECT_NE(row(25).find("Esc  Paluu valikkoon"), std::string::npos) << row(25);
    } else {
      EXPECT_EQ(row(1), full);
      EXPECT_EQ(row(2), "seuraava");
      EXPECT_EQ(row(3), full);
      EXPECT_EQ(row(4), "");
    }
  }
}

TEST_F(GuideTest, BlankLineInsideAPageStays) {
  data_file("RAOPAS", "eka\n\ntoka\n");
  view("");
  EXPECT_EQ(row(1), "eka");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), "toka");
}

TEST_F(GuideTest, EscAndF3LeaveOtherKeysBeep) {
  data_file("RAOPAS", lines(1, 24));
  keys("x {F1} {Unknown} {Enter} {Esc}");
  ASSERT_TRUE(until_script_ends([] { opastus(); }));
  EXPECT_EQ(beeps(), 3);
  keys("{F3}");
  EXPECT_TRUE(until_script_ends([] { opastus(); }));
}

TEST_F(GuideTest, TwentyFourthLineEndsWithoutScrolling) {
  data_file("RAOPAS", lines(1, 24));
  view("");
  EXPECT_EQ(row(1), "Rivi 1");
  EXPECT_EQ(row(24), "Rivi 24");
}

TEST_F(GuideTest, LongGuideStopsAtFourPages) {
  data_file("RAOPAS", lines(1, 24) + "*\n" + lines(25, 26) + "*\n" + lines(27, 28) + "*\n" + lines(29, 30) +
                          "*\n" + lines(31, 32));
  view("{PgDn} {PgDn} {PgDn} {PgDn} {PgDn}");
  EXPECT_EQ(row(1), "Rivi 29");
  EXPECT_EQ(top_bar(), 14);
}

TEST_F(GuideTest, MissingGuideReportsAndWaitsForEnter) {
  keys("{Enter}");
  ASSERT_TRUE(until_script_ends([] { opastus(); }));
  EXPECT_EQ(row(1), "Opastustiedosto TOPAS puuttuu");
  EXPECT_EQ(row(2), "Hanki uusi Morveliasta!");
  EXPECT_EQ(attr(1, 1), 13);
  kieli = 1;
  keys("{Enter}");
  ASSERT_TRUE(until_script_ends([] { opastus(); }));
  EXPECT_EQ(row(1), "Handledningsfilen TGUIDE saknas");
  EXPECT_EQ(row(2), "Skaffa en ny från");
  EXPECT_EQ(row(3), "Morvelia!");
}

TEST_F(GuideTest, ReadOncePerLanguageAndAgainAfterTheSwitch) {
  data_file("RAOPAS", "suomeksi\n");
  data_file("RAGUIDE", "på svenska\n");
  view("");
  EXPECT_EQ(row(1), "suomeksi");
  ::unlink((program_dir_ + "/RAOPAS").c_str());
  view("");
  EXPECT_EQ(row(1), "suomeksi") << "the guide in memory is shown again";
  kieli = 1;
  view("");
  EXPECT_EQ(row(1), "på svenska");
  EXPECT_EQ(ohjeenkieli, 1);
}

TEST_F(GuideTest, FailedOpenForgetsTheOtherLanguagesGuide) {
  data_file("RAGUIDE", "på svenska\n");
  kieli = 1;
  view("");
  kieli = 0;
  view("{Enter}");
  EXPECT_EQ(row(1), "Opastustiedosto TOPAS puuttuu");
  EXPECT_EQ(ohjeenkieli, -1);
  ::unlink((program_dir_ + "/RAGUIDE").c_str());
  data_file("RAGUIDE", "ny text\n");
  kieli = 1;
  view("");
  EXPECT_EQ(row(1), "ny text") << "read again, not the emptied pages";
}

}  // namespace
