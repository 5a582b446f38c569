// SPDX-License-Identifier: MIT
// Back to an empty exam list (tests).
#include <cstring>

#include "composition/exam_list.h"

void reset_composition_state() {
  std::memset(tenttilista, 0, sizeof tenttilista);
  ntenttilista = 0;
  kyselytapa = Kyselytapa::kKerran;
  tutkintoviite[0] = tutkintopaikka[0] = valvoja[0] = tutkittava[0] = 0;
  std::memset(tenttimaarat, 0, sizeof tenttimaarat);
  std::memset(valitutosat, 0, sizeof valitutosat);
  nvalitutosat = 0;
}
