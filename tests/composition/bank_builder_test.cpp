// SPDX-License-Identifier: MIT
// The hand-built bank has the shape the statement-file reader gives it.
#include "support/bank_builder.h"

#include <cstring>

#include "bank/modules.h"
#include "bank/records.h"
#include "support/harness.h"

using namespace testing_support;

class BankBuilder : public ProgramTest {};

TEST_F(BankBuilder, KEntriesChainsAndCounters) {
  build_k_bank({{0, 1, "OTSIKKO", {{'+', "Eka\nrivi", "Selitys", -1}, {'-', "Toka", "", -1}}},
                {0, 2, "TOINEN", {{'-', "Kolmas", "", -1}}},
                {2, 31, "", {{'+', "Neljäs", "", -1}}}});
  ASSERT_EQ(nkyseptr, 4);
  EXPECT_EQ(moduli, 0);
  EXPECT_EQ(nryhmat[0], 2);
  EXPECT_EQ(nryhmat[1], 0);
  EXPECT_EQ(nryhmat[2], 1);
  EXPECT_EQ(ryhmakyset[0][0], 2);
  EXPECT_EQ(ryhmat[2][0].numero, 31);
  EXPECT_STREQ(ryhmat[0][1].otsikko, "TOINEN");
  Kyse* k = kyseptr[0];
  EXPECT_EQ(k->vastaus, '+');
  EXPECT_STREQ(k->teksti, "Eka\r\nrivi");
  EXPECT_EQ(k->rivit, 2);
  EXPECT_STREQ(k->seloste, "Selitys");
  ASSERT_NE(k->seuraava, nullptr);
  EXPECT_EQ(k->seuraava->vastaus, '!');
  // The second group's title head hangs a '*' node on the latest entry.
  ASSERT_NE(kyseptr[1]->seuraava, nullptr);
  EXPECT_EQ(kyseptr[1]->seuraava->vastaus, '*');
  EXPECT_EQ(kyseptr[3]->osa, 2);
  EXPECT_EQ(etsikirjain(kyseptr[3], 0), kyseptr[3]);
  EXPECT_EQ(ladattu[0], 1);
  EXPECT_EQ(ladattu[1], 0);
}

TEST_F(BankBuilder, TStemsCountTheirLetteredNodes) {
  build_t_bank(1, {t_group(5, 2, 5, "RYHMÄ")});
  ASSERT_EQ(nkyseptr, 2);
  EXPECT_EQ(ryhmakyset[0][0], 2);
  EXPECT_EQ(ryhmalisat[0][0], 10);
  Kyse* k = kyseptr[1];
  EXPECT_EQ(k->kirjain, 5);
  EXPECT_STREQ(k->teksti, "Runko 05002");
  Vaite* c = etsikirjain(k, 'C');
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->teksti, "Ala 05002C");
  EXPECT_EQ(c->vastaus, '+');
  EXPECT_EQ(etsikirjain(k, 'F'), nullptr);
}
