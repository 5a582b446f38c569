// SPDX-License-Identifier: MIT
// Statement blocks at the edges of their texts: blanks on both sides of a
// line break, a text that ends or begins with a line break, three lines, and
// the template of each (every line indented as on the paper); the counting
// pass agrees with the writing one.
#include <string>

#include "app/startup.h"
#include "console/output.h"
#include "documents/statement_text.h"
#include "support/bank_builder.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

class StatementBlockEdgesTest : public ProgramTest {};

TEST_F(StatementBlockEdgesTest, TextsAtTheirEdges) {
  struct Case {
    const char* teksti;
    uint8_t kaavain;
    const char* bytes;
    int16_t lines;
  };
  const Case cases[] = {
      {"yksi  \n  kaksi  kolme", 0, "\r\n      12. ( +) (03001) yksi \r\n                kaksi kolme\r\n", 3},
      {"yksi  \n  kaksi  kolme", 1, "\r\n      12. ( +) (03001) \r\n               \r\n", 3},
      {"loppuu rivinvaihtoon\n", 0, "\r\n      12. ( +) (03001) loppuu rivinvaihtoon\r\n", 2},
      {"\nalkaa rivinvaihdolla", 0, "\r\n      12. ( +) (03001) \r\n               alkaa rivinvaihdolla\r\n", 3},
      {"eka\ntoka\nkolmas", 0,
       "\r\n      12. ( +) (03001) eka\r\n               toka\r\n               kolmas\r\n", 4},
      {"eka\ntoka\nkolmas", 1,
       "\r\n      12. ( +) (03001) \r\n               \r\n               \r\n", 4},
      {"", 0, "", 0},
      // Runs of blanks on both sides of the sixteen-byte steps of the scan, a tab within.
      {"abcdefghijklmno  pqrstuvwxyzABCDEFGHIJ   KLMNOP\tQ    R", 0,
       "\r\n      12. ( +) (03001) abcdefghijklmno pqrstuvwxyzABCDEFGHIJ KLMNOP\tQ R\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.teksti);
    reset_program_state();
    build_k_bank({{0, 3, "", {{'+', c.teksti, "", -1}}}});
    ASSERT_TRUE(tuloste.avaa(platform::open_file_sink(dir_.file("block")), 0, "block"));
    int16_t counted = tekstita(&tuloste, 0, 2, c.kaavain, '+', 0, 0, 12);
    int16_t written = tekstita(&tuloste, 1, 2, c.kaavain, '+', 0, 0, 12);
    tulosta(&tuloste, "|");
    tuloste.sulje();
    odottavatrivit = odottavatsarkaimet = 0;
    EXPECT_EQ(dir_.read("block"), std::string(c.bytes) + "|");
    EXPECT_EQ(written, c.lines);
    EXPECT_EQ(counted, written) << "the counting pass must agree";
  }
}

}  // namespace
