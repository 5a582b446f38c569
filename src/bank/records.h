// SPDX-License-Identifier: MIT
// The in-memory bank of the loaded module: text nodes (Vaite) and bank
// entries (Kyse); the entry table kyseptr, the group table, the per-group
// counters and their limits are bank/state.h's.
// Only the statement-file reader adds to it and only the module unload removes
// from it; everything else borrows pointers that do not outlive a module load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bank/state.h"

class Vaite {
 public:
  Vaite();
  // Takes down the nodes behind this one and frees their heap texts (not
  // this node's own texts); the nodes' memory goes with their part's blocks.
  ~Vaite();
  Vaite(const Vaite&) = delete;
  Vaite& operator=(const Vaite&) = delete;

  uint8_t kirjain;  // node: sub-statement letter or 0; entry: count of lettered nodes
  char vastaus;     // '+' right, '-' wrong, '?' unset; other head kinds in K
  uint8_t rivit;    // lines of teksti
  uint8_t lohkossa;  // kTekstiLohkossa, kSelosteLohkossa: that text is in the part's blocks
  char* teksti;     // heap text, lines joined by CR LF, or null
  char* seloste;    // heap explanation, or null
  Vaite* seuraava;  // next node of the chain
};

class Kyse : public Vaite {
 public:
  Kyse(uint8_t osa, uint8_t ryhma, int16_t numero);
  uint8_t osa;     // part 0..2
  uint8_t ryhma;   // group index 0..14 (position in the part, not its number)
  int16_t numero;  // statement number within the group
};

inline constexpr uint8_t kTekstiLohkossa = 1;
inline constexpr uint8_t kSelosteLohkossa = 2;

// Lines of a title (1 or 2) where they stand apart: the statement screen's
// header, the paper.
int otsikonrivit(const char* otsikko);
// A title on one row (the loading screen, the results): its line end as a blank.
std::string otsikkorivina(const char* otsikko);

Kyse* lisaakyse(uint8_t osa, uint8_t ryhma, int16_t numero);
Vaite* lisaavaite(Kyse* entry);
inline Vaite* viimeinen(Vaite* node) {
  if (node == nullptr) return nullptr;
  while (node->seuraava != nullptr) node = node->seuraava;
  return node;
}
Vaite* etsikirjain(Vaite* node, int kirjain);
void poistakysetiedot(uint8_t osa);
[[noreturn]] void muistiloppui(int code);

// A heap copy of a text, or muistiloppui(code) when there is no memory.
char* kopioi(const char* text, int code);

// The block memory of one part: its entries, their nodes and the texts the
// reader stores are cut from large blocks, all given back at once when the
// part is deleted, instead of thousands of small heap allocations. A text
// cut from it is marked in its node's lohkossa; any other text is the
// general heap's and freed on its own.
// osa is below kOsia; code is muistiloppui's when no block can be had.
void* osamuisti(uint8_t osa, size_t koko, int code);
// A copy of n characters and a terminator in the part's block memory.
char* osakopio(uint8_t osa, const char* text, size_t n, int code);
// Gives the blocks that deleted parts left for the next load back to the
// heap.
void palautalohkot();
