// SPDX-License-Identifier: MIT
// Commands on a candidate's history: the progress report per group
// (--progress), the reference file of what to review (--review-file), and
// the check before the program starts a practice of it (--review).
#pragma once

#include <cstdint>
#include <string>

// A practice of what is due, asked for on the command line.
struct Kertauspyynto {
  int moduuli = 0;
  int kieli = 0;   // 0 Finnish, 1 Swedish
  int maara = -1;  // statements at most; -1 one exam's worth
  bool mustavalko = false;  // BW, as on the program's command line
};

struct Komentotulos {
  int tila = -1;  // the exit status; -1 when argv names no such command
  std::string tuloste, virheet;  // for standard output and standard error
};

// The command of argv run at time nyt, its texts returned. For --review
// the status is -1 when the practice can start, with the request filled.
Komentotulos historiakomento(int argc, char** argv, int64_t nyt, Kertauspyynto* kertaus = nullptr);
// The same, its texts written out; a report that cannot be written gives 1.
int aja_historiakomento(int argc, char** argv, Kertauspyynto* kertaus);

// The review of the loaded module in tenttilista, from the history at time
// nyt: the due statements, most overdue first and weighted by each group's
// exam share, then never-seen ones of the weakest groups, one group's
// statements together. The number of statements taken.
int kertauslista(int maara, int64_t nyt);
