// SPDX-License-Identifier: MIT
// The document path: deferred line ends and tabs, the end marker, the
// ISO 8859-1 translation, the destinations and the spooler.
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/output.h"
#include "platform/devices.h"
#include "console/state.h"
#include "platform/cp437.h"
#include "platform/safe_files.h"
#include "support/harness.h"

using testing_support::ProgramTest;

namespace {

class OutputTest : public ProgramTest {
 protected:
  void open_file(const char* name) {
    ASSERT_TRUE(tuloste.avaa(platform::open_file_sink(dir_.file(name)), 0, name));
  }
  void TearDown() override {
    unsetenv("ZELVARIN_PRN");
    ProgramTest::TearDown();
  }
};

TEST_F(OutputTest, LineEndsAndTabsWaitForSomethingPrintable) {
  struct Case {
    std::vector<const char*> calls;
    std::string bytes;
  };
  const Case cases[] = {
      {{"A\t\nB"}, "A\r\nB"},                   // a tab before a line end is dropped
      {{"A\n\n", "C"}, "A\r\n\r\nC"},           // line ends carried to the next call
      {{"x\r\n", "\ty"}, "x\r\n\ty"},           // CR itself is never written
      {{"\t\rz"}, "z"},                         // CR drops pending tabs
      {{"a\n\t", "\n", "b"}, "a\r\n\r\nb"},     // tabs before the next line end go
      {{"T\n\n"}, "T"},                         // nothing printable followed yet
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "f" + std::to_string(n++);
    open_file(name.c_str());
    for (const char* call : c.calls) tulosta(&tuloste, "%s", call);
    tuloste.sulje();
    EXPECT_EQ(dir_.read(name), c.bytes) << c.calls[0];
    odottavatrivit = odottavatsarkaimet = 0;
  }
}

TEST_F(OutputTest, EndMarkerEndsThePageClosesAndClearsTheCounters) {
  open_file("doc");
  tulosta(&tuloste, "teksti\n\t");
  tulosta(&tuloste, "%c", kDokumentinLoppu);
  EXPECT_FALSE(tuloste.auki());
  EXPECT_EQ(dir_.read("doc"), "teksti\r\n\t\r\n\f") << "pending tabs go before the end";
  EXPECT_EQ(odottavatrivit, 0);
  EXPECT_EQ(odottavatsarkaimet, 0);

  open_file("doc2");
  tulosta(&tuloste, "ilman loppua%c", kDokumentinLoppu);
  EXPECT_EQ(dir_.read("doc2"), "ilman loppua\r\n\f");
}

TEST_F(OutputTest, TranslationMapsOnlyWhileActive) {
  const std::string text = "äöåÄÖÅ§·■╗é"_c;
  const std::string iso = "\xE4\xF6\xE5\xC4\xD6\xC5\xA7\x2E\xB7\xBF\xE9";
  auto muunnettu = [](const std::string& s) {
    std::string out;
    for (unsigned char c : s) out += static_cast<char>(tulostinmerkki(c));
    return out;
  };
  tulostinmuunnos = 0;
  EXPECT_EQ(muunnettu(text), text);
  tulostinmuunnos = -1;
  EXPECT_EQ(muunnettu(text), text);
  tulostinmuunnos = 1;
  EXPECT_EQ(muunnettu(text), iso);
  for (int c = 32; c < 127; ++c) EXPECT_EQ(tulostinmerkki(static_cast<unsigned char>(c)), c);
  EXPECT_EQ(tulostinmerkki(0xFF), 0xBF);
  EXPECT_EQ(tulostinmerkki(0x9F), 'f');
  EXPECT_EQ(tulostinmerkki(0xE1), 0xDF);
}

TEST_F(OutputTest, FileGetsIsoAndConsoleStaysInTheScreenCodePage) {
  tulostinmuunnos = -1;
  keys("T doc.txt {Enter}");
  char oletus[2] = "";
  ASSERT_EQ(tulostekohde(Kutsuja::kHarjoitus, tuloste, 0, oletus), 0);
  EXPECT_STREQ(tiedostopuskuri, "DOC.TXT");
  EXPECT_EQ(tulostinmuunnos, 1);
  tulosta(&tuloste, "ä%cö"_c, kDokumentinLoppu);
  EXPECT_EQ(dir_.read("doc.txt"), "\xE4\r\n\f") << "a new file keeps the case typed";
  EXPECT_EQ(tulostinmuunnos, -1) << "idle again after the end marker";

  keys("T con {Enter}");
  ASSERT_EQ(tulostekohde(Kutsuja::kHarjoitus, tuloste, 0, oletus), 3);
  EXPECT_EQ(tulostinmuunnos, -1) << "the screen never translates";
  tulosta(&tuloste, "%s", "Näyttö\n"_c);
  tulosta(&tuloste, "%c", kDokumentinLoppu);
  EXPECT_NE(screen().find("Näyttö"), std::string::npos);
}

TEST_F(OutputTest, DestinationQuestionPrinterFileAndEsc) {
  setenv("ZELVARIN_PRN", ("cat > " + dir_.file("spool.out")).c_str(), 1);
  char oletus[2] = "";
  keys("{Esc}");
  EXPECT_EQ(tulostekohde(Kutsuja::kHarjoitus, tuloste, 0, oletus), 27);
  ruutu.clrscr();
  until_script_ends([&] { tulostekohde(Kutsuja::kKoesarja, tuloste, 1, oletus); });
  EXPECT_EQ(row(1), "Kirjoittimelle vai Tiedostoksi? K/T K");
  EXPECT_EQ(row(2), "Pätevyystutkija: Valitse aina K!");
  EXPECT_EQ(attr(1, 2), 12);
  keys("T {Esc} {Enter}");  // Esc at the name asks the question again
  EXPECT_EQ(tulostekohde(Kutsuja::kKoesarja, tuloste, 1, oletus), 2);
  EXPECT_NE(screen().find("Nimeä kaavaintekstin tiedosto: "), std::string::npos);
  EXPECT_STREQ(tiedostopuskuri, "prn");
  tulosta(&tuloste, "ä§\f\tb%c"_c, kDokumentinLoppu);
  EXPECT_EQ(dir_.read("spool.out"), "ä§\f\tb\r\n\f") << "the spooler reads UTF-8";
}

TEST_F(OutputTest, ADocumentGoesToAPathThroughDirectoriesWithDots) {
  ASSERT_EQ(::mkdir(dir_.file("kansio.d").c_str(), 0755), 0);
  char oletus[2] = "";
  keys("T ./kansio.d/../kansio.d/koe.txt {Enter}");
  ASSERT_EQ(tulostekohde(Kutsuja::kHarjoitus, tuloste, 0, oletus), 0);
  tulosta(&tuloste, "sivu%c", kDokumentinLoppu);
  EXPECT_EQ(dir_.read("kansio.d/koe.txt"), "sivu\r\n\f");
}

TEST_F(OutputTest, HintOnTheBottomRowStaysBelowTheQuestion) {
  char oletus[2] = "";
  ruutu.gotoxy(1, 25);
  until_script_ends([&] { tulostekohde(Kutsuja::kKoesarja, tuloste, 0, oletus); });
  EXPECT_EQ(row(24), "Kirjoittimelle vai Tiedostoksi? K/T K");
  EXPECT_EQ(row(25), "Pätevyystutkija: Valitse aina K!");
}

TEST_F(OutputTest, SpoolerDecodesIsoWhileTranslating) {
  setenv("ZELVARIN_PRN", ("cat > " + dir_.file("spool.out")).c_str(), 1);
  tulostinmuunnos = -1;
  ASSERT_EQ(avaakirjoitin(tuloste), 2);
  EXPECT_EQ(tulostinmuunnos, 1);
  tulosta(&tuloste, "Å§%c"_c, kDokumentinLoppu);
  EXPECT_EQ(dir_.read("spool.out"), "Å§\r\n\f");
}

// A failed spooler is reported at the close, and the report stays until a
// key: the next screen would wipe it.
// A print command that takes nothing, or does not end once it has the whole
// document, is killed after the wait and reported as a printer that did not
// open; one that reads and ends is waited for.
TEST_F(OutputTest, APrintCommandThatHangsIsKilledAfterTheWait) {
  platform::set_port_wait_ms(300);
  const std::string pid = dir_.file("pid");
  struct Case {
    std::string command;
    size_t size;  // of the document
    bool ok;
  };
  const Case cases[] = {
      {"echo $$ > " + pid + "; exec sleep 600", 10, false},             // never reads
      {"echo $$ > " + pid + "; exec sleep 600", 1 << 20, false},        // a pipe-full and more
      {"echo $$ > " + pid + "; cat >/dev/null; exec sleep 600", 10, false},  // reads, never ends
      {"echo $$ > " + pid + "; cat >/dev/null; sleep 0.1", 1 << 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + std::to_string(c.size));
    ruutu.clrscr();
    setenv("ZELVARIN_PRN", c.command.c_str(), 1);
    ASSERT_EQ(avaakirjoitin(tuloste), 2);
    keys("{Enter}");
    EXPECT_TRUE(until_script_ends([&] {
      tulostateksti(&tuloste, std::string(c.size, 'x'));
      tulosta(&tuloste, "%c", kDokumentinLoppu);
    }));
    EXPECT_EQ(tuloste.epaonnistui(), !c.ok);
    EXPECT_EQ(screen().find("PRN ei aukea") != std::string::npos, !c.ok) << screen();
    const long child = std::atol(dir_.read("pid").c_str());
    ASSERT_GT(child, 0);
    EXPECT_NE(::kill(static_cast<pid_t>(child), 0), 0) << "the command is gone";
  }
  platform::set_port_wait_ms(0);
}

TEST_F(OutputTest, AFailedSpoolerIsReportedAtCloseUntilAKey) {
  setenv("ZELVARIN_PRN", "false", 1);
  ASSERT_EQ(avaakirjoitin(tuloste), 2);
  EXPECT_FALSE(until_script_ends([&] { tulosta(&tuloste, "x%c", kDokumentinLoppu); }))
      << "the report did not wait";
  EXPECT_TRUE(tuloste.epaonnistui());
  EXPECT_EQ(row(1), "PRN ei aukea");
  EXPECT_NE(row(25).find("Enter  Jatka"), std::string::npos) << row(25);
}

// Choosing the printer when its command is missing (no lp at all, or a
// ZELVARIN_PRN command that is not found) says why the question comes back.
TEST_F(OutputTest, APrinterThatCannotBeOpenedIsNamedBeforeTheQuestionAgain) {
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  for (const char* setting : {"", "no-such-spooler-zel -d x"}) {
    SCOPED_TRACE(setting);
    ruutu.clrscr();
    if (setting[0] != 0) setenv("ZELVARIN_PRN", setting, 1);
    else setenv("PATH", dir_.path().c_str(), 1);  // a directory without lp
    char oletus[2] = "";
    keys("K");
    const int16_t kohde = tulostekohde(Kutsuja::kHarjoitus, tuloste, 0, oletus);
    setenv("PATH", path.c_str(), 1);
    unsetenv("ZELVARIN_PRN");
    EXPECT_EQ(kohde, -1);
    EXPECT_EQ(row(1), "Kirjoittimelle vai Tiedostoksi? K/T K");
    EXPECT_EQ(row(2), "PRN ei aukea");
  }
}

TEST_F(OutputTest, DocumentTextNeverReachesAShell) {
  // Only the user's own setting is a command; the text arrives on stdin.
  setenv("ZELVARIN_PRN", ("cat > " + dir_.file("spool.out")).c_str(), 1);
  ASSERT_EQ(avaakirjoitin(tuloste), 2);
  tulosta(&tuloste, "$(touch PWNED) `touch PWNED2`%c", kDokumentinLoppu);
  EXPECT_EQ(dir_.read("spool.out"), "$(touch PWNED) `touch PWNED2`\r\n\f");
  EXPECT_FALSE(dir_.exists("PWNED"));
  EXPECT_FALSE(dir_.exists("PWNED2"));
}

TEST_F(OutputTest, WriteFailuresAreRemembered) {
  ASSERT_TRUE(tuloste.avaa(platform::open_file_sink(dir_.file("doc")), 0, "doc"));
  platform::set_write_fault(0, ENOSPC);  // a full disk
  tulosta(&tuloste, "x%c", kDokumentinLoppu);
  platform::set_write_fault(0, 0);
  EXPECT_TRUE(tuloste.epaonnistui());
  EXPECT_FALSE(dir_.exists("doc"));
}

TEST_F(OutputTest, TodayComesFromTheClock) {
  backend().date = {2003, 2, 9};
  Pvm p;
  tanaan(p);
  EXPECT_EQ(p.vuosi, 2003);
  EXPECT_EQ(p.kuukausi, 2);
  EXPECT_EQ(p.paiva, 9);
}

}  // namespace
