// SPDX-License-Identifier: MIT
// The statement-file reader: turns the logical lines of one open statement
// file into bank entries, group records and per-group counts, reporting
// errors of order and completeness as it goes.
#pragma once

#include <cstdint>

#include "bank/records.h"

inline constexpr int kTxtbuf = 1024;  // gathered text of one head, terminator included

// 1 when the file was read to its end, 0 after Esc. virhe is set to 1 when
// any error in the file was reported.
int16_t luekyset(int16_t m, int16_t p, int16_t l, uint8_t* virhe, uint8_t show, int16_t w);
// Opens or extends an entry for the head in rivi; sets edlaji to its kind.
void kysepohja(int16_t m, int16_t p, char* edlaji);
// Stores the text gathered in txtbuf (up to kohta) by the kind of its head,
// then empties the buffer; 1 when it was a stem, statement or sub-statement.
int txtmuistiin(int16_t p, Kyse* e, char laji, char** kohta, char* txtbuf);
void tiedostovirhe(const char* nimi, int16_t ryhma, int16_t numero, const char* viesti);
// 1 when the user pressed Esc; other waiting keys are dropped.
int keskeytys();

void reset_reader_state();
