// SPDX-License-Identifier: MIT
// Reference files: written after a series and read back into the same list,
// the bank switch to the other language, and every way a file is refused.
#include <cstdio>
#include <cstring>

#include "bank/lines.h"
#include "bank/modules.h"
#include "composition/exam_list.h"
#include "documents/reference_file.h"
#include "documents/answer_file.h"
#include "platform/cp437.h"
#include "support/bank_builder.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

class ReferenceTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    paperiasu = 1;
  }
  int16_t read(const std::string& script, int16_t& virallinen) {
    keys(script);
    int16_t r = -2;
    until_script_ends([&] { r = viitteenluku(virallinen); });
    return r;
  }
  struct Entry {
    int16_t kyse;
    uint8_t kirjain;
    bool operator==(const Entry&) const = default;
  };
  static std::vector<Entry> list() {
    std::vector<Entry> out;
    for (int i = 0; i < ntenttilista; ++i) out.push_back({tenttilista[i].kyse, tenttilista[i].kirjain});
    return out;
  }
};

TEST_F(ReferenceTest, KSeriesWrittenAndReadBackIntoTheSameList) {
  build_k_bank({k_group(0, 1, 3), k_group(1, 4, 2), k_group(2, 9, 2)});
  ntenttilista = 0;
  for (int16_t i : {2, 0, 3, 6, 5}) tenttilista[ntenttilista++] = {i, 0, ' ', 0, 0};
  const auto before = list();
  std::strcpy(tutkintoviite, "007 1.1.2000 /5");
  keys("K viite.txt {Enter}");
  tallennatentti(Kutsuja::kKoesarja, 0);
  EXPECT_EQ(dir_.read("viite.txt"),
            "007 1.1.2000 /5\r\nRASOS K-1\r\n01003\r\n01001\r\nRAMAA K-2\r\n04001\r\nRALII K-3\r\n"
            "09002\r\n09001\r\n\r\f");

  ntenttilista = 0;
  tutkintoviite[0] = 0;
  int16_t virallinen = 7;
  EXPECT_EQ(read("viite.txt {Enter} E {Enter}", virallinen), 0);
  EXPECT_EQ(virallinen, 0);
  EXPECT_EQ(list(), before);
  EXPECT_STREQ(tutkintoviite, "007 1.1.2000 /5");
  EXPECT_EQ(nvalitutosat, 3);
  EXPECT_EQ(tenttimaarat[0][0], 2);
  EXPECT_EQ(tenttimaarat[2][0], 2);
  const std::string s = screen();
  EXPECT_NE(s.find("Väittämätiedosto  VIITE.TXT"), std::string::npos);
  EXPECT_NE(s.find("Tutkinto 007 1.1.2000 /5"), std::string::npos);
  EXPECT_NE(s.find("ei ole virallinen."), std::string::npos) << "files of ours carry no seal";
  EXPECT_NE(s.find("Luin ja hyväksyin 5 tenttiväitettä!"), std::string::npos);
}

TEST_F(ReferenceTest, OnlyARefusalOrAFailureSettlesTheSeries) {
  struct Case {
    const char* name;
    const char* script;
    uint8_t sarjavalmis;
  };
  const Case cases[] = {
      {"written", "K viite.txt {Enter}", 0},
      {"declined", "E", 1},
      {"Enter declines", "{Enter}", 1},
      {"Esc at the question", "{Esc}", 1},
      {"Esc at the name", "K {Esc}", 1},
      {"cannot be opened", "K puuttuva/viite.txt {Enter}", 1},
  };
  build_k_bank({k_group(0, 1, 3)});
  ntenttilista = 0;
  tenttilista[ntenttilista++] = {0, 0, ' ', 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sarjavalmis = 0;
    keys(c.script);
    ASSERT_TRUE(until_script_ends([] { tallennatentti(Kutsuja::kKoesarja, 0); }));
    EXPECT_EQ(sarjavalmis, c.sarjavalmis);
  }
  EXPECT_TRUE(dir_.exists("viite.txt"));
}

TEST_F(ReferenceTest, ReferenceFileIsNeverTranslatedAndReadsBackAsWritten) {
  build_k_bank({k_group(0, 1, 3)});
  ntenttilista = 0;
  tenttilista[ntenttilista++] = {1, 0, ' ', 0, 0};
  std::strcpy(tutkintoviite, "äö1 §"_c);
  tulostinmuunnos = -1;  // ISO given on the command line
  keys("K viite.txt {Enter}");
  tallennatentti(Kutsuja::kKoesarja, 0);
  EXPECT_EQ(tulostinmuunnos, -1) << "the translation was never switched on";
  EXPECT_EQ(dir_.read("viite.txt").rfind("äö1 §\r\nRASOS K-1\r\n01002\r\n", 0), 0u) << "UTF-8, no ISO 8859-1";

  tutkintoviite[0] = 0;
  ntenttilista = 0;
  int16_t virallinen = 0;
  EXPECT_EQ(read("viite.txt {Enter} E {Enter}", virallinen), 0);
  EXPECT_STREQ(tutkintoviite, "äö1 §"_c);
  EXPECT_EQ(ntenttilista, 1);
}

