// Every layer's state back to the start of a run (tests).
#include "app/guide.h"
#include "app/startup.h"
#include "bank/records.h"
#include "composition/exam_list.h"
#include "console/layout.h"
#include "console/state.h"

void reset_program_state() {
  reset_console_state();
  reset_layout_state();
  reset_bank_state();
  reset_composition_state();
  ohjeenkieli = -1;
}
