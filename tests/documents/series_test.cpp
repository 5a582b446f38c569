// SPDX-License-Identifier: MIT
// Exam series on paper through the exam-series menu: the control key's
// paper and template on the printer, a printer that cannot be opened, and
// the displayed entry writing files, the reference file and the template.
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "bank/lines.h"
#include "bank/modules.h"
#include "composition/exam_list.h"
#include "app/series_menu.h"
#include "documents/papers.h"
#include "documents/reference_file.h"
#include "documents/series.h"
#include "exercise/exam_setup.h"
#include "console/state.h"
#include "support/bank_builder.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

class SeriesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    build_t_bank(1, t1_exam_groups());
    paperiasu = 1;
    backend().date = {2026, 12, 22};
  }
  void TearDown() override {
    unsetenv("ZELVARIN_PRN");
    ProgramTest::TearDown();
  }
  static size_t count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
  }
  void mismatched_banks();
  void expect_screen_bank(int16_t pankissa);
  bool run(int16_t kutsuja, const std::string& script) {
    keys(script);
    return until_script_ends([&] { koesarja(static_cast<Kutsuja>(kutsuja)); });
  }
};

TEST_F(SeriesTest, ControlKeyPrintsPaperAndTemplateWithoutQuestions) {
  setenv("ZELVARIN_PRN", ("cat >> " + dir_.file("spool.out")).c_str(), 1);
  ASSERT_TRUE(run(2, "007 {Enter}"));
  const std::string s = screen();
  EXPECT_NE(s.find("Tutkinnon viite: 007"), std::string::npos);
  EXPECT_EQ(s.find("Pätevyystutkija"), std::string::npos) << "no hints for the control key";
  EXPECT_EQ(s.find("Talletanko"), std::string::npos);
  EXPECT_EQ(s.find("kaavaimen? K/E"), std::string::npos);
  EXPECT_EQ(s.find("ruotsiksi"), std::string::npos);
  EXPECT_NE(s.find("Kirjoitan koeväittämät paperille"), std::string::npos);
  EXPECT_NE(s.find("Kirjoitan kaavaimen paperille"), std::string::npos);
  const std::string spool = dir_.read("spool.out");
  EXPECT_EQ(count(spool, "Ohjelma: ZELVARIN versio 1.05 Ctrl-K\r\n"), 2u);
  EXPECT_EQ(count(spool, "      T1-moduli\r\n") % 2, 0u);
  EXPECT_NE(spool.find("      (  ) "), std::string::npos) << "empty boxes on the paper";
  EXPECT_NE(spool.find("      ( +)\r\n"), std::string::npos) << "answers on the template";
  EXPECT_EQ(sarjavalmis, 1);
}

TEST_F(SeriesTest, EscAtTheIdentificationOfTheControlKeyLeaves) {
  // The control key skips the question, so asking again would only ask the
  // identification again.
  ASSERT_TRUE(run(2, "{Esc}")) << "the series must end by itself";
  EXPECT_EQ(count(screen(), "Tutkinnon viite:"), 1u);
  EXPECT_EQ(screen().find("Kirjoitan"), std::string::npos);
}

// A printer that cannot be opened (mode 2 gives it up) and one that fails
// at the close: each report stays on the screen until a key, once for the
// paper and once for the template, and then the series ends by itself.
TEST_F(SeriesTest, PrinterFailuresStayOnTheScreenUntilAKey) {
  struct Case {
    const char* spooler;
    bool written;  // the documents were begun
  };
  for (const Case& c : {Case{"no-such-spooler-zel", false}, Case{"false", true}}) {
    SCOPED_TRACE(c.spooler);
    setenv("ZELVARIN_PRN", c.spooler, 1);
    ruutu.clrscr();
    EXPECT_FALSE(run(2, "007 {Enter}")) << "the first report did not wait";
    EXPECT_EQ(count(screen(), "PRN ei aukea"), 1u) << screen();
    EXPECT_NE(row(25).find("Enter  Jatka"), std::string::npos) << row(25);
    ruutu.clrscr();
    EXPECT_FALSE(run(2, "007 {Enter} {Enter}")) << "the second report did not wait";
    const std::string s = screen();
    EXPECT_EQ(count(s, "PRN ei aukea"), 2u) << s;
    EXPECT_EQ(s.find("Kirjoitan") != std::string::npos, c.written) << s;
    ruutu.clrscr();
    EXPECT_TRUE(run(2, "007 {Enter} {Enter} {Enter}")) << "the series must end by itself";
  }
}

