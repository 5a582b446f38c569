// SPDX-License-Identifier: MIT
// What a candidate knows now, from the history: a spaced schedule per
// statement (per sub-statement in T) with boxes of 1, 3, 7, 14 and 30 days.
// A right answer moves it up one box; a wrong or shown one sends it back
// before the first, so it is not known until it is answered right again.
// Known now: the last answer was right and its box's interval has not run
// out since.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kLaatikoita = 5;
inline constexpr int kLaatikkovalit[kLaatikoita] = {1, 3, 7, 14, 30};  // days
inline constexpr int64_t kVuorokausi = 24 * 60 * 60;

class Aikataulu {
 public:
  // One answer at time t, in the order of the history. A right answer while
  // the statement is still known leaves its box: a sitting of repeats must
  // not reach 30 days.
  void vastaus(int64_t t, bool oikein);
  bool vastattu() const { return vastattu_; }
  int laatikko() const { return laatikko_; }  // 0 before the first box
  bool tunnettu(int64_t nyt) const;
  // Answered and not known now.
  bool erapaiva_ohi(int64_t nyt) const { return vastattu_ && !tunnettu(nyt); }
  // When it fell due: its interval's end after a right answer, the time of
  // a wrong or shown one. Meaningful only once answered.
  int64_t erapaiva() const;

 private:
  bool vastattu_ = false;
  bool oikein_ = false;  // the last answer
  int laatikko_ = 0;
  int64_t aika_ = 0;  // of the last right answer, or of the last wrong or shown one
};

// Seconds since the epoch of a history time (local "YYYY-MM-DDTHH:MM:SS"),
// or -1 when it is not one.
int64_t historia_aika(const std::string& s);
