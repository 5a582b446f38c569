// SPDX-License-Identifier: MIT
// The state of this layer back to the start of a run (tests).
#include "console/help_bar.h"
#include "console/output.h"
#include "console/state.h"

void reset_console_state() {
  reset_program_wide_state();
  reset_help_bar_state();
  reset_output_state();
}
