// SPDX-License-Identifier: MIT
// The composition layer's program-wide state: the exam list every exercise,
// paper and reference file presents, the questioning mode it was made for,
// the exam's texts and the chosen parts and counts, each with the code that
// writes it. reset_composition_state() below empties all of it (tests).
#pragma once

#include <cstdint>

#include "bank/state.h"

struct Tenttirivi {
  int16_t kyse;       // index of the bank entry in kyseptr
  uint8_t kirjain;    // 0 plain; ' ' or 4 a stem; 'A'.. a sub-statement
  uint8_t merkki;     // '?' '+' '-' '!' 'X' or ' '
  uint8_t ruuturivi;  // screen row of the answer mark on its page
  int16_t sivu;       // page, from 1
};

// The list, in presentation order. Composed by the drawing (exam_draw.cpp,
// which paginates it too), by the reference-file reading (documents) and by
// the review file (app); trimmed to the examiner's choice by the series menu
// (app); its marks and screen rows kept by the exercises (exercise); its
// indices found again by every reload (lataaluettelolle).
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

// Set by the preparation of an exercise (exercise, tenttiin).
extern Kyselytapa kyselytapa;

// The exam's texts: the identification from the series menu (app) or line 1
// of a reference file (documents); the others from the examination details
// (exercise), emptied whenever an exam is prepared.
inline constexpr int kTekstipituus = 40;
extern char tutkintoviite[kTekstipituus + 1];
extern char tutkintopaikka[kTekstipituus + 1];
extern char valvoja[kTekstipituus + 1];
extern char tutkittava[kTekstipituus + 1];

// Chosen parts and counts of the list in force: by the part choice and the
// drawing (here), the reference-file reading and the review file.
extern int16_t tenttimaarat[kOsia][kRyhmia];
extern int16_t valitutosat[kOsia];
extern int16_t nvalitutosat;

// Empties the list and every other piece of state of composition (tests).
void reset_composition_state();
