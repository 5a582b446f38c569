// SPDX-License-Identifier: MIT
// Whole screens as a user sees them, against literal blocks: the main menu,
// the loading screen of module K and a page of an exercise, in each language.
#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

class GoldenScreens : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const char* nimet[3][2] = {{"RASOS", "RAPAN"}, {"RAMAA", "RABES"}, {"RALII", "RATRA"}};
    for (int p = 0; p < 3; ++p) {
      data_file(nimet[p][0], "Osa " + std::to_string(p + 1) +
                                 "\"2026\n01001 * RYHMÄ\n01001 + Ensimmäinen väite.\n01001 ! Selitys.\n"
                                 "01002 - Toinen väite,\n        kahdella rivillä.\n");
      data_file(nimet[p][1], "Del " + std::to_string(p + 1) +
                                 "\"2026\n01001 * GRUPP\n01001 + Första påståendet.\n01001 ! Förklaring.\n"
                                 "01002 - Andra påståendet,\n        på två rader.\n");
    }
  }
};

const std::map<char, uint8_t> kVarit = {{'.', 0x07}, {'c', 0x0B}, {'h', 0x6F}};

TEST_F(GoldenScreens, MainMenu) {
  keys("K {Enter}");
  run_program({"SU"});
  EXPECT_TRUE(screen_is(R"(


PÄÄVALIKKO

   J  Jokainen väittämä kertaalleen
   K  Koesarja paperille
   M  Moduuli  K --> ?
   O  Opastus
   S  Satunnaista selailua
   T  Tentti
   V  Välj svenska språket
   X  Lopeta

Valinta:)"));
  keys("K {Enter}");
  run_program({"SV"});
  EXPECT_TRUE(screen_is(R"(


HUVUDMENY

   B  Bläddra på slump
   E  Examen på papper
   I  Information
   M  Modul  K --> ?
   S  Suomenkieliset tekstit
   T  Tentamen
   V  Varje påstående en gång
   X  Sluta

Val:)"));
}

TEST_F(GoldenScreens, LoadingScreenOfModuleK) {
  // Blank cells are not compared: the texts of the two languages differ in length.
  const char* kVarikartta = R"(



     cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
          cccccc                     cccccc                     cccccc


................................................................................
















hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh)";
  keys("K");
  run_program({"SU"});
  EXPECT_TRUE(screen_is(R"(
                 Tutkinto muodostuu väittämistä, joihin vastaat
          joko + (väittämä on oikea) tai - (väittämä on virheellinen).

     Väittämät ja oikeina kelpuutettavat vastaukset perustuvat julkaisuihin
           Osa 1                      Osa 2                      Osa 3

Väiteryhmä       Väitteitä Väiteryhmä       Väitteitä Väiteryhmä      Väitteitä

RYHMÄ                    2 RYHMÄ                    2 RYHMÄ                    2
-------------------------- -------------------------- --------------------------
Yhteensä                 2 Yhteensä                 2 Yhteensä                 2













                                  Enter  Jatka)"));
  EXPECT_TRUE(colours_are(kVarikartta, kVarit));
  keys("K");
  run_program({"SV"});
  EXPECT_TRUE(screen_is(R"(
              Provet är uppbyggt av påståenden, som Du skall svara
     antingen + (påståendet är riktigt) eller - (påståendet är felaktigt).

 Påståenden och svar, som godkänns som riktiga, är baserade på publikationerna
           Del 1                      Del 2                      Del 3

Påståendegrupp  Påståenden Påståendegrupp  Påståenden Påståendegrupp Påståenden

GRUPP                    2 GRUPP                    2 GRUPP                    2
-------------------------- -------------------------- --------------------------
Sammanlagt               2 Sammanlagt               2 Sammanlagt               2













                                Enter  Fortsätt)"));
  EXPECT_TRUE(colours_are(kVarikartta, kVarit));
}

TEST_F(GoldenScreens, AnAnsweringPage) {
  const char* kVarikartta = R"(
................................................................................

........................................
........................................
........................................
........................................
........................................
........................................
















hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh)";
  keys("K {Enter} J 1 {Enter}");
  run_program({"SU"});
  EXPECT_TRUE(screen_is(R"(
                                *** RYHMÄ, sivu 1 ***

┌───┐
│ ? │ Ensimmäinen väite.
└───┘
┌───┐
│ ? │ Toinen väite, kahdella rivillä.
└───┘
















                        Enter  Seuraava │ Esc  Keskeytä)"));
  EXPECT_TRUE(colours_are(kVarikartta, kVarit));
  keys("K {Enter} V 1 {Enter}");
  run_program({"SV"});
  EXPECT_TRUE(screen_is(R"(
                                *** GRUPP, sida 1 ***

┌───┐
│ ? │ Första påståendet.
└───┘
┌───┐
│ ? │ Andra påståendet, på två rader.
└───┘
















                           Enter  Nästa │ Esc  Avbryt)"));
  EXPECT_TRUE(colours_are(kVarikartta, kVarit));
}

}  // namespace
