// SPDX-License-Identifier: MIT
// The line builder: physical lines of a data file with their heads parsed,
// joined into logical lines of at most rivi.maxlen characters, with the
// hyphenation of split words undone and real hyphens kept.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bank/state.h"

// The read-ahead physical line.
struct Odorivi {
  int16_t maxlen;  // 350: the most characters a physical line keeps
  int16_t len;
  uint8_t laji;    // head kind, ' ' for a text line, 0xFF at the end of the data
  char txt[351];
};

// The logical line.
struct Rivi {
  int16_t maxlen;  // line width: 67 at start, 62 for paper (set by the print layout)
  int16_t len;
  int16_t laji;    // head kind, ' ' for a continuation, -1 when nothing was found
  char txt[135];
};

// The line builder's working state (lines.cpp alone writes it, but for the
// width rivi.maxlen: see paperiasu in bank/state.h).
extern Odorivi odorivi;
extern Rivi rivi;
// Head of the read-ahead line, and of the head that began the logical line.
extern int16_t odoryhma, odoref, odokirjain;
extern int16_t refryhma, ref, refkirjain;
extern uint8_t otsaketila;  // head recognition mode

// -1 at the end of the data, 1 when the line was longer than 350, else 0.
int lueodorivi();
// Parses and removes a head at the start of txt; its kind or ' '.
char otsake(char* txt);
// How b joins the end of a: 0 with a blank, 1 as it is, 2 without the hyphen.
int liitos(const char* a, const char* b);
// Length of the next logical line, -1 at the end of the data.
int16_t seuraavarivi(Rivi* r, int16_t moduli);

// Checkpoint of the statement-number diagnostic (numbers above 250); the
// test is inline, for it runs several times a line.
void naytatarkistuspiste(int piste);
inline void tarkistuspiste(int piste) {
  if (odoref > 250 || ref > 250) naytatarkistuspiste(piste);
}

// Empties the read-ahead line (a new load begins).
void tyhjennaodorivi();
void reset_lines_state();
