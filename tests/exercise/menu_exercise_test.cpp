// SPDX-License-Identifier: MIT
// The menu entries J, S and T run whole exercises on sealed statement files.
#include <string>

#include "app/startup.h"
#include "bank/modules.h"
#include "composition/exam_list.h"
#include "exercise/statement_screen.h"
#include "support/answer_keys.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

const char* const kT1 =
    "T1 testi\"0.1\n"
    "01001 * SÄHKÖ\n"
    "01001 % Runko yksi\n"
    "01001A+ Ala yksi A\n"
    "01001B- Ala yksi B\n"
    "01001C+ Ala yksi C\n"
    "01001D- Ala yksi D\n"
    "01002 % Runko kaksi\n"
    "01002A- Ala kaksi A\n"
    "01002B+ Ala kaksi B\n"
    "01002C- Ala kaksi C\n"
    "01002D+ Ala kaksi D\n";

std::string k_part(int part) {
  std::string s = "K testi\"0.1\n";
  for (int g = 1; g <= 2; ++g) {
    char head[16];
    std::snprintf(head, sizeof head, "%d%d001 * ", part, g);
    s += std::string(head) + "RYHMÄ " + std::to_string(part) + std::to_string(g) + "\n";
    for (int n = 1; n <= 3; ++n) {
      std::snprintf(head, sizeof head, "%d%d%03d %c ", part, g, n, n == 2 ? '-' : '+');
      s += std::string(head) + "Väite " + std::to_string(part * 100 + g * 10 + n) + "\n";
    }
  }
  return s;
}

}  // namespace

class MenuExercise : public ProgramTest {
 protected:
  static std::string right_answers() { return testing_support::answer_keys(); }
  static bool on_screen(const std::string& t) { return screen().find(t) != std::string::npos; }
  void k_files() {
    const char* names[3][2] = {{"RASOS", "RAPAN"}, {"RAMAA", "RABES"}, {"RALII", "RATRA"}};
    for (int p = 0; p < 3; ++p)
      for (const char* n : names[p]) data_file(n, k_part(p + 1));
  }
};

TEST_F(MenuExercise, EachStatementOnceInT1BothLanguages) {
  for (const char* lang : {"SU", "SV"}) {
    SCOPED_TRACE(lang);
    reset_program_state();
    platform::install_headless();
    data_file("T1.TXT", kT1);
    data_file("T1S.TXT", kT1);
    std::string start = "{Enter} T 1 {Enter} {Enter} ";
    keys(start + (lang[1] == 'U' ? "J" : "V"));
    ASSERT_EQ(run_program({lang}), -1);
    ASSERT_EQ(moduli, 1);
    EXPECT_TRUE(on_screen(lang[1] == 'U' ? "*** SÄHKÖ, sivu 1 ***" : "*** SÄHKÖ, sida 1 ***"));
    std::string answers = right_answers();
    reset_program_state();
    platform::install_headless();
    keys(start + (lang[1] == 'U' ? "J " : "V ") + answers + "{F10}");
    ASSERT_EQ(run_program({lang}), -1);
    EXPECT_TRUE(on_screen(lang[1] == 'U' ? "Vastasit 8 oikein 8:sta" : "Du svarade 8 rätt av 8"));
  }
  // Back in the menu after the results; X ends the program.
  reset_program_state();
  platform::install_headless();
  keys("{Enter} T 1 {Enter} {Enter} J {F10} {Enter} X");
  EXPECT_EQ(run_program({"SU"}), 0);
}

TEST_F(MenuExercise, BrowsingAndExamInK) {
  k_files();
  // Browsing asks for 50 but the bank holds 18: it shows them all.
  keys("{Enter} K {Enter} {Enter} S {Enter}");
  ASSERT_EQ(run_program({"SU"}), -1);
  ASSERT_EQ(moduli, 0);
  EXPECT_EQ(ntenttilista, 18);
  EXPECT_EQ(kyselytapa, Kyselytapa::kSelailu);
  EXPECT_TRUE(on_screen("*** RYHMÄ 11, sivu 1 ***"));

  reset_program_state();
  platform::install_headless();
  keys("{Enter} K {Enter} {Enter} T A {Enter}");
  ASSERT_EQ(run_program({"SU"}), -1);
  // Each group gives what it holds, up to the exam table's count.
  EXPECT_EQ(ntenttilista, 3 + 3 + 2 + 3 + 3 + 1);
  EXPECT_EQ(tenttitila, 1);
  std::string answers = right_answers();

  reset_program_state();
  platform::install_headless();
  keys("{Enter} K {Enter} {Enter} T A {Enter} " + answers + "{F10}");
  ASSERT_EQ(run_program({"SU"}), -1);
  EXPECT_TRUE(on_screen("Vastasit 15 oikein 15:sta"));
  EXPECT_TRUE(on_screen("RYHMÄ 32: erinomainen"));

  reset_program_state();
  platform::install_headless();
  keys("{Enter} K {Enter} {Enter} T A {Enter} " + answers + "{F10} {Enter} X");
  EXPECT_EQ(run_program({"SU"}), 0);
}
