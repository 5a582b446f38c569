// SPDX-License-Identifier: MIT
// Hostile reference files against a bank read from fixture data files: each
// is refused with its message (or read as far as it makes sense), the bank
// stays loaded, and the exam entry goes on to a drawn exam after a refusal.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <random>
#include <string>

#include "bank/modules.h"
#include "composition/exam_list.h"
#include "documents/reference_file.h"
#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

const char* const kRasos = "K-1\"1\n01001 * RYHMÄ\n01001 + Yksi.\n01002 - Kaksi.\n01003 + Kolme.\n";
const char* const kRamaa = "K-2\"1\n01001 + Neljä.\n";
const char* const kRalii = "K-3\"1\n01001 - Viisi.\n";
const char* const kT1 =
    "T1-1\"1\n01001 * SÄHKÖ\n01001 % Runko.\n01001A+ a\n01001B- b\n01001C+ c\n01001D- d\n"
    "01002 % Toinen.\n01002A+ a\n01002B- b\n01002C+ c\n01002D- d\n";

class HostileReference : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    alarm(60);
    data_file("RASOS", kRasos);
    data_file("RAMAA", kRamaa);
    data_file("RALII", kRalii);
    data_file("T1.TXT", kT1);
  }
  void TearDown() override {
    alarm(0);
    ProgramTest::TearDown();
  }
  void load(int16_t m) {
    std::memset(saatavilla, 1, sizeof saatavilla);
    ASSERT_GT(lataamoduli(m, 0, 0), 0);
  }
  // viitteenluku on the file VIITE with the keys after its name; -2 when it
  // was still asking when the keys ran out.
  int16_t read(const std::string& bytes, const std::string& script, int16_t& virallinen) {
    dir_.write("VIITE", bytes);
    keys("viite {Enter} " + script);
    int16_t r = -2;
    until_script_ends([&] { r = viitteenluku(virallinen); });
    return r;
  }
};

std::string fixture(const std::string& name) {
  std::ifstream f(std::string(ZELVARIN_SOURCE_DIR) + "/tests/fixtures/regressions/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string random_junk(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) {
    auto b = static_cast<char>(rng() & 0xFF);
    if (b != '\x1a' && b != '\xff') s += b;  // the data would end there
  }
  return s;
}

TEST_F(HostileReference, EachHostileFileIsRefusedWithItsMessageAndTheBankStays) {
  std::string three_thousand = "v\r\nRASOS K-1\r\n";
  for (int i = 0; i < 3000; ++i) three_thousand += "01002\r\n";
  std::string bytes256;
  for (int b = 0; b < 256; ++b) bytes256 += static_cast<char>(b);
  struct Case {
    const char* name;
    int16_t module;
    std::string file;
    const char* script;
    int16_t result;  // -2: asks for another file name
    const char* report;
  };
  const Case cases[] = {
      {"four part lines", 0, "v\r\nRASOS K-1\r\n01001\r\nRAMAA K-2\r\n01001\r\nRALII K-3\r\n"
                             "01001\r\nRAMAA K-2\r\n01001\r\n", "E", -1, "syykoodi=1"},
      {"unknown first part line", 0, "v\r\nRASOSX K-1\r\n01001\r\n", "E", -2,
       "Väittämätiedosto VIITE virheellinen"},
      {"unknown later part line", 0, "v\r\nRASOS K-1\r\n01001\r\nRAXXX K-2\r\n01001\r\n", "E", -1,
       "syykoodi=3"},
      {"letter no statement has", 1, "v\r\nT1.TXT T1-1\r\n01001\r\n01001A\r\n01001Z\r\n", "E {Enter}", -1,
       "Väittämää T1-1 01001Z ei löydy tietopankista T1.TXT"},
      {"lower-case letter", 1, "v\r\nT1.TXT T1-1\r\n01001a\r\n", "E {Enter}", -1,
       "Väittämää T1-1 01001a ei löydy tietopankista T1.TXT"},
      // One statement listed again and again: refused at its second line.
      {"3 000 copies of one statement", 0, three_thousand, "E", -1, "syykoodi=1"},
      // A NUL first empties the identification; a form feed ends line 2.
      {"every byte value", 0, bytes256, "E", -2, "Väittämätiedosto VIITE virheellinen"},
      {"random junk", 0, random_junk(5000, 7), "E", -2, "Väittämätiedosto VIITE virheellinen"},
      {"NUL inside a number", 0, std::string("v\r\nRASOS K-1\r\n01") + '\0' + "02\r\n", "E {Enter}", -1,
       "Väittämää K-1 01000 ei löydy tietopankista RASOS"},
      {"only line ends", 1, "\r\n\r\n\r\n", "E", -2, "Väittämätiedosto VIITE virheellinen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramTest::SetUp();
    load(c.module);
    const int16_t kyset = nkyseptr;
    sarjavalmis = 1;
    int16_t virallinen = 1;
    EXPECT_EQ(read(c.file, c.script, virallinen), c.result);
    const std::string s = screen();
    const size_t at = s.find(c.report);
    EXPECT_NE(at, std::string::npos) << s;
    if (c.result == -2) {
      const size_t asked = s.rfind("Nimeä koeväittämien viitetiedosto:");
      EXPECT_TRUE(asked != std::string::npos && asked > at) << s;
    } else {
      EXPECT_EQ(virallinen, 0);
      EXPECT_EQ(sarjavalmis, 0);
    }
    EXPECT_EQ(moduli, c.module);
    EXPECT_EQ(nkyseptr, kyset);
  }
}

TEST_F(HostileReference, OverlongLinesAreCutAndTheRestIsRead) {
  load(0);
  int16_t virallinen = 0;
  const std::string file = std::string(10000, 'I') + "\r\nRASOS K-1\r\n01002\r\n" + std::string(500, '0') +
                           "\r\n01003\r\n";
  // The 500 zeros are cut to 40 and taken for a part line.
  EXPECT_EQ(read(file, "E", virallinen), -1);
  EXPECT_EQ(std::string(tutkintoviite), std::string(40, 'I'));
  EXPECT_NE(screen().find("syykoodi=1"), std::string::npos) << screen();

  ruutu.clrscr();
  const std::string ok = std::string(10000, 'I') + "\r\nRASOS K-1\r\n01002\r\n01003" + std::string(300, 'Q');
  // A statement line longer than 6 is a part line too: without a blank, code 1.
  EXPECT_EQ(read(ok, "E", virallinen), -1);
  EXPECT_NE(screen().find("syykoodi=1"), std::string::npos) << screen();
}

// The exam entry falls back to a drawn exam after a refused file and the
// program goes on to the exam page.
TEST_F(HostileReference, TheExamEntryDrawsAnExamAfterARefusal) {
  dir_.write("VIITE", "v\r\nT1.TXT T1-1\r\n01009B\r\n");
  keys("T1 {Enter} T L viite {Enter} E {Enter}");
  EXPECT_EQ(run_program({"SU"}), -1);
  EXPECT_NE(screen().find("Väittämää T1-1 01009B ei löydy tietopankista T1.TXT"), std::string::npos)
      << screen();
  EXPECT_NE(screen().find("Arvon tentin!"), std::string::npos) << screen();
  // Again, with Enter, the three examination details confirmed, then the
  // exam page.
  platform::install_headless();
  keys("T1 {Enter} T L viite {Enter} E {Enter} {Enter} Paikka {Enter} K Valvoja {Enter} K Nimi {Enter} K");
  EXPECT_EQ(run_program({"SU"}), -1);
  EXPECT_NE(row(platform::kRows).find("F10"), std::string::npos) << screen();
  EXPECT_GT(ntenttilista, 0);
  EXPECT_EQ(moduli, 1);
}

}  // namespace

