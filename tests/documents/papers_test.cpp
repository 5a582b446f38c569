// Exam papers and answer templates, byte for byte, and the statement blocks
// they are made of.
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>

#include "bank/lines.h"
#include "bank/modules.h"
#include "composition/exam_list.h"
#include "console/output.h"
#include "documents/papers.h"
#include "documents/statement_text.h"
#include "platform/cp437.h"
#include "support/bank_builder.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

std::string fixture_path(const std::string& name) {
  return std::string(ZELVARIN_SOURCE_DIR) + "/tests/fixtures/documents/" + name;
}

std::string read_fixture(const std::string& name) {
  std::ifstream f(fixture_path(name), std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class PapersTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    paperiasu = 1;  // the hand-built bank counts as broken for paper already
    std::snprintf(tutkintoviite, sizeof tutkintoviite, "007 1.1.2000 /5");
  }
  // Every bank entry in order; stems followed by their sub-statements.
  void list_whole_bank(char merkki = ' ') {
    ntenttilista = 0;
    for (int16_t i = 0; i < nkyseptr; ++i) {
      Kyse* k = kyseptr[i];
      if (!alavaitteet()) {
        tenttilista[ntenttilista++] = {i, 0, static_cast<uint8_t>(merkki), 0, 0};
        continue;
      }
      tenttilista[ntenttilista++] = {i, 4, static_cast<uint8_t>(merkki), 0, 0};
      for (Vaite* v = k->seuraava; v != nullptr; v = v->seuraava)
        if (v->kirjain >= 'A') tenttilista[ntenttilista++] = {i, v->kirjain, static_cast<uint8_t>(merkki), 0, 0};
    }
  }
  std::string write_paper(int16_t tapa, int16_t kaavain) {
    const std::string path = dir_.file("out.txt");
    EXPECT_TRUE(tuloste.avaa(platform::open_file_sink(path), 0, "OUT.TXT"));
    kirjoitakoe(tapa, &tuloste, kaavain, kEtuliite);
    EXPECT_FALSE(tuloste.auki()) << "the end marker closes the document";
    return dir_.read("out.txt");
  }
  // Compares with the expected file; ZELVARIN_UPDATE_FIXTURES rewrites it.
  void expect_fixture(const std::string& got, const std::string& name) {
    if (std::getenv("ZELVARIN_UPDATE_FIXTURES") != nullptr) {
      std::ofstream(fixture_path(name), std::ios::binary) << got;
    }
    EXPECT_EQ(got, read_fixture(name)) << name;
  }
};

// Three-line K statements make two pages from a small bank.
std::vector<KGroup> k_paper_bank() {
  auto group = [](int osa, int numero, const std::string& otsikko, int count) {
    KGroup g{osa, numero, otsikko, {}};
    for (int n = 1; n <= count; ++n) {
      char t[160];
      std::snprintf(t, sizeof t, "Väite %02d%03d ensimmäinen rivi\ntoinen  rivi\nkolmas rivi", numero, n);
      g.kyset.push_back({n % 2 ? '+' : '-', t, "", -1});
    }
    return g;
  };
  return {group(0, 1, "HÄTÄLIIKENNE", 7), group(0, 2, "", 6), group(1, 4, "", 2), group(2, 7, "", 1)};
}

TEST_F(PapersTest, KPaperAndItsTemplate) {
  build_k_bank(k_paper_bank());
  list_whole_bank();
  const std::string paper = write_paper(1, 0);
  expect_fixture(paper, "k_paper.txt");
  const std::string tmpl = write_paper(1, 1);
  expect_fixture(tmpl, "k_template.txt");

  // The template has the paper's pages: same form feeds, same page heads.
  auto count = [](const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(paper, "\f"), 2u);
  EXPECT_EQ(count(tmpl, "\f"), 2u);
  EXPECT_NE(paper.find("sivu 2(2)"), std::string::npos);
  EXPECT_NE(tmpl.find("sivu 2(2)"), std::string::npos);
  EXPECT_EQ(tmpl.find("rivi"), std::string::npos) << "no statement text on the template";
}

TEST_F(PapersTest, T1PaperNumbersStemsAndBoxesSubStatements) {
  build_t_bank(1, {t_group(1, 2, 3, "PERUSTEET"), t_group(3, 1, 2)});
  list_whole_bank();
  expect_fixture(write_paper(2, 0), "t1_paper.txt");
}

TEST_F(PapersTest, SwedishPaperUsesTheDocumentLanguage) {
  build_k_bank({k_group(0, 1, 1)});
  list_whole_bank();
  tekstikieli = 1;
  std::string paper = write_paper(1, 0);
  EXPECT_NE(paper.find("Radioamat\x94rexam 007"), std::string::npos);
  EXPECT_NE(paper.find("*** P\x86st\x86" "endegrupp 1 ***"), std::string::npos);
  EXPECT_NE(paper.find("      K-modul\r\n"), std::string::npos);
  EXPECT_NE(paper.find("sida 1(1)"), std::string::npos);
}

