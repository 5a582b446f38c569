// SPDX-License-Identifier: MIT
// A candidate's history: every answer of a practice or of an exam that is
// not official, appended to a text file as the exercise goes, one line per
// answer, and read back for the progress report and the review file. The
// history never interrupts an exercise: a failure is said once, at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "composition/exam_list.h"

// One line of the history, tab-separated, in UTF-8:
//   time  module  language  file  version  reference  letter  answer  result  mode
//   2026-12-23T18:05:11  K  fi  RAMAA  2026  07004  -  +  right  drawn
// time is local ISO 8601; module K, T1 or T2; language fi or sv; file the
// data file's name and version its version text; reference GGNNN; letter
// A..Z or '-'; answer + or -; result right or wrong; mode each, browse,
// drawn or file. Lines beginning with '#' are comments.
struct Vastausmerkinta {
  std::string aika;
  int moduli = 0;  // 0 K, 1 T1, 2 T2
  int kieli = 0;   // 0 Finnish, 1 Swedish
  std::string tiedosto, versio;
  int ryhma = 0, numero = 0;
  char kirjain = 0;  // 0 for a plain statement
  char vastaus = '+';
  bool oikein = false;
  std::string tapa;
};

// The history file: $XDG_STATE_HOME/zelvarin/history (an absolute
// XDG_STATE_HOME), else ~/.local/state/zelvarin/history; empty when it is
// turned off (ZELVARIN_HISTORY=off) or there is no home.
std::string historiatiedosto();

// Starts the record of an exercise: only the candidate's own practice and
// exams that are not official are recorded.
void historia_alkaa(Kutsuja kutsuja, Kyselytapa tapa, int16_t virallinen);
// An answer given to entry e.
void historia_vastaus(const Tenttirivi& e, char vastaus, bool oikein);
// Appends the answers gathered since the last call (each page change and
// the end of the exercise).
void historia_kirjaa();
// True once the history could not be written in this run; the program says
// so on standard error when it ends.
bool historia_epaonnistui();

std::string historiarivi(const Vastausmerkinta& m);
// A line of the history, or nothing when it is not one (a comment, a damaged
// or foreign line).
std::optional<Vastausmerkinta> jasenna(const std::string& rivi);
// Every readable line of the file, in order; none when it cannot be read.
std::vector<Vastausmerkinta> luehistoria(const std::string& polku);

void reset_history_state();
