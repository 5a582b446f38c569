// SPDX-License-Identifier: MIT
// The statement-file reader: entries, chains, texts and counters from small
// fixtures, and the file errors it reports (each waits for one key).
#include <cstring>

#include "app/startup.h"
#include "bank_fixture.h"

namespace {

using bank_test::BankTest;
using bank_test::utf8;

const char* kK = "ID\"1.0\n";  // identification line of the fixtures

class ReaderTest : public BankTest {
 protected:
  // Reads text as a part with n keys for n expected reports.
  int16_t read_with_reports(int16_t m, int16_t p, const std::string& text, int n) {
    std::string script;
    for (int i = 0; i < n; ++i) script += "{Space} ";
    keys(script);
    int16_t r = read_part(m, p, text);
    EXPECT_EQ(backend().keys_left(), 0u) << "fewer file errors than expected";
    EXPECT_EQ(virhe_, n > 0 ? 1 : 0);
    return r;
  }
  bool shows(const std::string& text) { return screen().find(text) != std::string::npos; }
};

TEST_F(ReaderTest, ModuleKEntriesChainsAndCounters) {
  ASSERT_EQ(read_with_reports(0, 0, std::string(kK) +
                                        "01001 * OTSIKKO\n"
                                        "01001 + Oikea väite,\n"
                                        "        jatkuu.\n"
                                        "01001 ! Selitys\n"
                                        "toisella rivillä.\n"
                                        "01002 - Väärä.\n"
                                        "01003 + Kolmas.\n"
                                        "02001 * TOINEN\n"
                                        "02001 - Neljäs.\n",
                              0),
            1);
  EXPECT_EQ(nryhmat[0], 2);
  EXPECT_EQ(ryhmakyset[0][0], 3);
  EXPECT_EQ(ryhmakyset[0][1], 1);
  EXPECT_EQ(ryhmat[0][0].numero, 1);
  EXPECT_EQ(ryhmat[0][1].numero, 2);
  EXPECT_EQ(utf8(ryhmat[0][0].otsikko), "OTSIKKO");
  EXPECT_EQ(utf8(ryhmat[0][1].otsikko), "TOINEN");
  ASSERT_EQ(nkyseptr, 4);
  EXPECT_EQ(ladattu[0], 1);

  Kyse* k = kyseptr[0];
  EXPECT_EQ(k->numero, 1);
  EXPECT_EQ(k->ryhma, 0);
  EXPECT_EQ(k->vastaus, '+');
  EXPECT_EQ(utf8(k->teksti), "Oikea väite, jatkuu.");
  EXPECT_EQ(k->rivit, 1);
  EXPECT_EQ(utf8(k->seloste), "Selitys toisella rivillä.");
  ASSERT_NE(k->seuraava, nullptr);  // the node of the explanation head
  EXPECT_EQ(k->seuraava->vastaus, '!');
  EXPECT_EQ(k->seuraava->rivit, 0);
  EXPECT_EQ(etsikirjain(k, 0), k);
  EXPECT_EQ(kyseptr[1]->vastaus, '-');
  EXPECT_EQ(kyseptr[3]->ryhma, 1);
  // The title of the second group hangs on the last entry of the first.
  ASSERT_NE(kyseptr[2]->seuraava, nullptr);
  EXPECT_EQ(kyseptr[2]->seuraava->vastaus, '*');
}

TEST_F(ReaderTest, StemsCarryLetteredSubStatementsAndCountThem) {
  std::string long_line = "01001A+ " + std::string(60, 'a') + " " + std::string(20, 'b');
  ASSERT_EQ(read_with_reports(1, 0, std::string(kK) +
                                        "01001 * RYHMÄ\n"
                                        "01001 % Kanta\n"
                                        "01001A+ Eka\n"
                                        "01001B- Toka\n"
                                        "01001C+ Kolmas\n" +
                                        long_line + "\n" +
                                        "01002 % Toinen kanta\n"
                                        "01002A- x\n01002B- x\n01002C- x\n01002D- x\n",
                              0),
            1);
  ASSERT_EQ(nkyseptr, 2);
  Kyse* k = kyseptr[0];
  EXPECT_EQ(utf8(k->teksti), "Kanta");
  EXPECT_EQ(k->kirjain, 4);
  EXPECT_EQ(k->vastaus, '?');
  EXPECT_EQ(ryhmakyset[0][0], 2);
  EXPECT_EQ(ryhmalisat[0][0], 8);
  Vaite* c = etsikirjain(k, 'C');
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->vastaus, '+');
  EXPECT_EQ(utf8(c->teksti), "Kolmas");
  EXPECT_EQ(etsikirjain(k, 'E'), nullptr);
  // The second head A of the stem replaces the first one's text; the
  // letters count the heads.
  Vaite* a = etsikirjain(k, 'A');
  EXPECT_EQ(utf8(a->teksti), "Eka");
  Vaite* last = viimeinen(k);
  EXPECT_EQ(last->kirjain, 'A');
  EXPECT_EQ(last->rivit, 2);
  EXPECT_EQ(utf8(last->teksti), std::string(60, 'a') + "\r\n" + std::string(20, 'b'));
}

