// SPDX-License-Identifier: MIT
// Formats that need no formatting (plain text, a lone "%s") go the same way
// as the others: the same deferred line ends and tabs, the same length cap
// and the same printer translation.
#include <cstdio>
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

TEST_F(OutputFormatsTest, ALineEndAnywhereInARunIsFound) {
  // Every length around the scan's sixteen-byte steps, the line end at every place.
  static int n, kohta;
  for (n = 1; n <= 40; ++n)
    for (kohta = 0; kohta < n; ++kohta) {
      std::string edella(static_cast<size_t>(kohta), 'a'), jalkeen(static_cast<size_t>(n - kohta - 1), 'b');
      std::string bytes = write([] {
        std::string t = std::string(static_cast<size_t>(kohta), 'a') + '\n' +
                        std::string(static_cast<size_t>(n - kohta - 1), 'b');
        tulostateksti(&tuloste, t);
      });
      ASSERT_EQ(bytes, edella + (jalkeen.empty() ? "" : "\r\n" + jalkeen)) << n << " " << kohta;
    }
}

TEST_F(OutputFormatsTest, ALongDocumentArrivesWholeAndInOrder) {
  // Larger than a write, pieces of every kind in turn.
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += "rivi " + std::to_string(i) + "\r\n\t|";
  EXPECT_EQ(write([] {
              char luku[16];
              for (int i = 0; i < 3000; ++i) {
                tulostateksti(&tuloste, "rivi ");
                *lukuteksti(luku, i) = 0;
                tulostasuoraan(&tuloste, "%s", luku);
                tulosta(&tuloste, "\n\t|");
              }
            }),
            expected);
}

TEST(NumberText, WritesAsPrintfDoes) {
  struct Case {
    int arvo, leveys;
    char tayte;
    const char* muoto;
  };
  const Case cases[] = {{0, 0, ' ', "%d"},       {7, 2, ' ', "%2d"},     {123, 2, ' ', "%2d"},
                        {5, 2, '0', "%02d"},     {42, 3, '0', "%03d"},   {2825, 3, '0', "%03d"},
                        {-4, 3, '0', "%03d"},    {-4, 3, ' ', "%3d"},    {-2147483647 - 1, 0, ' ', "%d"},
                        {2147483647, 12, ' ', "%12d"}};
  for (const Case& c : cases) {
    char odotettu[32], saatu[32];
    std::snprintf(odotettu, sizeof odotettu, c.muoto, c.arvo);
    *lukuteksti(saatu, c.arvo, c.leveys, c.tayte) = 0;
    EXPECT_STREQ(saatu, odotettu) << c.muoto << " " << c.arvo;
  }
}

}  // namespace