TEST_F(PapersTest, PageHeaderGoesThroughTheTranslation) {
  build_k_bank({k_group(0, 1, 1)});
  list_whole_bank();
  tulostinmuunnos = 1;
  std::string paper = write_paper(1, 0);
  EXPECT_EQ(paper.rfind("      Radioamat\xF6\xF6ritutkinto 007 1.1.2000 /5", 0), 0u);
  EXPECT_NE(paper.find("V\xE4iteryhm\xE4 1"), std::string::npos);
  EXPECT_EQ(tulostinmuunnos, -1);
}

struct BlockCase {
  const char* name;
  uint8_t kehys, kaavain;
  char laatikko;
  uint8_t kirjain;
  int16_t numero;
  const char* bytes;
  int16_t lines;
};

// Writes each block of entry 0 once counting and once for real, then
// compares the bytes, the line count and the two passes.
void check_blocks(const testing_support::TempDir& dir, std::span<const BlockCase> cases) {
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(tuloste.avaa(platform::open_file_sink(dir.file(c.name)), 0, c.name));
    int16_t counted = tekstita(&tuloste, 0, c.kehys, c.kaavain, c.laatikko, 0, c.kirjain, c.numero);
    int16_t written = tekstita(&tuloste, 1, c.kehys, c.kaavain, c.laatikko, 0, c.kirjain, c.numero);
    tulosta(&tuloste, "|");
    tuloste.sulje();
    EXPECT_EQ(dir.read(c.name), std::string(c.bytes) + "|");
    EXPECT_EQ(written, c.lines);
    EXPECT_EQ(counted, written) << "the counting pass must agree";
  }
}

TEST_F(PapersTest, StatementBlocksOfK) {
  build_k_bank({{0, 3, "", {{'+', "Ensimmäinen  rivi\ntoinen rivi", "", -1}}}});
  const BlockCase cases[] = {
      {"blank box", 2, 0, ' ', 0, 7,
       "\r\n       7. (  ) (03001) Ensimm\x84inen rivi\r\n               toinen rivi\r\n", 3},
      {"template", 2, 1, '+', 0, 7, "\r\n       7. ( +) (03001) \r\n               \r\n", 3},
  };
  check_blocks(dir_, cases);
}

TEST_F(PapersTest, StatementBlocksOfT) {
  build_t_bank(1, {{2, "", {{"Runko\nsen jatko", {{'A', '-', "Ala  yksi", "", -1}, {'B', '+', "Ala kaksi\njatkuu", "", -1}}}}}});
  const BlockCase cases[] = {
      {"stem", 0, 0, '%', 4, 5,
       "\r\n        5. (02001) Runko\r\n           sen jatko\r\n\r\n", 4},
      {"sub", 2, 0, '-', 'A', 5, "      ( -) Ala yksi\r\n", 1},
      {"sub of two lines", 2, 0, ' ', 'B', 5, "      (  ) Ala kaksi\r\n           jatkuu\r\n", 2},
      {"sub on template", 2, 1, '+', 'B', 5, "      ( +)\r\n           \r\n", 2},
  };
  check_blocks(dir_, cases);
}

// A title of two lines: both on the paper with the margin, and the group's
// height counts the second.
TEST_F(PapersTest, ATwoLineTitleKeepsTheMarginAndCountsItsLine) {
  build_k_bank({KGroup{0, 1, "HÄTÄLIIKENNE", {{'+', "Yksi."}}}, KGroup{0, 2, "ASEMAN\nTURVALLISUUS", {{'+', "Kaksi."}}}});
  list_whole_bank();
  EXPECT_EQ(ryhmankorkeus(1), ryhmankorkeus(0) + 1);
  const std::string paper = platform::cp437_to_utf8(write_paper(0, 0));
  EXPECT_NE(paper.find("\r\n      *** ASEMAN\r\n      TURVALLISUUS ***\r\n"), std::string::npos) << paper;
}

TEST_F(PapersTest, GroupHeightCountsHeadsAndLines) {
  build_t_bank(1, {t_group(1, 2, 3), t_group(2, 1, 2)});
  list_whole_bank();
  // Two stems of one line (2 + 1 each), six one-line subs, plus 2.
  EXPECT_EQ(ryhmankorkeus(0), 2 * 3 + 6 + 2);
  EXPECT_EQ(ryhmankorkeus(8), 3 + 2 + 2);
}

}  // namespace
