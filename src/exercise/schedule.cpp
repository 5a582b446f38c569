// SPDX-License-Identifier: MIT
// The spaced schedule of one statement.
#include "exercise/schedule.h"

#include <cstdio>
#include <ctime>

void Aikataulu::vastaus(int64_t t, bool oikein) {
  if (oikein) {
    if (vastattu_ && tunnettu(t)) return;
    if (laatikko_ < kLaatikoita) ++laatikko_;
  } else {
    laatikko_ = 0;
  }
  vastattu_ = true;
  oikein_ = oikein;
  aika_ = t;
}

int64_t Aikataulu::erapaiva() const {
  return oikein_ && laatikko_ > 0 ? aika_ + kLaatikkovalit[laatikko_ - 1] * kVuorokausi : aika_;
}

bool Aikataulu::tunnettu(int64_t nyt) const { return vastattu_ && oikein_ && nyt < erapaiva(); }

int64_t historia_aika(const std::string& s) {
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return -1;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
    if (s[i] < '0' || s[i] > '9') return -1;
  struct tm tm {};
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                  &tm.tm_sec) != 6)
    return -1;
  if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
      tm.tm_sec > 60)
    return -1;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;  // local time, as written
  return static_cast<int64_t>(std::mktime(&tm));
}
