// SPDX-License-Identifier: MIT
// Every layer's state back to the start of a run (tests).
#include "app/guide.h"
#include "app/startup.h"
#include "bank/records.h"
#include "composition/exam_list.h"
#include "console/state.h"
#include "documents/series.h"
#include "exercise/statement_screen.h"

void reset_program_state() {
  reset_console_state();
  reset_bank_state();
  reset_composition_state();
  reset_exercise_state();
  reset_guide_state();
  reset_documents_state();
}
