// SPDX-License-Identifier: MIT
// Data-file access: the search places, the byte translation, line reading,
// the official-file test on the trailer, and the read-only attribute.
#include <sys/stat.h>
#include <unistd.h>

#include "bank_fixture.h"

namespace {

using bank_test::BankTest;
using bank_test::with_trailer;

std::string read_all() {
  std::string out;
  for (int c; (c = luetavu()) >= 0;) out += static_cast<char>(c);
  return out;
}

struct TrailerCase {
  const char* name;
  std::string bytes;
  std::string data;  // what luetavu delivers
  bool reported;     // "ei ole virallinen."
};

TEST_F(BankTest, TrailerVariantsDecideWhetherTheFileIsOfficial) {
  std::string good = with_trailer("ab\r\ncd");
  std::string wrong_sum = good;
  wrong_sum.back() = static_cast<char>(wrong_sum.back() + 1);
  // Only the high byte differs: a sum compared by its low byte would pass.
  std::string wrong_hi = good;
  wrong_hi[wrong_hi.size() - 2] = static_cast<char>(wrong_hi[wrong_hi.size() - 2] ^ 0x01);
  std::string ff_hi = good;
  ff_hi[ff_hi.size() - 2] = static_cast<char>(0xFF);
  const TrailerCase cases[] = {
      {"right sum", good, "ab\r\ncd", false},
      {"extra byte after lo", good + "x", "ab\r\ncd", true},
      {"cut after hi", good.substr(0, good.size() - 1), "ab\r\ncd", true},
      {"no end marker", "ab\r\ncd", "ab\r\ncd", true},
      {"wrong sum", wrong_sum, "ab\r\ncd", true},
      {"wrong high byte of the sum", wrong_hi, "ab\r\ncd", true},
      {"0xFF in place of hi", ff_hi, "ab\r\ncd", true},
      {"0xFF inside the data", "ab\xFF" "cd", "ab", false},
      {"'$' arrives as the section sign", with_trailer("1$2"), "1\x15" "2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ruutu.clrscr();
    long paused = backend().paused_ms;
    raw_file("DATA", c.bytes);
    ASSERT_EQ(avaadata("DATA", 0), 0);
    EXPECT_EQ(read_all(), c.data);
    EXPECT_EQ(luetavu(), -1) << "the end stays the end";
    bool shown = screen().find("Tiedosto 'DATA' ei ole virallinen.") != std::string::npos;
    EXPECT_EQ(shown, c.reported);
    EXPECT_EQ(backend().paused_ms - paused, c.reported ? 2000 : 0);
  }
}

// A name that stands for no regular file is as good as missing, and is
// found so at once: a FIFO nobody writes, a device, a directory. A file
// larger than the caller's limit too.
TEST_F(BankTest, OnlyARegularFileIsOpened) {
  ASSERT_EQ(::mkfifo(dir_.file("FIFO").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir_.file("KANSIO").c_str(), 0700), 0);
  for (const char* name : {"FIFO", "/dev/zero", "/dev/null", "KANSIO"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(avaadata(name, 0), -1);
  }
  raw_file("ISO", std::string(1000, 'a'));
  EXPECT_EQ(avaadata("ISO", 0, 999), -1);
  EXPECT_EQ(avaadata("ISO", 0, 1000), 0);
  suljedata();
}

TEST_F(BankTest, TheSumCoversTheDollarAsWritten) {
  // A sealed '§' is the byte '$' on disk; the file stays official.
  data_file("DATA", "§ 1\n");
  ASSERT_EQ(avaadata("DATA", 1), 0);
  EXPECT_EQ(read_all(), "\x15 1\n");
}

TEST_F(BankTest, NotOfficialWithEhdotonEndsTheProgramWithStatus3) {
  kieli = 1;
  raw_file("DATA", "abc");
  ASSERT_EQ(avaadata("DATA", 1), 0);
  try {
    read_all();
    FAIL() << "the program went on";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 3);
  }
  EXPECT_NE(screen().find("Filen 'DATA' är inte officiell."), std::string::npos);
  EXPECT_NE(screen().find("Skaffa en ny från\nMorvelia!"), std::string::npos);
}

TEST_F(BankTest, SearchPlacesAreTriedProgramDirectoryFirst) {
  raw_file("BOTH", with_trailer("zero"));
  dir_.write("BOTH", with_trailer("one"));
  dir_.write("ONLY1", with_trailer("one"));
  ASSERT_EQ(avaadata("BOTH", 0), 0);
  EXPECT_EQ(read_all(), "zero");
  ASSERT_EQ(avaadata("ONLY1", 0), 0);
  EXPECT_EQ(read_all(), "one");
  EXPECT_EQ(datanimi, "ONLY1");
  ASSERT_EQ(avaadata("both", 0), 0) << "names are matched without letter case";
  EXPECT_EQ(read_all(), "zero");
  EXPECT_EQ(avaadata("NONE", 0), -1);

  samahakupaikka = 1;  // only the current directory is searched then
  ASSERT_EQ(avaadata("BOTH", 0), 0);
  EXPECT_EQ(read_all(), "one");
}

// The read-only attribute goes only on a plain user's own file: root (for
// whom write bits protect nothing, and whose files the package manager owns)
// and another user's file keep their mode.
TEST_F(BankTest, CompleteReadingMakesAPlainUsersOwnFileReadOnly) {
  const std::string path = program_dir_ + "/DATA";
  raw_file("DATA", with_trailer("x"));
  // Run as root, the test gives the file to a plain user whose part it plays.
  const bool root = ::geteuid() == 0;
  const long plain = root ? 4242 : static_cast<long>(::geteuid());
  struct Case {
    const char* who;
    long owner;  // of the file
    long user;   // the effective user
    bool read_only;
  };
  const Case cases[] = {
      {"root's own file, as root", 0, 0, false},
      {"another user's file", plain, plain + 1, false},
      {"the user's own file", plain, plain, true},
  };
  struct stat st;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    if (c.owner == 0 && !root) continue;  // only root has files of root
    if (root) {
      ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(c.owner), static_cast<gid_t>(-1)), 0);
    }
    platform::set_effective_user(c.user);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(avaadata("DATA", 1), 0);
      EXPECT_EQ(read_all(), "x") << "round " << round;
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, c.read_only ? 0444u : 0644u);
    }
  }
  platform::set_effective_user(-1);
  // A reading stopped early leaves the attribute alone.
  raw_file("HALF", with_trailer("xyz"));
  ASSERT_EQ(avaadata("HALF", 1), 0);
  luetavu();
  suljedata();
  ASSERT_EQ(::stat((program_dir_ + "/HALF").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0200, 0u);
}

