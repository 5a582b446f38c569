// SPDX-License-Identifier: MIT
// The answer file of an official exam (name, contents, faults and retry)
// and the default names of a paper series.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "bank/lines.h"
#include "bank/modules.h"
#include "bank/records.h"
#include "composition/exam_list.h"
#include "console/output.h"
#include "documents/series.h"
#include "documents/answer_file.h"
#include "support/bank_builder.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

std::string fixture(const std::string& name, const std::string& got) {
  std::string path = std::string(ZELVARIN_SOURCE_DIR) + "/tests/fixtures/documents/" + name;
  if (std::getenv("ZELVARIN_UPDATE_FIXTURES") != nullptr) std::ofstream(path, std::ios::binary) << got;
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs a hook before every key, so a test can remove a fault while the
// program waits at its question.
class HookBackend : public platform::HeadlessBackend {
 public:
  std::function<void()> hook;
  std::optional<platform::Key> next_key(bool wait) override {
    if (hook) hook();
    return HeadlessBackend::next_key(wait);
  }
};

class AnswerFileTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    paperiasu = 1;
    std::strcpy(tutkintoviite, "007 1.1.2000 /5");
    std::strcpy(tutkintopaikka, "Kotka");
    std::strcpy(valvoja, "Valvoja V");
    std::strcpy(tutkittava, "Tutkittava T");
  }
  // A T1 exam of three stems of four, the marks given by the string.
  void t1_exam(const char* marks) {
    build_t_bank(1, {t_group(1, 2, 4), t_group(2, 1, 4)});
    ntenttilista = 0;
    const char* m = marks;
    for (int16_t i = 0; i < nkyseptr; ++i) {
      tenttilista[ntenttilista++] = {i, 4, ' ', 0, 0};
      for (char c = 'A'; c <= 'D'; ++c) tenttilista[ntenttilista++] = {i, static_cast<uint8_t>(c), static_cast<uint8_t>(*m++), 0, 0};
    }
  }
  std::string marks() const {
    std::string s;
    for (int i = 0; i < ntenttilista; ++i) s += static_cast<char>(tenttilista[i].merkki);
    return s;
  }
};

TEST_F(AnswerFileTest, AnswerFileHoldsHeaderGridAndMarkedPaper) {
  t1_exam("+-+-?+--++++");
  keys("{Enter}");
  tallennatentti(Kutsuja::kHarjoitus, 1);
  EXPECT_NE(screen().find("Tentin vastaukset ovat nyt tiedostossa E261222.000"), std::string::npos);
  const std::string got = dir_.read("E261222.000");
  EXPECT_EQ(got, fixture("t1_answers.txt", got));
  EXPECT_NE(got.find("\r\f      Radioamat"), std::string::npos) << "the paper follows after CR FF";
}

TEST_F(AnswerFileTest, SwedishAnswerFileTotalsUnderTulosAndThePartUnderResultat) {
  t1_exam("+-+-?+--++++");
  kieli = tekstikieli = 1;
  keys("{Enter}");
  tallennatentti(Kutsuja::kHarjoitus, 1);
  const std::string got = dir_.read("E261222.000");
  EXPECT_NE(got.find("\r\n      Tulos 7/12\r\n\r\n      T1S.TXT T1-1\r\n      Resultat 7/12.\r\n"), std::string::npos)
      << got.substr(0, 400);
  EXPECT_NE(got.find("      Data: T1S.TXT T1-1 "), std::string::npos);
  EXPECT_NE(got.find("      Program: ZELVARIN versio 1.05\r\n"), std::string::npos);
}

// The answer file's paper reloads the bank broken for paper; the screen gets
// its own layout back before the next exercise.
TEST_F(AnswerFileTest, TheScreenLayoutComesBackAfterTheAnswerFile) {
  const std::string pitka =
      "01001 + Tämä väite on niin pitkä, että sen ensimmäinen rivi täyttää ruudun leveyden lähes "
      "kokonaan ja jatkuu vielä toisella rivillä.\n";
  data_file("RASOS", "K-1\"1\n01001 * HÄTÄ\n" + pitka);
  data_file("RAMAA", "K-2\"1\n01001 + Neljä.\n");
  data_file("RALII", "K-3\"1\n01001 - Viisi.\n");
  paperiasu = 0;
  std::memset(saatavilla, 1, sizeof saatavilla);
  ASSERT_GT(lataamoduli(0, 0, 0), 0);
  auto first_line = [] {
    const std::string t = kyseptr[0]->teksti;
    return t.substr(0, t.find('\r'));
  };
  const std::string screen_line = first_line();
  ASSERT_GT(screen_line.size(), 54u) << "a first line the paper layout breaks at 54";
  ntenttilista = 0;
  tenttilista[ntenttilista++] = {0, 0, '+', 0, 0};
  keys("{Enter}");
  tallennatentti(Kutsuja::kHarjoitus, 1);
  EXPECT_NE(dir_.read("E261222.000").find("Tämä väite on niin pitkä"), std::string::npos);
  EXPECT_EQ(paperiasu, 0);
  EXPECT_EQ(rivi.maxlen, 67);
  EXPECT_EQ(first_line(), screen_line);
}

