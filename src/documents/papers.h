// SPDX-License-Identifier: MIT
// Exam paper, answer template, result sheet and the body of a reference
// file, all written from the exam list.
#pragma once

#include <cstdint>

#include "console/output.h"

inline constexpr const char* kEtuliite = "      ";  // left margin of papers
inline constexpr int16_t kSivupituus = 59;  // lines of a page before its end lines

// kaavain 0 the paper, 1 the template; ends the document with the end marker.
// -1, with nothing written, when the paper layout could not be had.
int16_t kirjoitakoe(Kutsuja kutsuja, Tuloste* tiedosto, int16_t kaavain, const char* etuliite);
int16_t ryhmankorkeus(int16_t i);
int16_t sivunalku(Tuloste* tiedosto, int16_t sivu, int16_t sivuja);
void loppurivit(Tuloste* tiedosto, Kutsuja kutsuja, int16_t moduli, const char* etuliite);
// With an empty margin only the identification line of a reference file.
void tulosotsikko(Tuloste* tiedosto, const char* etuliite, const char* paikka,
                  const char* valvoja, const char* nimi);
// With an empty margin the part and statement lines of a reference file.
void vastausluettelo(const char* etuliite, Tuloste* tiedosto);

// The part line of a reference file: data-file name, a space, version line.
void osarivi(Tuloste* tiedosto, int16_t osa);