TEST_F(SeriesTest, ASpoolerThatFailsIsReportedForPaperAndTemplate) {
  setenv("ZELVARIN_PRN", "cat >/dev/null; exit 3", 1);
  run(2, "007 {Enter} {Enter}");  // the paper's report waits for a key
  EXPECT_EQ(count(screen(), "PRN ei aukea"), 2u) << screen();
}

TEST_F(SeriesTest, MenuEntryWritesFilesTheReferenceFileAndTheTemplate) {
  // Draw; identification; paper to the default file; save the references;
  // template (default yes) to its default file; no second language.
  ASSERT_TRUE(run(1, "A 007 {Space} 1.1.2000 {Space} /5 {Enter} T {Enter} K viite.ref {Enter} {Enter} T {Enter} {Enter}"));
  EXPECT_TRUE(dir_.exists("A0072612.221"));
  EXPECT_TRUE(dir_.exists("C0072612.221"));
  EXPECT_FALSE(dir_.exists("B0072612.221"));
  const std::string ref = dir_.read("viite.ref");
  EXPECT_EQ(ref.rfind("007 1.1.2000 /5\r\nT1.TXT T1-1\r\n", 0), 0u);
  EXPECT_EQ(count(ref, "\r\n"), static_cast<size_t>(2 + ntenttilista));
  const std::string s = screen();
  EXPECT_NE(s.find("Kirjoitan kaavaimen tiedostoon C0072612.221"), std::string::npos);
  EXPECT_NE(dir_.read("A0072612.221").find("      Radioamatööritutkinto 007 1.1.2000 /5"), std::string::npos);
}

TEST_F(SeriesTest, DocumentLetterFollowsKindAndDocumentLanguage) {
  struct Case {
    int16_t kieli, tekstikieli, laji;
    const char* script;
    const char* name;
  };
  const Case cases[] = {
      {0, 0, 0, "T {Enter}", "A0072612.221"},
      {0, 1, 0, "T {Enter}", "B0072612.221"},
      {0, 0, 1, "T {Enter}", "C0072612.221"},
      {1, 1, 1, "F {Enter}", "D0072612.221"},
  };
  std::strcpy(tutkintoviite, "007");
  ntenttilista = 0;
  tenttilista[ntenttilista++] = {0, 4, ' ', 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kieli = c.kieli;
    tekstikieli = c.tekstikieli;
    char nimi[13] = "A0072612.221";
    keys(c.script);
    ASSERT_TRUE(until_script_ends([&] { tulostadokumentti(Kutsuja::kHarjoitus, c.laji, nimi, kEtuliite); }));
    EXPECT_TRUE(dir_.exists(c.name));
  }
}

TEST_F(SeriesTest, ListFromAReferenceFileIsPrintedWithoutAskingToSaveIt) {
  dir_.write("SARJA.REF", "123 tiedostosta\r\nT1.TXT T1-1\r\n01001\r\n01001A\r\n01001B\r\n\r\f");
  ASSERT_TRUE(run(1, "L sarja.ref {Enter} E {Enter} T {Enter} E {Enter}"));
  const std::string s = screen();
  EXPECT_EQ(s.find("Tutkinnon viite"), std::string::npos) << "the file names the exam";
  EXPECT_EQ(s.find("Talletanko"), std::string::npos);
  const std::string paper = dir_.read("A1232612.221");
  EXPECT_NE(paper.find("Radioamatööritutkinto 123 tiedostosta"), std::string::npos);
  EXPECT_NE(paper.find("        1. (01001) "), std::string::npos);
  EXPECT_EQ(ntenttilista, 3);
}

