// SPDX-License-Identifier: MIT
// The bank layer's program-wide state, each piece with the code that writes
// it; everything else only reads it. reset_bank_state() below empties all of
// it, with the data-file access's, the line builder's and the reader's own
// file-local state (tests).
#pragma once

#include <cstdint>
#include <string>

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
struct Odorivi;
struct Rivi;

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

// The data-file access (datafile.cpp), for the file open now; the reader
// clears katsonappaimet once it has looked at the keyboard.
extern uint8_t ehdoton;          // a file that is not official ends the program
extern std::string datanimi;     // the name as the caller gave it (messages)
extern std::string polku;        // the path under which the file was opened
// Set when keys may have arrived since the reader last looked: at every
// refill of the read buffer and after every key wait. Looking at the
// keyboard only then keeps Esc as quick to answer as before, at far less
// cost than a look before every line.
extern uint8_t katsonappaimet;

// The line builder (lines.cpp). The line width rivi.maxlen and paperiasu
// are the layout the bank is broken for: set by the print layout
// (documents) and by the reload that keeps the exam list (composition).
extern Odorivi odorivi;
extern Rivi rivi;
// Head of the read-ahead line, and of the head that began the logical line.
extern int16_t odoryhma, odoref, odokirjain;
extern int16_t refryhma, ref, refkirjain;
extern uint8_t otsaketila;  // head recognition mode
extern uint8_t paperiasu;   // printed layout: some first lines 8 narrower

// Empties the bank and every other piece of state of this layer (tests).
void reset_bank_state();
