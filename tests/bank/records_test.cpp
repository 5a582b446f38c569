// SPDX-License-Identifier: MIT
// The bank-entry table: capacity, chains, letters and deleting one part.
#include "bank_fixture.h"

namespace {

using bank_test::BankTest;

TEST_F(BankTest, TheTableHoldsExactly2825Entries) {
  for (int i = 0; i < kMaxKyse; ++i) ASSERT_NE(lisaakyse(0, 0, static_cast<int16_t>(i)), nullptr);
  EXPECT_EQ(nkyseptr, kMaxKyse);
  EXPECT_EQ(kysecnt, kMaxKyse);
  try {
    lisaakyse(0, 0, 1);
    FAIL() << "the 2826th entry was accepted";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_NE(screen().find("Väitteitä liikaa: nkyseptr=2825"), std::string::npos);
}

TEST_F(BankTest, ChainsStartWithAQuestionMarkThenBlanks) {
  Kyse* k = lisaakyse(0, 0, 1);
  Vaite* first = lisaavaite(k);
  Vaite* second = lisaavaite(k);
  EXPECT_EQ(first->vastaus, '?');
  EXPECT_EQ(second->vastaus, ' ');
  EXPECT_EQ(k->seuraava, first);
  EXPECT_EQ(first->seuraava, second);
  EXPECT_EQ(viimeinen(k), second);
  first->kirjain = 'A';
  second->kirjain = 'C';
  EXPECT_EQ(etsikirjain(k, 0), k);
  EXPECT_EQ(etsikirjain(k, 'C'), second);
  EXPECT_EQ(etsikirjain(k, 'B'), nullptr);
  EXPECT_EQ(etsikirjain(nullptr, 0), nullptr);
}

TEST_F(BankTest, DeletingOnePartKeepsTheOthersInOrder) {
  // Parts interleaved, every entry with texts and a chain of five nodes,
  // so that the sanitizer sees everything freed.
  for (int i = 0; i < 12; ++i) {
    Kyse* k = lisaakyse(static_cast<uint8_t>(i % 3), 0, static_cast<int16_t>(i));
    k->teksti = kopioi("teksti", 3);
    k->seloste = kopioi("seloste", 4);
    for (int j = 0; j < 5; ++j) {
      Vaite* v = lisaavaite(k);
      v->teksti = kopioi("ala", 3);
      if (j % 2) v->seloste = kopioi("sel", 4);
    }
  }
  ryhmat[1][0].otsikko = kopioi("OTSIKKO", 5);
  poistakysetiedot(1);
  ASSERT_EQ(nkyseptr, 8);
  EXPECT_EQ(kysecnt, 8);
  const int expected[] = {0, 2, 3, 5, 6, 8, 9, 11};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(kyseptr[i]->numero, expected[i]);
  EXPECT_EQ(ryhmat[1][0].otsikko, nullptr);
}

}  // namespace
