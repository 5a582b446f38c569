// SPDX-License-Identifier: MIT
// The module tables (parts, sub-statement flag, data-file names, part titles),
// the per-part identification and version texts, the availability and loaded
// flags, and the module load with its loading screen.
#pragma once

#include <cstdint>

#include "bank/records.h"
#include "bank/state.h"
#include "console/state.h"

// The modules' names as the command line, the history and the reports spell them.
inline constexpr const char* kModuulit[kModuleja] = {"K", "T1", "T2"};

extern const int16_t osia[kModuleja];          // parts per module: K 3, T1 1, T2 1
extern const uint8_t osavaittamia[kModuleja];  // entries are stems with sub-statements
// Data-file names [module][part][language], null for parts a module lacks.
extern const char* const tiedostonimet[kModuleja][kOsia][2];
extern const Teksti osaotsikot[kOsia];         // part titles of module K
// "Väiteryhmä": a group without a title, on the loading screen, the pages and
// the papers.
extern const Teksti kVaiteryhma;


// Sub-statements in the loaded module (0 when none is loaded).
inline uint8_t alavaitteet() { return moduli >= 0 ? osavaittamia[moduli] : 0; }

// 0 when no part may be tried (nothing changes), -27 after Esc at the end of
// the loading screen, else the mask of loaded parts.
int16_t lataamoduli(int16_t m, int16_t l, uint8_t show);
// Whether lataamoduli(m, l, ...) would try any part (else it changes nothing).
bool ladattavissa(int16_t m, int16_t l);
void lataaosa(int16_t m, int16_t p, uint8_t show, int16_t l, int16_t top);
int16_t johdanto(int16_t osat, uint8_t show);
void tyhjennaosa(int16_t p);
void kateissa(const char* nimi, int16_t l);

// The two search places: the data files' directory (beside the executable in
// the build tree, else the installed data directory) and the current one.
void asetahakupaikat();

// The loading screen's column of the part being read (only while it shows):
// the header above the group lines, one line per closed group, the totals.
void latausotsake(int16_t m, int16_t w);
void latausryhma(int16_t m, int16_t p, int16_t g);
void latausyhteensa(int16_t m, int16_t p);