struct ErrorCase {
  const char* name;
  int16_t module;
  std::string body;
  int reports;
  std::vector<std::string> shown;  // texts the screen must show
};

TEST_F(ReaderTest, FileErrorsAreReportedWithTheReference) {
  const ErrorCase cases[] = {
      {"falling number", 0, "01005 + a\n01003 + b\n", 1, {"Tiedosto 'RASOS': 01003 'järjestys'"}},
      {"equal numbers pass", 0, "01005 + a\n01005 + b\n", 0, {}},
      {"a new group may start lower", 0, "01005 + a\n02001 + b\n", 0, {}},
      {"sub-statement of another number", 1,
       "01001 % a\n01001A+ x\n01002B+ x\n01001C+ x\n01001D+ x\n", 1,
       {"Tiedosto 'T1.TXT': 01002 'järjestys'"}},
      {"stem short of sub-statements", 1,
       "01007 % a\n01007A+ x\n01007B+ x\n01007C+ x\n02001 % b\n02001A+ x\n", 1,
       {"Tiedosto 'T1.TXT': 01007 'puuttuu 1 vaihtoehtoa'"}},
      {"explanation after a title", 0, "01001 * T\n01001 ! hylätty\n01001 + a\n", 0,
       {"Seloste hylätty!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset_program_state();
    platform::install_headless();
    hakupaikka[0] = program_dir_;
    hakupaikka[1] = dir_.path();
    kieli = 0;
    ruutu.gotoxy(1, 10);
    read_with_reports(c.module, 0, kK + c.body, c.reports);
    for (const auto& s : c.shown) EXPECT_TRUE(shows(s)) << s << "\n" << screen();
    if (c.reports > 0) {
      EXPECT_EQ(row(1), "Tiedostossa virheitä");
      EXPECT_EQ(attr(1, 1), 13);
    }
  }
}

TEST_F(ReaderTest, RejectedExplanationStoresNothing) {
  read_with_reports(1, 0, std::string(kK) +
                              "01001 % Kanta\n"
                              "01001 ! ei tänne\n"
                              "jatkoa\n"
                              "01001A+ a\n01001B+ b\n01001C+ c\n01001D+ d\n",
                    0);
  ASSERT_EQ(nkyseptr, 1);
  // The text gathered before the refused head goes with it.
  EXPECT_EQ(kyseptr[0]->teksti, nullptr);
  EXPECT_EQ(kyseptr[0]->seloste, nullptr);
  EXPECT_EQ(kyseptr[0]->kirjain, 4);
  EXPECT_TRUE(shows("Seloste hylätty!"));
}

TEST_F(ReaderTest, ALetteredExplanationIsItsSubStatementsOwn) {
  read_with_reports(1, 0, std::string(kK) +
                              "01001 % Kanta\n"
                              "01001A+ a\n01001A! Selitys A,\njatkuu.\n"
                              "01001B- b\n"
                              "01001C+ c\n01001C! Selitys C\n"
                              "01001D- d\n01001 ! Rungon selitys\n"
                              "01001A! Myöhemmin mutta A:n\n"
                              "01001E! Ei kirjainta E\n"
                              "hylätyn jatko\n"
                              "01002 % Toinen\n"
                              "01002A+ a\n01002B+ b\n01002C+ c\n01002D+ d\n01002D! D\n",
                    0);
  ASSERT_EQ(nkyseptr, 2);
  Kyse* k = kyseptr[0];
  // Counts and letters as without the explanations.
  EXPECT_EQ(k->kirjain, 4);
  EXPECT_EQ(kyseptr[1]->kirjain, 4);
  EXPECT_EQ(ryhmakyset[0][0], 2);
  EXPECT_EQ(ryhmalisat[0][0], 8);
  EXPECT_EQ(utf8(etsikirjain(k, 'A')->seloste), "Myöhemmin mutta A:n");
  EXPECT_EQ(etsikirjain(k, 'B')->seloste, nullptr);
  EXPECT_EQ(utf8(etsikirjain(k, 'C')->seloste), "Selitys C");
  EXPECT_EQ(etsikirjain(k, 'D')->seloste, nullptr);
  EXPECT_EQ(utf8(k->seloste), "Rungon selitys");
  EXPECT_EQ(utf8(etsikirjain(kyseptr[1], 'D')->seloste), "D");
  EXPECT_EQ(kyseptr[1]->seloste, nullptr);
  EXPECT_EQ(etsikirjain(k, 'A')->teksti, std::string("a"));
  EXPECT_TRUE(shows("Seloste hylätty!"));
}

TEST_F(ReaderTest, ALetteredExplanationInModuleKIsRefused) {
  read_with_reports(0, 0, std::string(kK) + "01001 + a\n01001A! ei kirjaimia\n01002 - b\n", 0);
  ASSERT_EQ(nkyseptr, 2);
  EXPECT_EQ(kyseptr[0]->seloste, nullptr);
  EXPECT_EQ(kyseptr[0]->kirjain, 0);
  EXPECT_TRUE(shows("Seloste hylätty!"));
}

TEST_F(ReaderTest, ASixteenthGroupIsRefusedAndKeptOut) {
  std::string body;
  for (int g = 1; g <= 17; ++g) {
    char line[64];
    std::snprintf(line, sizeof line, "%02d001 * R%d\n%02d001 + a\n%02d002 - b\n%02d002 ! c\n", g, g, g,
                  g, g);
    body += line;
  }
  read_with_reports(0, 0, kK + body, 2);
  EXPECT_EQ(nryhmat[0], 15);
  EXPECT_EQ(nkyseptr, 30);
  EXPECT_EQ(ryhmat[0][14].numero, 15);
  EXPECT_EQ(ryhmakyset[0][14], 2);
  EXPECT_TRUE(shows("16001 'liikaa väiteryhmiä'"));
  EXPECT_TRUE(shows("17001 'liikaa väiteryhmiä'"));
  EXPECT_FALSE(shows("Seloste hylätty!"));
}

TEST_F(ReaderTest, ATextLongerThanTheBufferIsCutAndReported) {
  std::string body = "01004 + ";
  for (int i = 0; i < 40; ++i) body += std::string(40, 'k') + "\n";
  body += "01005 + seuraava\n";
  read_with_reports(0, 0, kK + body, 1);
  ASSERT_EQ(nkyseptr, 2);
  EXPECT_EQ(std::strlen(kyseptr[0]->teksti), static_cast<size_t>(kTxtbuf - 1));
  EXPECT_EQ(utf8(kyseptr[1]->teksti), "seuraava");
  EXPECT_TRUE(shows("01004 'teksti liian pitkä'"));
}

TEST_F(ReaderTest, StarKeyAtAFileErrorEndsTheProgram) {
  keys("*");
  try {
    read_part(0, 0, std::string(kK) + "01005 + a\n01003 + b\n");
    FAIL() << "the program went on";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 0);
  }
}

TEST_F(ReaderTest, EscAbandonsTheReading) {
  keys("{ahead} {Esc}");
  EXPECT_EQ(read_part(0, 0, std::string(kK) + "01001 + a\n01002 + b\n"), 0);
  EXPECT_EQ(ladattu[0], 0);
  EXPECT_TRUE(shows("Väittämien luku keskeytetty!"));
  EXPECT_EQ(beeps(), 1);
  // Another key typed ahead is dropped and the reading goes on.
  tyhjennaosa(0);
  tyhjennaodorivi();
  keys("{ahead} x {ahead} y");
  EXPECT_EQ(read_part(0, 0, std::string(kK) + "01001 + a\n01002 + b\n"), 1);
  EXPECT_EQ(backend().keys_left(), 0u);
  EXPECT_EQ(nkyseptr, 2);
}

}  // namespace
