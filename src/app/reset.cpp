// SPDX-License-Identifier: MIT
// Every layer's state back to the start of a run (tests).
#include "app/state.h"
#include "bank/state.h"
#include "composition/state.h"
#include "console/state.h"
#include "exercise/state.h"

void reset_program_state() {
  reset_console_state();
  reset_bank_state();
  reset_composition_state();
  reset_exercise_state();
  reset_app_state();
}