TEST_F(BankTest, LuetiedostoriviCutsSkipsCrAndEndsWithMinusOne) {
  raw_file("DATA", with_trailer("abcdefgh\r\n\fxy"));
  ASSERT_EQ(avaadata("DATA", 1), 0);
  char buf[8];
  EXPECT_EQ(luetiedostorivi(buf, 4), 4);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(luetiedostorivi(buf, 4), 0) << "a form feed ends an empty line";
  EXPECT_EQ(luetiedostorivi(buf, 4), 2);
  EXPECT_STREQ(buf, "xy");
  EXPECT_EQ(luetiedostorivi(buf, 4), -1);
}

}  // namespace

namespace {

// A place on removable media that lacks the file: asked for, retried with
// Enter, given up with Esc. The place need not exist for that.
TEST_F(BankTest, RemovablePlaceAsksForItsDisk) {
  for (const std::string place : {"/media/zd", "/media/a-place-long-enough-to-wrap-the-prompt"}) {
    SCOPED_TRACE(place);
    ruutu.clrscr();
    int before = beeps();
    hakupaikka[0] = place;
    keys("{Enter}");
    EXPECT_FALSE(until_script_ends([] { avaadata("RASOS", 1); }));
    std::string shown = screen();
    size_t at = shown.find("Aseta levy-yksikköön " + place + ": levyke");
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_EQ(shown.find("Aseta", at + 1), std::string::npos) << "the retried prompt is erased";
    EXPECT_NE(shown.find("tiedosto RASOS", at), std::string::npos);
    EXPECT_NE(row(25).find("Enter  Levyke asetettu"), std::string::npos);
    EXPECT_EQ(beeps() - before, 2) << "one beep per prompt";
  }

  keys("{Enter} {Esc}");
  EXPECT_EQ(avaadata("RASOS", 1), -1);
  EXPECT_EQ(backend().keys_left(), 0u);
  EXPECT_EQ(screen().find("Aseta"), std::string::npos) << "Esc clears the screen";

  hakupaikka[0] = program_dir_;
  EXPECT_EQ(avaadata("RASOS", 1), -1) << "fixed places are not asked for";
}

}  // namespace
