// SPDX-License-Identifier: MIT
// Hostile guide files through the main menu: too many pages, long lines,
// control bytes and damaged trailers are shown as far as they can be, or end
// the program where the guide is not official, and never overrun its pages.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "bank/checksum.h"
#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

std::string with_trailer(const std::string& bytes) {
  uint16_t sum = kTarkistusalku;
  for (unsigned char c : bytes) sum = static_cast<uint16_t>(sum + c);
  return bytes + static_cast<char>(kDatanLoppu) + static_cast<char>(sum >> 8) +
         static_cast<char>(sum & 0xFF);
}

// n pages, separated by '*' lines, of lines "Sivu p rivi r".
std::string pages(int n, int lines = 5) {
  std::string s;
  for (int p = 1; p <= n; ++p) {
    if (p > 1) s += "*\n";
    for (int r = 1; r <= lines; ++r) s += "Sivu " + std::to_string(p) + " rivi " + std::to_string(r) + "\n";
  }
  return s;
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class HostileGuide : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    alarm(60);
    data_file("RASOS", "K-1\"1\n01001 + Yksi.\n");
    data_file("RAMAA", "K-2\"1\n01001 + Kaksi.\n");
    data_file("RALII", "K-3\"1\n01001 + Kolme.\n");
  }
  void TearDown() override {
    alarm(0);
    ProgramTest::TearDown();
  }
  void raw_guide(const std::string& bytes) {
    std::string path = program_dir_ + "/RAOPAS";
    ::chmod(path.c_str(), 0644);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The guide from the menu with the viewer keys; the screen is what the
  // viewer shows when the keys run out.
  int view(const std::string& viewer_keys) {
    keys("K {Enter} O " + viewer_keys);
    return run_program({"SU"});
  }
};

TEST_F(HostileGuide, ASixPageGuideShowsFourPagesAndStopsAtTheFourth) {
  data_file("RAOPAS", pages(6));
  EXPECT_EQ(view("{PgDn} {PgDn} {PgDn} {PgDn} {PgDn}"), -1);
  EXPECT_EQ(row(1), "Sivu 4 rivi 1") << screen();
  EXPECT_EQ(row(5), "Sivu 4 rivi 5");
  EXPECT_EQ(row(6), "");
  EXPECT_NE(row(25).find("PgUp"), std::string::npos);
  EXPECT_EQ(row(25).find("PgDn"), std::string::npos) << row(25);
  EXPECT_EQ(screen().find("Sivu 5"), std::string::npos);

  // Home, and Esc back to the menu, which goes on.
  ProgramTest::SetUp();
  data_file("RAOPAS", pages(6));
  EXPECT_EQ(view("{PgDn} {PgDn} {PgDn} {PgDn} {Home} {Esc} X"), 0);
}

TEST_F(HostileGuide, DamagedGuidesAreShownAsFarAsTheyCanBe) {
  const std::string line100(100, 'L');
  struct Case {
    const char* name;
    std::string bytes;
    const char* keys;
    int status;  // -1: still showing
    std::string first_row;
    const char* shown;  // somewhere on the screen
  };
  const Case cases[] = {
      {"100-character lines", with_trailer(line100 + "\n" + line100 + "\n"), "", -1, std::string(80, 'L'),
       ""},
      {"0xFF ends the text, no test", "Alku\nToinen\n\xFFPiilossa\n", "", -1, "Alku", "Toinen"},
      {"far beyond 2 128 bytes, no trailer", repeated(std::string(79, 'x') + "\n", 400), "{PgDn} {PgDn}", -1,
       std::string(79, 'x'), ""},
      {"control bytes drawn as glyphs, BEL beeps", with_trailer("A\x01\x07\x1b[31mB\n"), "", -1, "A☺←[31mB", ""},
      {"cut trailer ends the program", with_trailer("Ohje\n").substr(0, 6), "", 3, "", "ei ole virallinen."},
      {"empty file is not official", "", "", 3, "", "Tiedosto 'RAOPAS' ei ole virallinen."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramTest::SetUp();
    raw_guide(c.bytes);
    EXPECT_EQ(view(c.keys), c.status) << screen();
    if (!c.first_row.empty()) {
      EXPECT_EQ(row(1), c.first_row) << screen();
    }
    if (*c.shown) {
      EXPECT_NE(screen().find(c.shown), std::string::npos) << screen();
    }
    EXPECT_EQ(screen().find("Piilossa"), std::string::npos);
  }
}

TEST_F(HostileGuide, AMissingGuideIsReportedAndTheMenuGoesOn) {
  EXPECT_EQ(view(""), -1);
  EXPECT_NE(screen().find("Opastustiedosto TOPAS puuttuu"), std::string::npos) << screen();
  EXPECT_NE(screen().find("Hanki uusi Morveliasta!"), std::string::npos) << screen();
  ProgramTest::SetUp();
  EXPECT_EQ(view("{Enter} X"), 0);
}

}  // namespace

namespace {

// A NUL byte ends its line on the screen; the lines after it keep their
// places, and the page still shows all of them.
TEST_F(HostileGuide, ANulByteCutsItsLineAndShiftsNoOther) {
  std::ifstream f(std::string(ZELVARIN_SOURCE_DIR) + "/tests/fixtures/regressions/guide_nul.bin", std::ios::binary);
  raw_guide(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
  EXPECT_EQ(view(""), -1);
  EXPECT_EQ(row(1), "Ei") << screen();
  EXPECT_EQ(row(2), "Seuraava");
  EXPECT_EQ(row(3), "Viimeinen");
  EXPECT_EQ(screen().find("Piilossa"), std::string::npos);
}

}  // namespace
