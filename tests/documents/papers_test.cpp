// SPDX-License-Identifier: MIT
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
    kirjoitakoe(static_cast<Kutsuja>(tapa), &tuloste, kaavain, kEtuliite);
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
  EXPECT_NE(paper.find("Radioamatörexam 007"), std::string::npos);
  EXPECT_NE(paper.find("*** Påståendegrupp 1 ***"), std::string::npos);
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

// Where each answer box stands: (page, line) of every "( c)" in its head.
std::vector<std::pair<int, int>> box_positions(const std::string& doc) {
  std::vector<std::pair<int, int>> out;
  int page = 1, line = 1;
  size_t start = 0;
  for (;;) {
    size_t end = doc.find("\r\n", start);
    std::string text = doc.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!text.empty() && text[0] == '\f') {
      ++page;
      line = 1;
      text.erase(0, 1);
    }
    // A head: the margin, for K the number, then the box of three characters.
    size_t box = text.find("( ");
    if (text.rfind("      ", 0) == 0 && box != std::string::npos && box + 3 < text.size() && text[box + 3] == ')' &&
        text.find_first_not_of(" 0123456789.", 0) == box)
      out.push_back({page, line});
    if (end == std::string::npos) break;
    start = end + 2;
    ++line;
  }
  return out;
}

// Statements of one to four lines, so that pages end on blocks of every height.
std::vector<KGroup> k_varied_bank(int groups, int per_group) {
  std::vector<KGroup> out;
  for (int g = 1; g <= groups; ++g) {
    KGroup group{(g - 1) * 3 / groups, g, g == 1 ? "OTSIKKO" : "", {}};
    for (int n = 1; n <= per_group; ++n) {
      std::string t = "Väite " + std::to_string(n);
      for (int r = 1; r < (n + g) % 4 + 1; ++r) t += "\nrivi " + std::to_string(r + 1);
      group.kyset.push_back({n % 2 ? '+' : '-', t, "", -1});
    }
    out.push_back(group);
  }
  return out;
}

std::vector<TGroup> t_varied_bank(int groups, int stems) {
  std::vector<TGroup> out;
  for (int g = 1; g <= groups; ++g) {
    TGroup group{g, "", {}};
    for (int n = 1; n <= stems; ++n) {
      std::string runko = "Runko " + std::to_string(n);
      for (int r = 1; r < (n + g) % 3 + 1; ++r) runko += "\njatko " + std::to_string(r);
      TStem s(runko);
      for (int j = 0; j < 4; ++j) {
        std::string ala = "Ala " + std::string(1, static_cast<char>('A' + j));
        for (int r = 1; r < (n + j) % 4 + 1; ++r) ala += "\nlisää " + std::to_string(r);
        s.alat.push_back({static_cast<char>('A' + j), j % 2 ? '-' : '+', ala, "", -1});
      }
      group.kyset.push_back(s);
    }
    out.push_back(group);
  }
  return out;
}

TEST_F(PapersTest, TemplateBoxesStandWhereThePaperHasThem) {
  struct Case {
    const char* name;
    int module;  // 0 K, 1 T1
    int kieli;
    int groups, per_group;
    int pages;  // at least
  };
  const Case cases[] = {
      {"K one page", 0, 0, 1, 3, 1},         {"K several pages", 0, 0, 6, 12, 4},
      {"K Swedish, several pages", 0, 1, 6, 12, 4}, {"T1 one page", 1, 0, 1, 2, 1},
      {"T1 several pages", 1, 0, 5, 5, 4},    {"T1 Swedish, several pages", 1, 1, 5, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_bank_state();
    if (c.module == 0) build_k_bank(k_varied_bank(c.groups, c.per_group), c.kieli);
    else build_t_bank(1, t_varied_bank(c.groups, c.per_group), c.kieli);
    kieli = tekstikieli = static_cast<int16_t>(c.kieli);
    list_whole_bank();
    const std::string paper = write_paper(1, 0);
    const std::string tmpl = write_paper(1, 1);
    const auto on_paper = box_positions(paper), on_template = box_positions(tmpl);
    int boxes = 0;
    for (int16_t i = 0; i < ntenttilista; ++i) boxes += !(alavaitteet() && !on_alavaite(tenttilista[i]));
    EXPECT_EQ(static_cast<int>(on_paper.size()), boxes) << "every box is found";
    EXPECT_GE(on_paper.back().first, c.pages);
    EXPECT_EQ(on_template, on_paper);
    EXPECT_EQ(std::count(tmpl.begin(), tmpl.end(), '\n'), std::count(paper.begin(), paper.end(), '\n'))
        << "the same number of lines in all";
  }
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
       "\r\n       7. (  ) (03001) Ensimmäinen rivi\r\n               toinen rivi\r\n", 3},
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
