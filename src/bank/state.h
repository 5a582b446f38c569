// SPDX-License-Identifier: MIT
// The bank layer's program-wide state, each piece with the code that writes
// it; everything else only reads it. reset_bank_state() below empties all of
// it, with the data-file access's, the line builder's and the reader's own
// file-local state (tests).
#pragma once

#include <cstdint>

#include "platform/platform.h"

inline constexpr int kMaxKyse = 2825;
inline constexpr int kModuleja = 3;
inline constexpr int kOsia = 3;
inline constexpr int kRyhmia = 15;

struct Ryhma {
  int16_t numero;  // group number as written in the file
  char* otsikko;   // heap title of at most two lines joined by CR LF, or null
};

class Kyse;

// The loaded bank. Written by the statement-file reader (lisaakyse and the
// group records as it reads) and by the module unload (tyhjennaosa), which
// empties a part; only pointers that do not outlive a load are handed out.
extern Kyse* kyseptr[kMaxKyse];
extern int16_t nkyseptr;
extern int16_t kysecnt;
extern Ryhma ryhmat[kOsia][kRyhmia];
extern int16_t nryhmat[kOsia];
extern int16_t ryhmakyset[kOsia][kRyhmia];
extern int16_t ryhmalisat[kOsia][kRyhmia];

// The module load (module_load.cpp): each part's identification and version
// texts, the parts read whole (the reader clears a part it abandons), the
// language of the loaded bank and the column of the loading screen.
extern char versiorivi[kOsia][31];  // identification text of each loaded part
extern char versio[kOsia][21];      // version text of each loaded part
extern uint8_t ladattu[kOsia];
extern int16_t ladattukieli;
extern platform::Area latausruutu;
// The data files that may be tried: set by start-up (app) and the report
// commands (app), cleared by the module load for a file that is missing.
extern uint8_t saatavilla[kModuleja][kOsia][2];

// The layout the bank's texts are broken for: this flag and the line width
// rivi.maxlen, set by the print layout (documents) and by the reload that
// keeps the exam list (composition); the line builder reads them.
extern uint8_t paperiasu;  // printed layout: some first lines 8 narrower

// The working state of the file being read stays beside the code that keeps
// it, and reset_bank_state() resets it too: the data-file access's open file
// (datafile.h: ehdoton, datanimi, polku, katsonappaimet) and the line
// builder's lines (lines.h: odorivi, rivi and their heads).

// Empties the bank and every other piece of state of this layer (tests).
void reset_bank_state();