// A file that cannot be read gives a drawn exam: its paper has no other
// record than the reference file, so that file is offered.
TEST_F(SeriesTest, AnExamDrawnForAnUnreadableFileIsOfferedItsReferenceFile) {
  ASSERT_TRUE(run(1, "L puuttuu.ref {Enter} E {Enter} {Enter} T {Enter} K viite.ref {Enter} {Enter} T {Enter} {Enter}"));
  ASSERT_TRUE(dir_.exists("viite.ref"));
  const std::string ref = dir_.read("viite.ref");
  EXPECT_NE(ref.find("T1.TXT T1-1\r\n"), std::string::npos) << ref;
  EXPECT_EQ(count(ref, "\r\n"), static_cast<size_t>(2 + ntenttilista));
}

// The bundled T1 banks: the copy in the other language gets B and D, and the
// screen bank comes back in the interface language.
TEST_F(SeriesTest, SecondLanguageCopyOnTheRealBanks) {
  hakupaikka[0] = ZELVARIN_BUILD_DIR;
  std::memset(saatavilla, 1, sizeof saatavilla);
  paperiasu = 0;
  ASSERT_GT(lataamoduli(1, 0, 0), 0);
  ASSERT_TRUE(run(1, "A 007 {Enter} T {Enter} E {Enter} T {Enter} K T {Enter} {Enter} T {Enter}"));
  for (const char* name : {"A0072612.221", "B0072612.221", "C0072612.221", "D0072612.221"})
    EXPECT_TRUE(dir_.exists(name)) << name;
  const std::string b = dir_.read("B0072612.221");
  EXPECT_NE(b.find("      Radioamatörexam 007"), std::string::npos);
  EXPECT_NE(b.find("      T1-modul\r\n"), std::string::npos);
  EXPECT_NE(b.find("      Data: T1S.TXT "), std::string::npos) << "the copy names its own files";
  EXPECT_NE(b.find("      Program: ZELVARIN versio 1.05\r\n"), std::string::npos);
  EXPECT_EQ(b.find("Tiedostot"), std::string::npos);
  const std::string a = dir_.read("A0072612.221");
  EXPECT_EQ(a.find("Radioamatörexam"), std::string::npos);
  EXPECT_NE(a.find("      Tiedostot: T1.TXT "), std::string::npos);
  EXPECT_NE(dir_.read("D0072612.221").find("      Data: T1S.TXT "), std::string::npos);
  EXPECT_EQ(ladattukieli, 0);
  EXPECT_EQ(tekstikieli, 0);
  EXPECT_EQ(paperiasu, 0);
  EXPECT_EQ(rivi.maxlen, 67) << "the screen's own width";
}

// The bundled Finnish T1 bank with a Swedish one of a single stem, loaded in
// Finnish at the screen's width.
void SeriesTest::mismatched_banks() {
  {
    std::ifstream in(std::string(ZELVARIN_BUILD_DIR) + "/T1.TXT", std::ios::binary);
    std::ofstream out(program_dir_ + "/T1.TXT", std::ios::binary);
    out << in.rdbuf();
  }
  data_file("T1S.TXT", "Kort\"1\n01001 * GRUPP\n01001 % Stam\n01001A+ Ett\n01001B- Tva\n"
                       "01001C+ Tre\n01001D- Fyra\n");
  std::memset(saatavilla, 1, sizeof saatavilla);
  paperiasu = 0;
  ASSERT_GT(lataamoduli(1, 0, 0), 0);
}

// After a refused reload: the Finnish bank at the screen's width, and every
// entry of the list in it.
void SeriesTest::expect_screen_bank(int16_t pankissa) {
  EXPECT_EQ(ladattukieli, 0);
  EXPECT_EQ(nkyseptr, pankissa);
  EXPECT_EQ(paperiasu, 0);
  EXPECT_EQ(rivi.maxlen, 67);
  ASSERT_EQ(ntenttilista, 75);
  for (int16_t i = 0; i < ntenttilista; ++i) {
    ASSERT_LT(tenttilista[i].kyse, nkyseptr);
    EXPECT_NE(vaite_of(tenttilista[i]), nullptr);
  }
}

