// SPDX-License-Identifier: MIT
// Command line, title screen, language choice and the main menu.
#include "app/startup.h"

#include <cstdlib>
#include <cstring>

#include "bank/modules.h"
#include "composition/exam_list.h"
#include "console/help_bar.h"
#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

class StartupTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A minimal module K, so the menu is reached whichever load is built.
    for (auto [fi, sv] : {std::pair{"RASOS", "RAPAN"}, {"RAMAA", "RABES"}, {"RALII", "RATRA"}}) {
      std::string text = "Testi\"1\n01001 * RYHMÄ\n01001 + Väite on oikein.\n01001 ! Selitys.\n";
      data_file(fi, text);
      data_file(sv, text);
    }
  }
  // Runs komentorivi on the arguments and returns what it wrote.
  std::string parse(std::vector<std::string> args) {
    args.insert(args.begin(), "zelvarin");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    komentorivi(static_cast<int>(argv.size()), argv.data());
    return screen();
  }
};

TEST_F(StartupTest, LanguageKeywords) {
  struct Case {
    std::vector<std::string> args;
    int kieli;
    bool reported;
  } cases[] = {
      {{"SU"}, 0, false},      {{"su"}, 0, false},     {{"Suomi"}, 0, false}, {{"SUxx"}, 0, false},
      {{"SV"}, 1, false},      {{"svenska"}, 1, false}, {{"S"}, -1, true},    {{"SU", "SV"}, 0, true},
  };
  for (const auto& c : cases) {
    reset_program_state();
    platform::install_headless();
    std::string out = parse(c.args);
    EXPECT_EQ(kieli, c.kieli) << c.args[0];
    EXPECT_EQ(out.find("parametri") != std::string::npos, c.reported) << c.args[0];
  }
}

TEST_F(StartupTest, InvalidParameterUsesTheLanguageSoFarAndPauses) {
  std::string out = parse({"SV", "FOO"});
  EXPECT_NE(out.find("Felaktig parameter: FOO"), std::string::npos);
  EXPECT_EQ(backend().paused_ms, 2000);
  reset_program_state();
  platform::install_headless();
  out = parse({"FOO", "SV"});
  EXPECT_NE(out.find("Virheellinen parametri: FOO"), std::string::npos);
  EXPECT_EQ(kieli, 1);
}

