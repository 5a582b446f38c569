// SPDX-License-Identifier: MIT
// Preloaded into the program of a recorded screen session: a fixed calendar
// time, so that its random seed and date match the in-process model.
#include <ctime>

#include "fixed_clock.h"

extern "C" time_t time(time_t* t) {
  time_t v = static_cast<time_t>(kFixedClock);
  if (t != nullptr) *t = v;
  return v;
}
