// SPDX-License-Identifier: MIT
// Access to the program's data files (statement banks, guides, reference
// files): the search over the two places, the prompt for removable media,
// buffered byte reading with the running check sum, and the official-file
// test at the end marker. One data file is open at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/state.h"

// The open file, written by this access alone (the reader clears
// katsonappaimet once it has looked at the keyboard).
extern uint8_t ehdoton;          // a file that is not official ends the program
extern std::string datanimi;     // the name as the caller gave it (messages)
extern std::string polku;        // the path under which the file was opened
// Set when keys may have arrived since the reader last looked: at every
// refill of the read buffer and after every key wait. Looking at the
// keyboard only then still answers Esc within one buffer's worth of lines,
// at far less cost than a look before every line.
extern uint8_t katsonappaimet;

// 0 when the file is open, -1 when it was not found or the user gave up.
// Only a regular file is opened, never blocking on a FIFO or a device; with
// suurin above 0 a larger file is refused too.
int16_t avaadata(const char* nimi, uint8_t ehdoton, int64_t suurin = 0);
// The next data byte ('$' arrives as 0x15), -1 at the end of the data.
int luetavu();
// Takes the run of ordinary bytes (none that luetavu translates, ends a
// line or ends the data) at the reading position; their count, 0 when the
// next byte needs luetavu.
size_t luetavut(const char** alku);
// The same, and a line end (LF or form feed) that follows the run in the
// buffer is taken with it and left in loppu (0 when none was taken).
// Returned whole, so that it comes back in registers.
struct Juoksu {
  const char* alku;
  uint32_t n;
  int loppu;
};
Juoksu luejuoksu();
// One line of at most max characters into puskuri (NUL-terminated); the
// length, or -1 when the data ended before the line began.
int16_t luetiedostorivi(char* puskuri, int max);
// The not-official report; returns only when ehdoton is 0.
void eivirallinen();
// Closes the data file if one is open.
void suljedata();

// Waits for one whole key; returns its byte (0 for a function key).
int odotanappain();

// "Tiedosto" of the file reports, and the request to get a new file (two
// lines in Swedish), which the guide makes too.
extern const Teksti kTiedosto;
extern const Teksti kHanki1;
extern const Teksti kHanki2;

void reset_datafile_state();