namespace {

// A file whose first part line names a module whose files are missing: the
// switch finds nothing, so the bank of the exam must come back before the
// next file is tried or an exam is drawn.
TEST_F(HostileReference, ASwitchToAMissingModuleKeepsTheBank) {
  ::unlink((program_dir_ + "/T1.TXT").c_str());
  dir_.write("VIITE", fixture("switch_to_missing_module.ref"));
  dir_.write("HUONO", fixture("names_no_bank.ref"));
  // K, exam from a file: the T1 file is missing (a key), the question again,
  // then another file that names no bank at all, and the drawn exam after it.
  keys("K {Enter} T L viite {Enter} E {Space} E huono {Enter} E {Enter} {Enter} 1 2 3 {Enter}");
  EXPECT_EQ(run_program({"SU"}), -1);
  EXPECT_EQ(moduli, 0) << screen();
  EXPECT_GT(nkyseptr, 0);
}

}  // namespace

namespace {

// A part named a second time is refused like a fourth part line: the list
// holds one run per part, and a part counted twice would double its score.
TEST_F(HostileReference, ARepeatedPartLineIsRefused) {
  load(1);
  int16_t virallinen = 0;
  EXPECT_EQ(read(fixture("repeated_part_line.ref"), "E {Enter}", virallinen), -1);
  EXPECT_NE(screen().find("syykoodi=1"), std::string::npos) << screen();
  EXPECT_LE(nvalitutosat, 1);
  EXPECT_EQ(sarjavalmis, 0);
}

// A statement listed twice would be answered and scored twice: refused like
// a part line given twice. The same number in another part is no repeat.
TEST_F(HostileReference, AStatementListedTwiceIsRefused) {
  struct Case {
    const char* name;
    int16_t module;
    const char* file;
    bool refused;
  };
  const Case cases[] = {
      {"K statement twice", 0, "v\r\nRASOS K-1\r\n01001\r\n01002\r\n01001\r\n", true},
      {"K letter ignored", 0, "v\r\nRASOS K-1\r\n01001\r\n01001A\r\n", true},
      {"sub-statement twice", 1, "v\r\nT1.TXT T1-1\r\n01001\r\n01001A\r\n01001B\r\n01001A\r\n", true},
      {"stem twice", 1, "v\r\nT1.TXT T1-1\r\n01001\r\n01001A\r\n01001\r\n01001B\r\n", true},
      {"same number, other part", 0, "v\r\nRASOS K-1\r\n01001\r\nRAMAA K-2\r\n01001\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramTest::SetUp();
    load(c.module);
    int16_t virallinen = 0;
    EXPECT_EQ(read(c.file, "E {Enter}", virallinen), c.refused ? -1 : 0);
    EXPECT_EQ(screen().find("syykoodi=1") != std::string::npos, c.refused) << screen();
  }
}

// A name that is no regular file, or a file larger than any reference file,
// gets the message of a missing file at once, and the program goes on.
TEST_F(HostileReference, AFileThatIsNoReferenceFileIsMissing) {
  load(0);
  ASSERT_EQ(::mkfifo(dir_.file("PUTKI").c_str(), 0600), 0);
  dir_.write("ISO", "v\r\nRASOS K-1\r\n" + std::string(1 << 20, '\n'));
  for (const char* name : {"putki", "/dev/zero", "iso"}) {
    SCOPED_TRACE(name);
    ruutu.clrscr();
    keys(std::string(name) + " {Enter} E {Enter}");
    int16_t virallinen = 0, r = -2;
    EXPECT_TRUE(until_script_ends([&] { r = viitteenluku(virallinen); }));
    EXPECT_EQ(r, -1);
    EXPECT_NE(screen().find("ei löydy"), std::string::npos) << screen();
  }
}

}  // namespace
