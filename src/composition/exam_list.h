// SPDX-License-Identifier: MIT
// The exam list every exercise, paper and reference file presents, with the
// questioning mode it was made for and the exam's texts. Composed by the
// drawing (here), by the reference-file reading (documents) or by the
// review file (app); marks are kept by the exercises (exercise) and the
// examiner's choice (app, series menu).
#pragma once

#include <cstdint>

#include "bank/records.h"
#include "bank/reference.h"
#include "console/state.h"

struct Tenttirivi {
  int16_t kyse;       // index of the bank entry in kyseptr
  uint8_t kirjain;    // 0 plain; ' ' or 4 a stem; 'A'.. a sub-statement
  uint8_t merkki;     // '?' '+' '-' '!' 'X' or ' '
  uint8_t ruuturivi;  // screen row of the answer mark on its page
  int16_t sivu;       // page, from 1
};

extern Tenttirivi tenttilista[kMaxKyse];
extern int16_t ntenttilista;
// The questioning mode a list was made for.
enum class Kyselytapa : int16_t {
  kKerran = 0,       // each statement once
  kSelailu = 1,      // random browsing
  kArvottu = 2,      // an exam drawn at random
  kOmavalinta = 3,   // the examiner's own choice
  kTiedostosta = 4,  // an exam read from a reference file
};
// Practice, whose marks are no exam's.
inline bool harjoitusta(Kyselytapa t) { return t == Kyselytapa::kKerran || t == Kyselytapa::kSelailu; }

extern Kyselytapa kyselytapa;

inline constexpr int kTekstipituus = 40;
extern char tutkintoviite[kTekstipituus + 1];
extern char tutkintopaikka[kTekstipituus + 1];
extern char valvoja[kTekstipituus + 1];
extern char tutkittava[kTekstipituus + 1];

// Chosen parts and counts of the list in force.
extern int16_t tenttimaarat[kOsia][kRyhmia];
extern int16_t valitutosat[kOsia];
extern int16_t nvalitutosat;

inline bool on_alavaite(const Tenttirivi& e) { return e.kirjain >= 'A'; }
inline Kyse* kyse_of(const Tenttirivi& e) { return kyseptr[e.kyse]; }
// The reference of the statement an entry shows (a stem's without a letter).
inline Viite viite_of(const Tenttirivi& e) { return viite(e.kyse, e.kirjain); }
// The node whose text and answer an entry shows: the sub-statement of a
// sub-statement entry, else the bank entry; null when the chain lacks it.
Vaite* vaite_of(const Tenttirivi& e);
// A stem: the common beginning of a statement with sub-statements.
bool on_runko(const Tenttirivi& e);
// Lines of the text the entry shows.
int vaiterivit(const Tenttirivi& e);

// Reloads module m in language l, without the loading screen, with line
// width leveys and the print-layout flag paperille, and finds every entry of
// the list again by its reference: no index outlives the bank it was made
// for. The load's mask when every entry was found; 0 when no part could be
// tried (the bank unchanged, width and flag set); -1 when the new bank lacks
// an entry (the first missing one reported as a reference file's is) or
// could not be loaded, with the bank, width and flag of before back and the
// list found in it again (emptied should even that bank now lack one).
int16_t lataaluettelolle(int16_t m, int16_t l, int16_t leveys, uint8_t paperille);

// Empties the list and every other piece of state of composition (tests).
void reset_composition_state();
