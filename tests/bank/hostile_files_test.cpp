// SPDX-License-Identifier: MIT
// Damaged and hostile statement files read by the whole program: each fault
// is reported, the bank keeps only what the reader could gather, and the
// program goes on to its menu (or ends with status 3 where a file is not
// official or the user ends an overlong-line report with '*').
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bank/checksum.h"
#include "bank/modules.h"
#include "bank/reader.h"
#include "bank/sealing.h"
#include "bank_fixture.h"

namespace {

using bank_test::utf8;
using bank_test::with_trailer;

// Counts of a text in a text.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++n;
  return n;
}

std::vector<std::string> lines_of(const char* cp437) {
  std::vector<std::string> out;
  if (cp437 == nullptr) return out;
  std::string t = utf8(cp437);
  size_t start = 0;
  for (size_t i; (i = t.find("\r\n", start)) != std::string::npos; start = i + 2)
    out.push_back(t.substr(start, i - start));
  out.push_back(t.substr(start));
  return out;
}

std::string joined(const char* cp437) {
  std::string s;
  for (const std::string& l : lines_of(cp437)) s += l;
  return s;
}

std::string without_blanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

class HostileFiles : public bank_test::BankTest {
 protected:
  void SetUp() override {
    BankTest::SetUp();
    alarm(60);  // a reader that stops advancing fails instead of hanging
    data_file("RAMAA", "K-2\"1\n01001 + Osa kaksi.\n");
    data_file("RALII", "K-3\"1\n01001 - Osa kolme.\n");
  }
  void TearDown() override {
    alarm(0);
    BankTest::TearDown();
  }
  // A fresh program and no captured output for the next case.
  void fresh() {
    ProgramTest::TearDown();
    ProgramTest::SetUp();
    ::unlink(dir_.file("stdout.txt").c_str());
  }
  // The program's standard-output reports of all runs since fresh().
  std::string out() { return dir_.read("stdout.txt"); }
  // Runs the program with its standard output going to stdout.txt.
  int captured(const std::vector<std::string>& args) {
    std::fflush(stdout);
    int saved = ::dup(STDOUT_FILENO);
    int fd = ::open(dir_.file("stdout.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
    int status = run_program(args);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return status;
  }
  // Module K in Finnish through the menu: K, the keys the reports wait for,
  // Enter at the end of the loading screen, X.
  int run_k(const std::string& report_keys, std::vector<std::string> args = {"SU"}) {
    keys("K " + report_keys + " {Enter} X");
    return captured(args);
  }
  int run_t1(const std::string& report_keys) {
    keys("T1 " + report_keys + " {Enter} X");
    return captured({"SU"});
  }
  // The entry with group number g and statement number n, or null.
  static const Kyse* entry(int osa, int g, int n) {
    for (int i = 0; i < nkyseptr; ++i) {
      const Kyse* k = kyseptr[i];
      if (k->osa == osa && ryhmat[k->osa][k->ryhma].numero == g && k->numero == n) return k;
    }
    return nullptr;
  }
};

TEST_F(HostileFiles, AWordLongerThanTheLineIsBrokenAtTheWidthAndReadingGoesOn) {
  struct Case {
    const char* name;
    int module;  // 0 K (first lines 59 wide), 1 T1 (67)
    int width;  // of the first line
  };
  for (const Case c : {Case{"K statement", 0, 59}, Case{"T1 stem", 1, 67}}) {
    SCOPED_TRACE(c.name);
    fresh();
    const std::string word(150, 'x');
    if (c.module == 0)
      data_file("RASOS", "K-1\"1\n01001 + alku " + word + " loppu\n01002 - Toinen.\n");
    else
      data_file("T1.TXT", "T1\"1\n01001 % alku " + word + " loppu\n01001A+ a\n01001B- b\n"
                          "01001C+ c\n01001D- d\n01002 % Toinen.\n01002A+ a\n01002B- b\n01002C+ c\n"
                          "01002D- d\n");
    EXPECT_EQ(c.module == 0 ? run_k("") : run_t1(""), 0) << screen();
    const Kyse* k = entry(0, 1, 1);
    ASSERT_NE(k, nullptr);
    ASSERT_NE(k->teksti, nullptr);
    const auto lines = lines_of(k->teksti);
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_LE(static_cast<int>(platform::utf8_to_cp437(lines[i]).size()), i == 0 ? c.width : 67)
          << lines[i];
    // Only blanks and line breaks may go, never a character of the word.
    EXPECT_EQ(without_blanks(joined(k->teksti)), "alku" + word + "loppu");
    EXPECT_EQ(static_cast<size_t>(k->rivit), lines_of(k->teksti).size());
    ASSERT_NE(entry(0, 1, 2), nullptr);
    EXPECT_EQ(utf8(entry(0, 1, 2)->teksti), "Toinen.");
  }
}

TEST_F(HostileFiles, ATextLongerThanTheBufferIsCutAndReportedOnce) {
  // 1 500 characters of words on lines of 60, far beyond the 1 023 the
  // buffer keeps.
  std::string pitka;
  for (int i = 0; i < 150; ++i) pitka += "sana" + std::to_string(i % 10) + "abcd" + (i % 6 == 5 ? "\n" : " ");
  pitka.pop_back();
  struct Case {
    const char* name;
    std::string file;
    char kind;
  };
  const Case cases[] = {
      {"statement", "K-1\"1\n01001 + " + pitka + "\n01002 - Toinen.\n", '+'},
      {"explanation", "K-1\"1\n01001 + Lyhyt.\n01001 ! " + pitka + "\n01002 - Toinen.\n", '!'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    data_file("RASOS", c.file);
    EXPECT_EQ(run_k("{Space}"), 0) << screen();
    EXPECT_EQ(count(out(), "01001 'teksti liian pitkä'"), 1) << out();
    const Kyse* k = entry(0, 1, 1);
    ASSERT_NE(k, nullptr);
    const char* cut = c.kind == '+' ? k->teksti : k->seloste;
    ASSERT_NE(cut, nullptr);
    EXPECT_LT(std::strlen(cut), static_cast<size_t>(kTxtbuf));
    EXPECT_GT(std::strlen(cut), 900u);
    // What is kept is the start of the text, whole words broken only at lines.
    std::string unbroken;
    for (char ch : pitka)
      if (ch != ' ' && ch != '\n') unbroken += ch;
    std::string kept = without_blanks(joined(cut));
    EXPECT_EQ(unbroken.compare(0, kept.size(), kept), 0) << kept;
    ASSERT_NE(entry(0, 1, 2), nullptr);
    EXPECT_EQ(utf8(entry(0, 1, 2)->teksti), "Toinen.");
  }
}

TEST_F(HostileFiles, ASixteenthGroupIsRefusedOnceAndTheFifteenFirstStay) {
  std::string file = "K-1\"1\n";
  for (int g = 1; g <= 16; ++g) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%02d001 * RYHMÄ %d\n%02d001 + Väite %d.\n", g, g, g, g);
    file += buf;
  }
  data_file("RASOS", file);
  EXPECT_EQ(run_k("{Space}"), 0) << screen();
  EXPECT_EQ(count(out(), "16001 'liikaa väiteryhmiä'"), 1) << out();
  EXPECT_EQ(nryhmat[0], 15);
  EXPECT_EQ(utf8(ryhmat[0][14].otsikko), "RYHMÄ 15");
  EXPECT_EQ(entry(0, 16, 1), nullptr);
  ASSERT_NE(entry(0, 15, 1), nullptr);
  EXPECT_EQ(utf8(entry(0, 15, 1)->teksti), "Väite 15.");
  for (int i = 0; i < nkyseptr; ++i) EXPECT_LT(kyseptr[i]->ryhma, kRyhmia);
  EXPECT_EQ(ladattu[0], 1);
}

TEST_F(HostileFiles, NulAndFfBytes) {
  const std::string head = platform::utf8_to_cp437("K-1\"1\n01001 + Alku.\n");
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> args;
    std::string second;    // text of 01002, empty when it must be missing
    bool third;            // 01003 is in the bank
    std::string reported;  // on standard output, empty for nothing
  };
  const Case cases[] = {
      {"NUL dropped silently", with_trailer(head + "01002 - Kes" + std::string(1, '\0') + "ken.\n01003 + K.\n"),
       {"SU"}, "Kesken.", true, ""},
      {"NUL reported with 0", with_trailer(head + "01002 - Kes" + std::string(1, '\0') + "ken.\n01003 + K.\n"),
       {"SU", "0"}, "Kesken.", true, "NULL tekstissä: 01002 - Kes"},
      {"0xFF ends the data without a test", head + "01002 - Ennen\xFF" "jälkeen\n01003 + K.\n",
       {"SU"}, "Ennen", false, ""},
      {"0xFF as the first byte", std::string("\xFF") + head, {"SU"}, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    raw_file("RASOS", c.bytes);
    EXPECT_EQ(run_k("", c.args), 0) << screen();
    EXPECT_EQ(screen().find("ei ole virallinen"), std::string::npos) << screen();
    const Kyse* second = entry(0, 1, 2);
    if (c.second.empty()) {
      EXPECT_EQ(second, nullptr);
    } else {
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(utf8(second->teksti), c.second);
    }
    EXPECT_EQ(entry(0, 1, 3) != nullptr, c.third);
    if (c.reported.empty()) EXPECT_EQ(out().find("NULL"), std::string::npos) << out();
    else EXPECT_NE(out().find(c.reported), std::string::npos) << out();
    EXPECT_EQ(ladattu[0], 1);
  }
}

TEST_F(HostileFiles, OverlongLinesWaitOncePerDroppedByteAndKeep350) {
  for (int length : {351, 10000}) {
    SCOPED_TRACE(length);
    fresh();
    std::string line = "01001 + ";
    while (static_cast<int>(line.size()) < length) line += "sana ";
    line.resize(static_cast<size_t>(length));
    line.back() = 'z';
    data_file("RASOS", "K-1\"1\n" + line + "\n01002 - Toinen.\n");
    const int dropped = length - 350;
    std::string report_keys;
    for (int i = 0; i < dropped + 1; ++i) report_keys += "{Space} ";
    EXPECT_EQ(run_k(report_keys), 0) << screen();
    EXPECT_EQ(backend().keys_left(), 0u);
    EXPECT_GE(beeps(), 3);
    const Kyse* k = entry(0, 1, 1);
    ASSERT_NE(k, nullptr);
    std::string kept = line.substr(8, 350 - 8);
    while (kept.back() == ' ') kept.pop_back();
    std::string flowing;
    for (const std::string& l : lines_of(k->teksti)) flowing += (flowing.empty() ? "" : " ") + l;
    EXPECT_EQ(flowing, kept);
    ASSERT_NE(entry(0, 1, 2), nullptr);
  }
}

TEST_F(HostileFiles, StarAtAnOverlongLineReportEndsWithStatus3) {
  data_file("RASOS", "K-1\"1\n01001 + " + std::string(360, 'a') + "\n");
  EXPECT_EQ(run_k("*"), 3);
}

TEST_F(HostileFiles, HeadsWithNothingAfterThemAreLost) {
  data_file("RASOS",
            "K-1\"1\n01001 + Ensimmäinen\n01002 -\njatkuu tässä.\n01003 !\n01004 *\n01005 + Viides.\n");
  EXPECT_EQ(run_k(""), 0) << screen();
  EXPECT_EQ(nkyseptr, 4);  // 01001, 01005 and the two clean parts
  ASSERT_NE(entry(0, 1, 1), nullptr);
  // The lost head still ends the logical line before it.
  EXPECT_EQ(lines_of(entry(0, 1, 1)->teksti), (std::vector<std::string>{"Ensimmäinen", "jatkuu tässä."}));
  EXPECT_EQ(entry(0, 1, 1)->rivit, 2);
  EXPECT_EQ(entry(0, 1, 1)->seloste, nullptr);
  EXPECT_EQ(entry(0, 1, 2), nullptr);
  ASSERT_NE(entry(0, 1, 5), nullptr);
  EXPECT_EQ(utf8(entry(0, 1, 5)->teksti), "Viides.");

  fresh();
  data_file("T1.TXT", "T1\"1\n01001 % Runko\n01001A+\n01001B- b\n01001C+ c\n01001D- d\n01001E+ e\n");
  EXPECT_EQ(run_t1(""), 0) << screen();
  ASSERT_EQ(nkyseptr, 1);
  EXPECT_EQ(etsikirjain(kyseptr[0], 'A'), nullptr);
  ASSERT_NE(etsikirjain(kyseptr[0], 'B'), nullptr);
  EXPECT_EQ(utf8(etsikirjain(kyseptr[0], 'B')->teksti), "b");
}

TEST_F(HostileFiles, ADamagedTrailerEndsTheProgramWithStatus3AfterTheData) {
  std::vector<SealError> errors;
  const std::string sealed = seal_text("K-1\"1\n01001 + Yksi.\n01002 - Kaksi.\n01003 + Kolme.\n", errors);
  ASSERT_TRUE(errors.empty());
  std::string wrong = sealed;
  wrong.back() = static_cast<char>(wrong.back() ^ 1);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut after hi", sealed.substr(0, sealed.size() - 1)},
      {"cut after the marker", sealed.substr(0, sealed.size() - 2)},
      {"no marker", sealed.substr(0, sealed.size() - 3)},
      {"one byte too many", sealed + "x"},
      {"wrong sum", wrong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    raw_file("RASOS", c.bytes);
    EXPECT_EQ(run_k(""), 3);
    std::string s = screen();
    EXPECT_NE(s.find("Tiedosto 'RASOS' ei ole virallinen."), std::string::npos) << s;
    EXPECT_NE(s.find("Hanki uusi Morveliasta!"), std::string::npos) << s;
    // What the reader took before the read-ahead line reached the end is in
    // the bank (the group was never closed, so it has no number yet).
    ASSERT_EQ(nkyseptr, 2);
    EXPECT_EQ(kyseptr[0]->numero, 1);
    EXPECT_EQ(utf8(kyseptr[0]->teksti), "Yksi.");
  }
}

}  // namespace

namespace {

std::string regression(const std::string& name) {
  std::ifstream f(std::string(ZELVARIN_SOURCE_DIR) + "/tests/fixtures/regressions/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A check sum with a byte 0xFF reads back as a missing byte: the sealer
// must not make such a file, or the program ends on an intact bank.
TEST_F(HostileFiles, ATextWhoseSumHasAByte0xFFIsSealedOfficial) {
  for (const char* name : {"sum_with_ff.txt", "seal_sum_low_ff.bin"}) {
    SCOPED_TRACE(name);
    std::vector<SealError> errors;
    const std::string sealed = seal_text(regression(name), errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(official_problem(sealed), "");
  }
  data_file("RASOS", regression("sum_with_ff.txt"));
  EXPECT_EQ(run_k(""), 0) << screen();
  ASSERT_NE(entry(0, 1, 2), nullptr);
  EXPECT_EQ(utf8(entry(0, 1, 2)->teksti), "Toinen.");
}

}  // namespace

namespace {

// A cut text counts only the lines it keeps: the statement screen, the
// line-by-line reading and the paper layout all go by that count.
TEST_F(HostileFiles, ACutTextCountsOnlyTheLinesItKeeps) {
  data_file("RASOS", regression("cut_text.txt"));
  EXPECT_EQ(run_k("{Space} {Space}"), 0) << screen();
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    const Kyse* k = entry(0, 1, n);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(static_cast<size_t>(k->rivit), lines_of(k->teksti).size());
  }
  EXPECT_EQ(utf8(entry(0, 1, 3)->teksti), "Kolmas.");
  EXPECT_EQ(entry(0, 1, 3)->rivit, 1);
}

// A group title has rows 1 and 2 of the statement screen above its first
// box: a title of two lines stays whole; a longer one keeps two, reported.
TEST_F(HostileFiles, AGroupTitleKeepsTheTwoLinesAboveTheFirstBox) {
  const std::string two_lines =
      "K-1\"1\n01001 * KAKSIRIVINEN OTSIKKO, JONKA TOINEN RIVI MAHTUU VIELÄ ENSIMMÄISEN LAATIKON "
      "YLÄPUOLELLE\n01001 + Eka.\n01002 - Toinen.\n";
  struct Case {
    const char* name;
    std::string file;
    std::string first_line_begins;
    int reports;
  };
  const Case cases[] = {
      {"two lines", two_lines, "KAKSIRIVINEN OTSIKKO", 0},
      {"five lines", regression("long_title.txt"), "OTSIKKO0 OTSIKKO1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    data_file("RASOS", c.file);
    keys("K {Space} {Enter} J {Enter}");
    EXPECT_EQ(captured({"SU"}), -1);
    EXPECT_EQ(count(out(), "01001 'otsikko liian pitkä'"), c.reports) << out();
    ASSERT_NE(ryhmat[0][0].otsikko, nullptr);
    const auto lines = lines_of(ryhmat[0][0].otsikko);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(c.first_line_begins, 0), 0u) << lines[0];
    EXPECT_EQ(row(1), "     *** " + lines[0]) << screen();
    EXPECT_EQ(row(2), lines[1] + ", sivu 1 ***") << screen();
    EXPECT_EQ(row(3), "┌───┐") << screen();
    EXPECT_EQ(row(4), "│ ? │ Eka.") << screen();
  }
}

}  // namespace