TEST_F(AnswerFileTest, KResultGridListsEveryStatementColumnByColumn) {
  build_k_bank({k_group(0, 1, 9), k_group(2, 3, 1)});
  ntenttilista = 0;
  const char* marks = "+-?-+++++";  // answers alternate from '+'
  for (int16_t i = 0; i < 9; ++i) tenttilista[ntenttilista++] = {i, 0, static_cast<uint8_t>(marks[i]), 0, 0};
  tenttilista[ntenttilista++] = {9, 0, '+', 0, 0};
  keys("{Enter}");
  tallennatentti(Kutsuja::kHarjoitus, 1);
  const std::string got = dir_.read("E261222.000");
  EXPECT_NE(got.find("      Tulos 7/10\r\n"
                     "\r\n      RASOS K-1\r\n"
                     "      Tulos 6/9.\r\n"
                     "      01001+%  01003 V  01005+%  01007+%  01009+%  \r\n"
                     "      01002-%  01004-%  01006+V  01008+V  \r\n"
                     "\r\n      RALII K-3\r\n"
                     "      Tulos 1/1.\r\n"
                     "      03001+%  \r\n\r\f"),
            std::string::npos)
      << got.substr(0, 400);
}

TEST_F(AnswerFileTest, AnswerFileTakesTheNextFreeNumberOfTheDay) {
  struct Case {
    platform::Date date;
    std::vector<std::string> present;
    std::string expected;
  };
  const Case cases[] = {
      {{1994, 12, 31}, {"E941231.000", "E941231.001"}, "E941231.002"},
      {{2003, 2, 9}, {}, "E030209.000"},
      {{2026, 12, 22}, {"E261222.001"}, "E261222.000"},
  };
  build_k_bank({k_group(0, 1, 2)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    backend().date = c.date;
    for (const auto& name : c.present) dir_.write(name, "x");
    ntenttilista = 0;
    tenttilista[ntenttilista++] = {0, 0, '+', 0, 0};
    keys("{Enter}");
    tallennatentti(Kutsuja::kHarjoitus, 1);
    EXPECT_TRUE(dir_.exists(c.expected));
    for (const auto& name : c.present) EXPECT_EQ(dir_.read(name), "x");
  }
}

TEST_F(AnswerFileTest, UnwritableDirectoryKeepsTheAnswersAndARetryWritesThemAll) {
  t1_exam("+-+-?+--++++");
  const std::string before = marks();
  auto hooked = std::make_unique<HookBackend>();
  HookBackend* b = hooked.get();
  platform::use_backend(std::move(hooked));
  // A directory that is gone cannot take a file, not even for root.
  const std::string gone = dir_.file("gone");
  ::mkdir(gone.c_str(), 0755);
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  ::rmdir(gone.c_str());

  // First the user gives up: the failure is reported and nothing is lost.
  keys("K {Esc}");
  tallennatentti(Kutsuja::kHarjoitus, 1);
  const std::string s = screen();
  EXPECT_NE(s.find("kirjoittaminen ei onnistu tiedostoon E261222.000\n"
                   "Tarkista, onko levyke kirjoitussuojattuK\n"
                   "kirjoittaminen ei onnistu tiedostoon E261222.000\n"
                   "Tarkista, onko levyke kirjoitussuojattuESC"),
            std::string::npos)
      << s;
  EXPECT_EQ(s.find("ovat nyt tiedostossa"), std::string::npos);
  EXPECT_EQ(marks(), before);

  // Then the fault is removed while the question waits, and K writes it.
  ruutu.clrscr();
  b->hook = [&] {
    if (screen().find("Tarkista") != std::string::npos && ::chdir(dir_.path().c_str()) != 0) std::abort();
  };
  ASSERT_EQ(::chdir("/"), 0);
  ::mkdir(gone.c_str(), 0755);
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  ::rmdir(gone.c_str());
  keys("K {Enter}");
  tallennatentti(Kutsuja::kHarjoitus, 1);
  EXPECT_NE(screen().find("Tentin vastaukset ovat nyt tiedostossa E261222.000"), std::string::npos);
  const std::string got = dir_.read("E261222.000");
  EXPECT_EQ(got, fixture("t1_answers.txt", got)) << "the complete file";
}

TEST_F(AnswerFileTest, DefaultNamesCarryTheIdentificationDateAndSequence) {
  struct Case {
    const char* viite;
    std::vector<std::string> present;
    const char* expected;  // positions 2 on
  };
  const Case cases[] = {
      {"007 1.1.2000 /5", {}, "0072612.221"},
      {"ab-", {}, "ABZ2612.221"},
      {"12", {}, "12Z2612.221"},
      {"7", {}, "7ZZ2612.221"},
      {"", {}, "ZZZ2612.221"},
      {"007", {"A0072612.221"}, "0072612.222"},
      {"007", {"D0072612.221"}, "0072612.222"},
      {"007", {"C0072612.221", "B0072612.222"}, "0072612.223"},
  };
  backend().date = {2026, 12, 22};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viite);
    for (const auto& name : c.present) dir_.write(name, "x");
    std::strcpy(tutkintoviite, c.viite);
    char nimi[13] = "A";
    vapaanimi(nimi);
    EXPECT_STREQ(nimi + 1, c.expected);
    for (const auto& name : c.present) ::unlink(dir_.file(name).c_str());
  }
  backend().date = {2000, 1, 1};
  std::strcpy(tutkintoviite, "007 1.1.2000 /5");
  char nimi[13] = "A";
  vapaanimi(nimi);
  EXPECT_STREQ(nimi, "A0070001.011");
}

TEST_F(AnswerFileTest, WhenTheDayIsFullTheLastSequenceIsOffered) {
  std::strcpy(tutkintoviite, "007");
  for (char c : std::string("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) dir_.write(std::string("B0072612.22") + c, "x");
  char nimi[13] = "C";
  vapaanimi(nimi);
  EXPECT_STREQ(nimi, "C0072612.22Z");
}

}  // namespace
