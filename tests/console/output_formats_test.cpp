// Formats that need no formatting (plain text, a lone "%s") go the same way
// as the others: the same deferred line ends and tabs, the same length cap
// and the same printer translation.
#include <string>

#include "console/output.h"
#include "console/state.h"
#include "support/harness.h"

using testing_support::ProgramTest;

namespace {

class OutputFormatsTest : public ProgramTest {
 protected:
  std::string write(void (*calls)()) {
    EXPECT_TRUE(tuloste.avaa(platform::open_file_sink(dir_.file("doc")), 0, "doc"));
    calls();
    tuloste.sulje();
    odottavatrivit = odottavatsarkaimet = 0;
    return dir_.read("doc");
  }
};

TEST_F(OutputFormatsTest, PlainAndLoneStringFormatsKeepEveryRule) {
  EXPECT_EQ(write([] {
              tulosta(&tuloste, "a\t\tb\n");
              tulosta(&tuloste, "%s", "50%d\t");
              tulosta(&tuloste, "\tc");
            }),
            "a\t\tb\r\n50%d\t\tc");
  EXPECT_EQ(write([] { tulosta(&tuloste, "%s", std::string(3000, 'z').c_str()); }), std::string(2047, 'z'))
      << "the work buffer's cap";
  EXPECT_EQ(write([] {
              tulostasuoraan(&tuloste, "x\ty\r\n");
              tulostasuoraan(&tuloste, "%s", "%s\n");
            }),
            "x\ty\r\n%s\n")
      << "the plain write defers nothing";
}

TEST_F(OutputFormatsTest, TranslationAppliesToRunsOfText) {
  tulostinmuunnos = 1;
  std::string bytes = write([] {
    tulosta(&tuloste, "%s", "\x84\x94 \x15\n");
    tulosta(&tuloste, "\x8e");
  });
  EXPECT_EQ(bytes, "\xe4\xf6 \xa7\r\n\xc4");
}

}  // namespace
