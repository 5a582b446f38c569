// SPDX-License-Identifier: MIT
// The state of this layer back to the start of a run (tests).
#include "exercise/history.h"
#include "exercise/state.h"

void reset_exercise_state() {
  muistirivi = 0;
  reset_history_state();
}