// NO_COLOR set and not empty acts as BW, also beside BW itself.
TEST_F(StartupTest, NoColorActsAsBw) {
  struct Case {
    const char* no_color;  // nullptr: not set
    std::vector<std::string> args;
    int mustavalko;
  } cases[] = {
      {nullptr, {"SU"}, 0}, {"", {"SU"}, 0}, {"1", {"SU"}, 1}, {"yes", {"SU", "BW"}, 1}, {nullptr, {"BW"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.no_color != nullptr ? c.no_color : "unset");
    reset_program_state();
    platform::install_headless();
    if (c.no_color != nullptr) setenv("NO_COLOR", c.no_color, 1);
    std::string out = parse(c.args);
    unsetenv("NO_COLOR");
    EXPECT_EQ(mustavalko, c.mustavalko);
    EXPECT_EQ(out.find("parametri"), std::string::npos) << out;
  }
}

TEST_F(StartupTest, FlagsDevicesAndRepeats) {
  std::string out = parse({"BW", "0", "LPT2"});
  EXPECT_EQ(mustavalko, 1);
  EXPECT_EQ(nullvaroitus, 1);
  EXPECT_STREQ(laitenimi, "lpt2");
  EXPECT_EQ(out, std::string(25, '\n'));

  reset_program_state();
  platform::install_headless();
  out = parse({"lpt2", "com1", "WINPRN", "ISO", "BW", "bw"});
  EXPECT_STREQ(laitenimi, "com1");
  EXPECT_EQ(tulostinmuunnos, -1);
  EXPECT_NE(out.find("Virheellinen parametri: ISO"), std::string::npos);
  EXPECT_NE(out.find("Virheellinen parametri: bw"), std::string::npos);
  EXPECT_EQ(out.find("com1"), std::string::npos);
}

TEST_F(StartupTest, LanguageChoiceComesOnlyWithoutAParameter) {
  keys("{Esc}");
  EXPECT_EQ(run_program({}), 0);
  EXPECT_NE(last_screen_.find("Valitse kieli ... Välj språk"), std::string::npos);
  EXPECT_NE(last_screen_.find("   2. Svenska"), std::string::npos);

  platform::install_headless("{Esc}");
  EXPECT_EQ(run_program({"SU"}), 0);  // Esc at the forced module selection
  EXPECT_EQ(last_screen_.find("Valitse kieli"), std::string::npos);
}

TEST_F(StartupTest, TitleScreen) {
  keys("1");
  EXPECT_EQ(run_program({}), -1);  // waits at the module selection
  EXPECT_EQ(kieli, 0);
  EXPECT_EQ(backend().paused_ms, 3000);
  platform::install_headless();
  kieli = 1;
  kaynnistysnaytto();
  EXPECT_EQ(row(2), "                TRÄNING TILL RADIOAMATÖREXAMENS K- OCH T-MODULER");
  EXPECT_EQ(attr(20, 2), 0x0F);
  EXPECT_EQ(row(3).substr(row(3).find('V')), "Version 1.05");
  EXPECT_EQ(attr(20, 4), 0x0B);
}

TEST_F(StartupTest, FinnishMenuLayout) {
  keys("K {Enter} Q X");
  EXPECT_EQ(run_program({"SU"}), 0);
  // X clears the screen and leaves no message behind.
  EXPECT_EQ(last_screen_, "");
  EXPECT_EQ(row(1), "");
}

TEST_F(StartupTest, MenuRowsAndWrongKey) {
  keys("K {Enter} Q");
  EXPECT_EQ(run_program({"SU"}), -1);
  EXPECT_EQ(row(3), "PÄÄVALIKKO");
  EXPECT_EQ(row(5), "   J  Jokainen väittämä kertaalleen");
  EXPECT_EQ(row(7), "   M  Moduuli  K --> ?");
  EXPECT_EQ(row(12), "   X  Lopeta");
  EXPECT_EQ(row(14), "Valinta:");
  EXPECT_GE(beeps(), 1);
}

TEST_F(StartupTest, SwedishMenuIsSortedAndDispatchesByTheKeyList) {
  keys("K {Enter}");
  EXPECT_EQ(run_program({"SV"}), -1);
  std::string letters;
  for (int y = 5; y <= 12; ++y) letters += row(y).substr(3, 1);
  EXPECT_EQ(letters, "BEIMSTVX");
  EXPECT_EQ(row(3), "HUVUDMENY");
}

// A reference file in the other language turns the whole menu with it:
// title, entries and keys.
TEST_F(StartupTest, MenuFollowsTheLanguageAReferenceFileSwitchedTo) {
  dir_.write("SV.REF", "sv\r\nRAPAN Testi\r\n01001\r\n\r\f");
  // Exam, read from a file, not official (asked again after the switch),
  // accepted, Esc at the examination place.
  keys("K {Enter} T L sv.ref {Enter} E E {Enter} {Esc}");
  EXPECT_EQ(run_program({"SU"}), -1);
  EXPECT_EQ(kieli, 1);
  EXPECT_EQ(row(3), "HUVUDMENY");
  std::string letters;
  for (int y = 5; y <= 12; ++y) letters += row(y).substr(3, 1);
  EXPECT_EQ(letters, "BEIMSTVX");
}

TEST_F(StartupTest, ExamQuestionSetsExamModeAndEscReturns) {
  keys("K {Enter} T {Esc}");
  EXPECT_EQ(run_program({"SU"}), -1);
  EXPECT_EQ(tenttitila, 1);
  EXPECT_EQ(row(3), "PÄÄVALIKKO");  // back at the menu
}

TEST_F(StartupTest, LanguageSwitchTwiceComesBack) {
  keys("K {Enter} V {Enter}");
  EXPECT_EQ(run_program({"SU"}), -1);
  EXPECT_EQ(kieli, 1);
  EXPECT_EQ(row(3), "HUVUDMENY");
  keys("S {Enter}");
  EXPECT_EQ(run_program({"SU"}), -1);
}

TEST_F(StartupTest, ModuleSelectionKeys) {
  struct Case {
    const char* script;
    int result;
  } cases[] = {{"k", 0}, {"K", 0}, {"t 1", 1}, {"T 2", 2}, {"{Esc}", 27}, {"T 3 K", 0}, {"< > K", 0}};
  for (const auto& c : cases) {
    platform::install_headless(c.script);
    reset_help_bar_state();
    for (auto& m : saatavilla)
      for (auto& p : m)
        for (auto& l : p) l = 1;
    EXPECT_EQ(modulinvalinta(0), c.result) << c.script;
  }
}

TEST_F(StartupTest, ModuleSelectionListsOnlyAvailableModulesAndRedrawsOnWrongKeys) {
  for (auto& m : saatavilla)
    for (auto& p : m)
      for (auto& l : p) l = 1;
  saatavilla[2][0][1] = 0;  // Swedish T2 missing
  keys("x y z {Esc}");
  EXPECT_EQ(modulinvalinta(1), 27);
  EXPECT_EQ(row(1), "VAL AV EXAMMODUL");
  EXPECT_EQ(row(3), "   K  K-modul");
  EXPECT_EQ(row(4), "   T1 T1-modul");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6), "Val:");
  EXPECT_EQ(beeps(), 4);      // one per drawing
  EXPECT_EQ(ohjesyvyys, 3);   // four pushes, one pop
  platform::install_headless("{Esc}");
  EXPECT_EQ(modulinvalinta(0), 27);
  EXPECT_EQ(row(5), "   T2 T2-moduli");
}

}  // namespace

namespace {

using testing_support::ProgramTest;

class LanguageSwitchTest : public ProgramTest {};

// Only the Finnish files of K exist: V keeps Finnish over the Finnish bank.
TEST_F(LanguageSwitchTest, NoPartInTheOtherLanguageKeepsTheBankLanguage) {
  for (const char* name : {"RASOS", "RAMAA", "RALII"})
    data_file(name, "Testi\"1\n01001 * RYHMÄ\n01001 + Väite on oikein.\n01001 ! Selitys.\n");
  // K, Enter at the loading screen, V: three missing files are reported
  // (a key each), then the message and Enter; the second V fails at once.
  keys("K {Enter} V {Enter} {Enter} {Enter} {Enter} V {Enter}");
  EXPECT_EQ(run_program({"SU"}), -1);
  EXPECT_EQ(kieli, 0);
  EXPECT_EQ(moduli, 0);
  EXPECT_EQ(ladattukieli, 0);
  EXPECT_GT(nkyseptr, 0);
  EXPECT_EQ(row(3), "PÄÄVALIKKO");
}

TEST_F(LanguageSwitchTest, MessageIsInTheBankLanguage) {
  for (const char* name : {"RASOS", "RAMAA", "RALII"})
    data_file(name, "Testi\"1\n01001 * RYHMÄ\n01001 + Väite on oikein.\n01001 ! Selitys.\n");
  keys("K {Enter} V {Enter} {Enter} {Enter}");
  EXPECT_EQ(run_program({"SU"}), -1);
  EXPECT_EQ(row(1), "Moduulia ei ole saatavilla ruotsiksi.");
}

}  // namespace