// A file that is well-formed UTF-8 is read as UTF-8, any other as code
// page 437 (the files of earlier versions); the limit counts characters.
TEST_F(ReferenceTest, EncodingOfTheFileDecidesHowItIsRead) {
  struct Case {
    const char* name;
    std::string line1;
    std::string expected;  // code page 437
  };
  std::string aat;
  for (int i = 0; i < 41; ++i) aat += "ä";
  const Case cases[] = {
      {"UTF-8", "äö1 §", "äö1 §"_c},
      {"code page 437", "\x84\x94" "1 \x15", "äö1 §"_c},
      {"forty characters of UTF-8 stay whole", aat.substr(2), std::string(40, '\x84')},
      {"the forty-first is cut", aat, std::string(40, '\x84')},
      {"malformed UTF-8 is code page 437", "\xc3\xa4\x84", "\xc3\xa4\x84"},
  };
  build_k_bank({k_group(0, 1, 3)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir_.write("V.REF", c.line1 + "\r\nRASOS K-1\r\n01002\r\n\r\f");
    int16_t virallinen = 0;
    EXPECT_EQ(read("v.ref {Enter} E {Enter}", virallinen), 0);
    EXPECT_EQ(std::string(tutkintoviite), c.expected);
    EXPECT_EQ(ntenttilista, 1);
  }
}

TEST_F(ReferenceTest, TStemsComeBackWithKirjain4AndCountOnlySubStatements) {
  build_t_bank(1, {t_group(1, 15, 4)});
  ntenttilista = 0;
  for (int16_t i = 0; i < 15; ++i) {
    tenttilista[ntenttilista++] = {i, ' ', ' ', 0, 0};
    for (char c : std::string("CADB")) tenttilista[ntenttilista++] = {i, static_cast<uint8_t>(c), ' ', 0, 0};
  }
  keys("K t1.ref {Enter}");
  tallennatentti(Kutsuja::kHarjoitus, 0);
  std::vector<Entry> expected;
  for (const Entry& e : list()) expected.push_back({e.kyse, e.kirjain == ' ' ? uint8_t{4} : e.kirjain});
  ntenttilista = 0;
  int16_t virallinen = 0;
  EXPECT_EQ(read("t1.ref {Enter} E {Enter}", virallinen), 0);
  EXPECT_EQ(list(), expected);
  EXPECT_NE(screen().find("Luin ja hyväksyin 60 tenttiväitettä!"), std::string::npos);
}

struct Refusal {
  const char* name;
  const char* file;    // bytes of the reference file, nullptr for none
  const char* script;  // keys after the file name
  int16_t result;
  const char* report;  // text on the screen
};

TEST_F(ReferenceTest, EveryRefusalReportsAndFails) {
  const Refusal cases[] = {
      {"missing file", nullptr, "E {Enter}", -1, "Tiedostoa 'EI.TXT' ei löydy"},
      {"Esc at official question", "x\r\n", "{Esc}", 27, "Virallinen tutkinto? K/E ESC"},
      {"no line 1", "", "E", -1, "Väittämätiedosto  EI.TXT"},
      {"no line 2", "viite\r\n", "E", -1, "Tutkinto viite"},
      {"no space", "v\r\nRASOS K-1\r\n01001\r\nRAMAAXX\r\n", "E", -1, "syykoodi=1"},
      {"nothing after space", "v\r\nRASOS K-1\r\nRAMAAX \r\n", "E", -1, "syykoodi=2"},
      {"no data file", "v\r\nRASOS K-1\r\nNOSUCH K-2\r\n", "E", -1, "syykoodi=3"},
      {"other version", "v\r\nRASOS K-1\r\nRAMAA K-9\r\n", "E", -1,
       "Väittämät ovat eri tietopankista, en voi käyttää niitä!\nsyykoodi=4"},
      {"fourth part line", "v\r\nRASOS K-1\r\nRAMAA K-2\r\nRALII K-3\r\nRASOS K-1\r\n", "E", -1,
       "syykoodi=1"},
      {"statement not in bank", "v\r\nRASOS K-1\r\n01099\r\n", "E {Enter}", -1,
       "Väittämää K-1 01099 ei löydy tietopankista RASOS"},
      {"short part line", "v\r\nRASOS K-1\r\nRAMA \r\n", "E {Enter}", -1,
       "Väittämää K-1 00000 ei löydy tietopankista RASOS"},
      {"Esc at the end", "v\r\nRASOS K-1\r\n01001\r\n", "E {Esc}", 27, "Luin ja hyväksyin 1"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    reset_bank_state();
    build_k_bank({k_group(0, 1, 3), k_group(1, 4, 2), k_group(2, 9, 2)});
    ruutu.clrscr();
    ::unlink(dir_.file("EI.TXT").c_str());
    if (c.file != nullptr) dir_.write("EI.TXT", c.file);
    sarjavalmis = 1;
    int16_t virallinen = 1;
    EXPECT_EQ(read(std::string("ei.txt {Enter} ") + c.script, virallinen), c.result);
    EXPECT_NE(screen().find(c.report), std::string::npos) << screen();
    EXPECT_EQ(virallinen, 0);
    if (c.result == -1) {
      EXPECT_EQ(sarjavalmis, 0);
    }
  }
}

TEST_F(ReferenceTest, MoreStatementsThanTheListHoldsAreRefused) {
  // Distinct entries, stems and sub-statements, more than the list holds.
  build_t_bank(1, {t_group(1, 600, 4)});
  std::string file = "v\r\nT1.TXT T1-1\r\n";
  for (int n = 1; n <= 600; ++n) {
    char ref[8];
    std::snprintf(ref, sizeof ref, "01%03d", n);
    file += std::string(ref) + "\r\n";
    for (char l : {'A', 'B', 'C', 'D'}) file += std::string(ref) + l + "\r\n";
  }
  dir_.write("ISO.REF", file);
  int16_t virallinen = 0;
  EXPECT_EQ(read("iso.ref {Enter} E", virallinen), -1);
  EXPECT_NE(screen().find("Väittämiä on ylenmäärin!"), std::string::npos);
  EXPECT_EQ(ntenttilista, kMaxKyse);
}

TEST_F(ReferenceTest, OfficialReadingOfAnUnsealedFileEndsTheProgram) {
  build_k_bank({k_group(0, 1, 3)});
  dir_.write("OMA.REF", "v\r\nRASOS K-1\r\n01001\r\n");
  int16_t virallinen = 0;
  keys("oma.ref {Enter} K");
  try {
    viitteenluku(virallinen);
    FAIL() << "the reading went on";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 3);
  }
}

TEST_F(ReferenceTest, SubStatementLetterMissingFromTheChainIsNotFound) {
  build_t_bank(1, {t_group(1, 2, 3)});
  dir_.write("T.REF", "v\r\nT1.TXT T1-1\r\n01001\r\n01001C\r\n01001D\r\n");
  int16_t virallinen = 0;
  EXPECT_EQ(read("t.ref {Enter} E {Enter}", virallinen), -1);
  EXPECT_NE(screen().find("Väittämää T1-1 01001D ei löydy tietopankista T1.TXT"), std::string::npos);
}

TEST_F(ReferenceTest, InvalidFirstPartLineAsksForAnotherFile) {
  build_k_bank({k_group(0, 1, 3)});
  dir_.write("HUONO.REF", "v\r\nTUNTEMATON x\r\n01001\r\n");
  seal(dir_.file("HYVA.REF"), "w\nRASOS K-1\n01002\n");  // official
  int16_t virallinen = 0;
  EXPECT_EQ(read("huono.ref {Enter} E hyva.ref {Enter} K {Enter}", virallinen), 0);
  EXPECT_NE(screen().find("Väittämätiedosto HUONO.REF virheellinen"), std::string::npos);
  EXPECT_EQ(virallinen, 1);
  EXPECT_EQ(ntenttilista, 1);
  EXPECT_STREQ(tutkintoviite, "w");
}

// The real banks: a Swedish file switches the Finnish bank once and asks the
// official question again.
TEST_F(ReferenceTest, FileOfTheOtherLanguageSwitchesTheBank) {
  hakupaikka[0] = ZELVARIN_BUILD_DIR;
  std::memset(saatavilla, 1, sizeof saatavilla);
  ASSERT_GT(lataamoduli(0, 1, 0), 0);
  const std::string version = versiorivi[0];
  const Kyse* k = kyseptr[0];
  char number[16];
  std::snprintf(number, sizeof number, "%02d%03d", ryhmat[k->osa][k->ryhma].numero, k->numero);
  ASSERT_GT(lataamoduli(0, 0, 0), 0);
  ASSERT_EQ(ladattukieli, 0);
  dir_.write("SV.REF", "sv\r\nRAPAN " + version + "\r\n" + number + "\r\n");
  int16_t virallinen = 0;
  EXPECT_EQ(read("sv.ref {Enter} E E {Enter}", virallinen), 0);
  EXPECT_EQ(ladattukieli, 1);
  EXPECT_EQ(kieli, 1);
  EXPECT_EQ(ntenttilista, 1);
  EXPECT_EQ(tenttilista[0].kyse, 0);
  EXPECT_NE(screen().find("Läst och godkännt 1 exampåståelser!"), std::string::npos);
}

}  // namespace
