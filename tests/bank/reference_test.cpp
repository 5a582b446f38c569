// SPDX-License-Identifier: MIT
// Statement references: their text, their parsing and their lookup in the
// loaded bank, including what the bank lacks.
#include "bank/reference.h"

#include <gtest/gtest.h>

#include "bank/modules.h"
#include "bank/records.h"
#include "support/bank_builder.h"
#include "support/harness.h"

namespace {

using namespace testing_support;

class ReferenceTest : public ProgramTest {};

TEST_F(ReferenceTest, TextHasLeadingZerosAndTheLetterOnlyWhenThereIsOne) {
  // Each case names a reference and its two texts: numeroteksti gives the digits alone, teksti
  // adds the letter. The part never shows, so {2, 15, 123, 0} reads "15123".
  struct Case {
    Viite v;
    const char* numero;
    const char* teksti;
  } cases[] = {
      {{0, 1, 2, 0}, "01002", "01002"},
      {{0, 1, 2, 'C'}, "01002", "01002C"},
      {{2, 15, 123, 0}, "15123", "15123"},
      {{0, 0, 0, 0}, "00000", "00000"},
      {{0, -1, 234, 0}, "-1234", "-1234"},  // as printf's %02d%03d has it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.numeroteksti(), c.numero);
    EXPECT_EQ(c.v.teksti(), c.teksti);
  }
}

TEST_F(ReferenceTest, ParsingTakesTwoAndThreeDigitsAndAnySixthCharacter) {
  struct Case {
    const char* rivi;
    Viite v;
  } cases[] = {
      {"01002", {1, 1, 2, 0}},
      {"01002C", {1, 1, 2, 'C'}},
      {"99999z", {1, 99, 999, 'z'}},
      {"ab123", {1, 0, 123, 0}},  // atoi stops at the first non-digit
  };
  // The second argument supplies the part, since a line's text holds only group, number and
  // letter; that is why each expected value begins with 1.
  for (const Case& c : cases) EXPECT_EQ(jasennaviite(c.rivi, 1), c.v) << c.rivi;
}

TEST_F(ReferenceTest, KLookupFindsEveryEntryByItsReferenceAndIgnoresLetters) {
  build_k_bank({k_group(0, 1, 3), k_group(0, 7, 2), k_group(1, 3, 2), k_group(2, 20, 4)});
  ASSERT_EQ(nkyseptr, 11);
  for (int16_t i = 0; i < nkyseptr; ++i) {
    const Viite v = viite(i);
    // Round trip: the reference made from index i must lead back to i, so two entries sharing a
    // reference would fail here.
    EXPECT_EQ(etsiviite(v), i) << v.teksti();
    EXPECT_EQ(etsiviite({v.osa, v.ryhma, v.numero, 'Q'}), i) << "a K line's letter is ignored";
  }
  // Entries 0 to 2 belong to group 1, so index 3 is the first statement of the next group.
  EXPECT_EQ(viite(3), (Viite{0, 7, 1, 0})) << "the group's number, not its index";
  // The misses in turn: a number past the group's end, an absent group between two present ones, a
  // group sought in the wrong part, number 0, a group after the last, and all zeros.
  for (Viite puuttuva : {Viite{0, 1, 4, 0}, Viite{0, 2, 1, 0}, Viite{1, 1, 1, 0}, Viite{2, 20, 0, 0},
                         Viite{2, 21, 1, 0}, Viite{0, 0, 0, 0}})
    EXPECT_EQ(etsiviite(puuttuva), -1) << puuttuva.teksti();
}

TEST_F(ReferenceTest, TLookupChecksTheSubStatementLetter) {
  build_t_bank(1, {t_group(1, 2, 4), t_group(5, 1, 3)});
  // Only stems count as entries: two in group 1 and one in group 5. The sub-statements hang on
  // their stem, so a lettered lookup gives the stem's index.
  ASSERT_EQ(nkyseptr, 3);
  EXPECT_EQ(etsiviite({0, 1, 2, 0}), 1) << "a stem";
  EXPECT_EQ(etsiviite({0, 1, 2, 'D'}), 1);
  EXPECT_EQ(etsiviite({0, 5, 1, 'C'}), 2);
  EXPECT_EQ(etsiviite({0, 5, 1, 'D'}), -1) << "that stem has three sub-statements";
  EXPECT_EQ(etsiviite({0, 5, 1, '4'}), 2) << "below 'A' is no letter: the stem";
  EXPECT_EQ(viite(2, 'B').teksti(), "05001B");
  EXPECT_EQ(viite(2, ' ').teksti(), "05001") << "a stem's blank is no letter";
  EXPECT_EQ(viite(2, 4).teksti(), "05001");
}

TEST_F(ReferenceTest, AnEmptyBankFindsNothing) {
  EXPECT_EQ(etsiviite({0, 1, 1, 0}), -1);
}

}  // namespace