// A copy's bank that lacks a drawn statement: the copy is refused with the
// reference reader's report, and the screen bank in the interface language
// comes back with every entry of the list found again.
TEST_F(SeriesTest, CopyFromABankLackingADrawnStatementIsRefused) {
  mismatched_banks();
  const int16_t pankissa = nkyseptr;
  // The series ends after the report's Enter, as after a failed reload.
  ASSERT_TRUE(run(1, "A 007 {Enter} T {Enter} E {Enter} T {Enter} K {Enter}"));
  EXPECT_NE(screen().find("ei löydy tietopankista T1S.TXT"), std::string::npos) << screen();
  EXPECT_NE(screen().find("Väittämää Kort "), std::string::npos) << "named by the copy's bank";
  EXPECT_TRUE(dir_.exists("A0072612.221"));
  EXPECT_FALSE(dir_.exists("B0072612.221"));
  expect_screen_bank(pankissa);
}

// The paper layout of a document in a language whose bank lacks a listed
// statement: the document is refused before its destination is asked for.
TEST_F(SeriesTest, PaperFromABankLackingAListedStatementAsksForNoDestination) {
  mismatched_banks();
  const int16_t pankissa = nkyseptr;
  int16_t virallinen = 0, sivuja = 0;
  ASSERT_EQ(tenttiin(Kutsuja::kOhjausnappain, Kyselytapa::kArvottu, virallinen, sivuja), 0);
  tekstikieli = 1;
  ruutu.clrscr();
  char nimi[kNimirunko + 1] = "A";
  vapaanimi(nimi);
  keys("{Enter}");
  int16_t tulos = 0;
  ASSERT_TRUE(until_script_ends([&] { tulos = tulostadokumentti(Kutsuja::kKoesarja, 0, nimi, kEtuliite); }));
  EXPECT_EQ(tulos, -1);
  EXPECT_NE(row(1).find("ei löydy tietopankista T1S.TXT"), std::string::npos) << screen();
  EXPECT_EQ(screen().find("Kirjoittimelle"), std::string::npos);
  EXPECT_FALSE(dir_.exists("B0072612.221"));
  expect_screen_bank(pankissa);
}

TEST_F(SeriesTest, ExaminersOwnChoiceIsPrintedWithEmptyBoxes) {
  // V; identification; past the instructions; X selects the first statement;
  // F10 accepts; the paper to its default file; no references, no template.
  ASSERT_TRUE(run(1, "V 007 {Enter} {Enter} X {F10} T {Enter} E E E"));
  const std::string paper = dir_.read("A0072612.221");
  EXPECT_EQ(ntenttilista, 5) << "the stem and its four sub-statements";
  EXPECT_EQ(count(paper, "      (  ) "), 4u) << paper;
  EXPECT_EQ(paper.find("( X)"), std::string::npos);
}

// After the first language's reference file the copy gets its own question
// and its file names the copy's data files.
TEST_F(SeriesTest, EachLanguageCopyOffersItsOwnReferenceFile) {
  hakupaikka[0] = ZELVARIN_BUILD_DIR;
  std::memset(saatavilla, 1, sizeof saatavilla);
  paperiasu = 0;
  ASSERT_GT(lataamoduli(1, 0, 0), 0);
  ASSERT_TRUE(run(1, "A 007 {Enter} T {Enter} K fi.ref {Enter} E K T {Enter} K sv.ref {Enter} E"));
  const std::string fi = dir_.read("fi.ref"), sv = dir_.read("sv.ref");
  EXPECT_EQ(fi.rfind("007\r\nT1.TXT ", 0), 0u);
  EXPECT_EQ(sv.rfind("007\r\nT1S.TXT ", 0), 0u);
  // The same statements in the same order under each file's part line.
  EXPECT_EQ(fi.substr(fi.find("\r\n", 5)), sv.substr(sv.find("\r\n", 5)));

  ruutu.clrscr();
  int16_t virallinen = 0;
  keys("sv.ref {Enter} E E {Enter}");
  EXPECT_TRUE(until_script_ends([&] { EXPECT_EQ(viitteenluku(virallinen), 0); }));
  EXPECT_EQ(ladattukieli, 1);
}

TEST_F(SeriesTest, SelectionWithoutMarksPrintsNothing) {
  // V: the examiner's own choice; Esc leaves the selection unaccepted.
  run(1, "V 007 {Enter} {Esc}");
  EXPECT_EQ(screen().find("Kirjoitan"), std::string::npos);
  EXPECT_FALSE(dir_.exists("A0072612.221"));
}

}  // namespace
