// SPDX-License-Identifier: MIT
// File-name entry: devices, refused names, the default and the overwrite
// question with the read-only attribute.
#include <sys/stat.h>

#include <cstring>

#include "console/filename.h"
#include "console/state.h"
#include "platform/cp437.h"
#include "support/harness.h"

using testing_support::ProgramTest;

namespace {

class FileNameTest : public ProgramTest {
 protected:
  // Runs one entry; the name is returned as UTF-8.
  int16_t enter(const std::string& script, uint8_t writing, const char* default_name = "") {
    keys(script);
    std::strncpy(oletus_, default_name, sizeof oletus_ - 1);
    int16_t kind = -2;
    until_script_ends([&] { kind = tiedostonimi("koe", "tekstin tiedosto", tulos_, writing, oletus_); });
    return kind;
  }
  std::string name() const { return platform::cp437_to_utf8(tulos_); }
  char tulos_[66] = "";
  char oletus_[66] = "";
};

struct Case {
  const char* typed;
  uint8_t writing;
  int16_t kind;        // -2: still asking when the script ended
  const char* name;
  bool refusal_text;   // "Kelvoton tiedoston nimi" was written
};

TEST_F(FileNameTest, ClassifiesDevicesExtensionsAndWildcards) {
  const Case cases[] = {
      {"lpt1", 1, 1, "LPT1", false}, {"com3", 1, 1, "COM3", false},
      {"prn", 1, 2, "PRN", false},   {"Con", 1, 3, "CON", false},
      {"lpt1", 0, -2, "", false},    {"con", 0, -2, "", false},
      {"report.exe", 1, -2, "", true}, {"x.batx", 1, -2, "", true},
      {"a.b.c", 1, -2, "", true},    {"name.", 1, 0, "NAME.", false},
      {"a*.txt", 0, -2, "", true},   {"viite?", 0, -2, "", true},
      {"lpt1.txt", 1, 0, "LPT1.TXT", false}, {"koe.com", 0, -2, "", true},
      {"sivu.txt", 0, 0, "SIVU.TXT", false},
      // Paths: the rules look at the last component only.
      {"./koe.txt", 1, 0, "./KOE.TXT", false}, {"../x/koe.txt", 1, 0, "../X/KOE.TXT", false},
      {"kansio.d/koe", 0, 0, "KANSIO.D/KOE", false}, {"a.b/c.d/viite.ref", 0, 0, "A.B/C.D/VIITE.REF", false},
      {"/tmp/x?/koe", 0, 0, "/TMP/X?/KOE", false}, {"kansio.d/a.b.c", 1, -2, "", true},
      {"kansio/koe.exe", 1, -2, "", true}, {"kansio.d/a*", 1, -2, "", true},
      {"./prn", 1, 0, "./PRN", false}, {"kansio\\lpt1", 1, 0, "KANSIO\\LPT1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ruutu.clrscr();
    tulos_[0] = 0;
    int before = beeps();
    int16_t kind = enter(std::string(c.typed) + " {Enter}", c.writing);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(name(), c.name);
    EXPECT_EQ(screen().find("Kelvoton tiedoston nimi") != std::string::npos, c.refusal_text);
    if (c.kind == -2) {
      EXPECT_EQ(beeps() - before, 1) << "a refused name beeps once";
    }
  }
}

TEST_F(FileNameTest, PromptOffersTheDefaultInGreenAndEnterTakesIt) {
  int16_t kind = enter("{Enter}", 1, "A0001.011");
  EXPECT_EQ(kind, 0);
  EXPECT_STREQ(tulos_, "A0001.011");
  EXPECT_EQ(row(1), "Nimeä koetekstin tiedosto: A0001.011");
  EXPECT_EQ(attr(28, 1), 2);
  EXPECT_EQ(screen().find("löytyy"), std::string::npos);
}

// A default that names an existing file is no leave to overwrite it: Enter
// asks as a typed name does, and a no withdraws the default.
TEST_F(FileNameTest, AnExistingDefaultIsAskedAboutToo) {
  dir_.write("A0001.011", "old");
  EXPECT_EQ(enter("{Enter} E {Enter}", 1, "A0001.011"), 27);
  EXPECT_EQ(row(2), "Tiedosto löytyy ennestään. Kirjoitanko päälle? K/E E");
  EXPECT_EQ(oletus_[1], 0);
  ruutu.clrscr();
  EXPECT_EQ(enter("{Enter} K", 1, "A0001.011"), 0);
  EXPECT_STREQ(tulos_, "A0001.011");
}

// A document goes to a regular file or a new name; a FIFO or a device typed
// as a file is refused like a bad name, and the ports keep their keywords.
TEST_F(FileNameTest, AFifoOrADeviceIsNoFileName) {
  ASSERT_EQ(::mkfifo(dir_.file("PUTKI").c_str(), 0600), 0);
  for (const char* typed : {"putki", "/dev/null"}) {
    SCOPED_TRACE(typed);
    ruutu.clrscr();
    EXPECT_EQ(enter(std::string(typed) + " {Enter}", 1), -2);
    EXPECT_NE(screen().find("Kelvoton tiedoston nimi"), std::string::npos);
    EXPECT_EQ(screen().find("löytyy"), std::string::npos);
  }
  EXPECT_EQ(enter("lpt1 {Enter}", 1), 1);
}

TEST_F(FileNameTest, RefusedNameWithdrawsTheDefault) {
  int16_t kind = enter("x.exe {Enter} {Enter}", 1, "A0001.011");
  EXPECT_EQ(kind, 27);
  EXPECT_EQ(oletus_[1], 0);
  EXPECT_EQ(row(3), "Nimeä koetekstin tiedosto:");
}

TEST_F(FileNameTest, EmptyLineWithoutDefaultAndEscCancel) {
  EXPECT_EQ(enter("{Enter}", 1), 27);
  EXPECT_EQ(enter("ab {Esc}", 0), 27);
}

TEST_F(FileNameTest, OverwriteQuestionRefusesOnNoAndClearsReadOnlyOnYes) {
  dir_.write("VANHA.TXT", "x");
  ::chmod(dir_.file("VANHA.TXT").c_str(), 0444);
  for (const char* no : {"E", "{Enter}"}) {
    SCOPED_TRACE(no);
    ruutu.clrscr();
    int before = beeps();
    EXPECT_EQ(enter(std::string("vanha.txt {Enter} ") + no, 1), -2);
    EXPECT_EQ(row(2), "Tiedosto löytyy ennestään. Kirjoitanko päälle? K/E E");
    EXPECT_EQ(beeps() - before, 1);
  }
  struct stat st;
  ::stat(dir_.file("VANHA.TXT").c_str(), &st);
  EXPECT_EQ(st.st_mode & S_IWUSR, 0u);

  EXPECT_EQ(enter("vanha.txt {Enter} K", 1), 0);
  EXPECT_STREQ(tulos_, "VANHA.TXT");
  ::stat(dir_.file("VANHA.TXT").c_str(), &st);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
}

TEST_F(FileNameTest, SwedishOverwriteAnswersWithJ) {
  kieli = 1;
  dir_.write("OLD.TXT", "x");
  EXPECT_EQ(enter("old.txt {Enter} N", 1), -2);
  EXPECT_EQ(enter("old.txt {Enter} J", 1), 0);
  EXPECT_NE(screen().find("Filen finns redan. Skall jag skriva över? J/N J"), std::string::npos);
}

TEST_F(FileNameTest, SixtyFiveCharactersFitAndTheSixtySixthBeeps) {
  std::string longname(61, 'N');
  longname += ".TXT";
  int16_t kind = enter(longname + " X {Enter}", 1);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(name(), longname);
  EXPECT_EQ(beeps(), 1);
}

}  // namespace
