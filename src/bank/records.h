// The in-memory bank of the loaded module: text nodes (Vaite), bank entries
// (Kyse), the entry table kyseptr, the group table and the per-group counters.
// Only the statement-file reader adds to it and only the module unload removes
// from it; everything else borrows pointers that do not outlive a module load.
#pragma once

#include <cstdint>

class Vaite {
 public:
  Vaite();
  ~Vaite();  // frees the nodes behind this one (not this node's own texts)
  Vaite(const Vaite&) = delete;
  Vaite& operator=(const Vaite&) = delete;

  uint8_t kirjain;  // node: sub-statement letter or 0; entry: count of lettered nodes
  char vastaus;     // '+' right, '-' wrong, '?' unset; other head kinds in K
  uint8_t rivit;    // lines of teksti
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

inline constexpr int kMaxKyse = 2825;
inline constexpr int kOsia = 3;
inline constexpr int kRyhmia = 15;

struct Ryhma {
  int16_t numero;  // group number as written in the file
  char* otsikko;   // heap title, or null
};

extern Kyse* kyseptr[kMaxKyse];
extern int16_t nkyseptr;
extern int16_t kysecnt;
extern Ryhma ryhmat[kOsia][kRyhmia];
extern int16_t nryhmat[kOsia];
extern int16_t ryhmakyset[kOsia][kRyhmia];
extern int16_t ryhmalisat[kOsia][kRyhmia];

Kyse* lisaakyse(uint8_t osa, uint8_t ryhma, int16_t numero);
Vaite* lisaavaite(Kyse* entry);
Vaite* viimeinen(Vaite* node);
Vaite* etsikirjain(Vaite* node, int kirjain);
void poistakysetiedot(uint8_t osa);
[[noreturn]] void muistiloppui(int code);

// A heap copy of a text, or muistiloppui(code) when there is no memory.
char* kopioi(const char* text, int code);

// Empties the bank and every other piece of state of this layer (tests).
void reset_bank_state();
