// SPDX-License-Identifier: MIT
// File-name entry: what the file holds, a default offered in green, device
// names, refused names and the overwrite question for files to be written.
#pragma once

#include <cstdint>

inline constexpr int kNimipituus = 65;  // longest name a user can type

// Kinds of destination a name denotes.
inline constexpr int16_t kKohdeTiedosto = 0;
inline constexpr int16_t kKohdePortti = 1;
inline constexpr int16_t kKohdeKirjoitin = 2;
inline constexpr int16_t kKohdeNaytto = 3;

// Returns the kind (0 file, 1 port, 2 PRN, 3 CON) or 27 for a cancel; the
// accepted name, upper-cased, goes to tulos (room for 66 bytes). A refused
// name withdraws the default: its second character becomes NUL.
int16_t tiedostonimi(const char* mika, const char* mika2, char* tulos, uint8_t kirjoitus,
                     char* oletus);

// The name last accepted, in the letter case it was typed (a new file gets
// that case; the default is taken as it stands).
const char* kirjoitettu();

// The kind of an upper-cased name, or -1 when the name is invalid. A path's
// last component alone is judged; only a bare name can be a device.
int16_t nimenlaji(const char* polku);

// Whether the prompt would take this name (code page 437) for a file: at most
// kNimipituus characters a keyboard gives, and of the file kind once upper-cased.
bool tiedostonimeksi(const char* nimi);
