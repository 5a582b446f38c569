// SPDX-License-Identifier: MIT
// What an entry of the exam list shows, and the reload that keeps the list:
// the list itself is composition/state.h's.
#pragma once

#include <cstdint>

#include "bank/records.h"
#include "bank/state.h"
#include "bank/reference.h"
#include "composition/state.h"
#include "console/state.h"

// Labels of the list's page and of the exam's texts, on screen and on paper.
extern const Teksti kSivu;          // "sivu"
extern const Teksti kPaikkakunta;   // "Tutkintopaikkakunta"
extern const Teksti kTutkittava;    // "Tutkittavan nimi"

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
