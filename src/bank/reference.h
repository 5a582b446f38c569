// SPDX-License-Identifier: MIT
// A statement's identity: its part, group number, statement number and
// sub-statement letter. An index into kyseptr lasts one module load; a
// reference names the same statement in any bank and finds it again.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

struct Viite {
  uint8_t osa = 0;      // part 0..2
  int16_t ryhma = 0;    // group number as written in the file, not its index
  int16_t numero = 0;   // statement number within the group
  uint8_t kirjain = 0;  // letter of a sub-statement ('A'..), else 0

  // Ordered as the bank is: part, group number, number, letter.
  auto operator<=>(const Viite&) const = default;

  // The reference number "GGNNN" (both with leading zeros).
  std::string numeroteksti() const;
  // The reference number and the letter when there is one, as a reference
  // file's statement line has it.
  std::string teksti() const;
};

// The reference of bank entry kyse (below nkyseptr); kirjain is kept only
// when it is a sub-statement's letter.
Viite viite(int16_t kyse, uint8_t kirjain = 0);

// The index in kyseptr of the entry v names in the loaded bank, or -1 when
// the bank lacks it, or in a module with sub-statements the entry lacks
// v's letter. A letter is looked for only in such a module.
int16_t etsiviite(const Viite& v);

// A statement line "GGNNN" or "GGNNNL" of part osa, read as atoi reads its
// digits; any sixth character is kept as the letter.
Viite jasennaviite(const char* rivi, uint8_t osa);

// Says in light magenta that the loaded bank lacks v, naming the bank by
// its first part's version line and v's part by its data file in language
// l, and waits for Enter.
void eipankissa(const Viite& v, int16_t l);
