// SPDX-License-Identifier: MIT
// The parts of a module the user chose, the fixed exam counts, and how many
// statements of each group a questioning mode asks for.
#pragma once

#include <cstdint>

#include "bank/modules.h"
#include "bank/records.h"
#include "composition/exam_list.h"

using Maarat = int16_t[kOsia][kRyhmia];

extern const int16_t tenttitaulu[kModuleja][kOsia][kRyhmia];

// Number of chosen parts (0 cancelled); fills valitutosat and nvalitutosat.
int16_t osavalinta(Kutsuja kutsuja);
void kysemaarat(Kyselytapa tapa, Maarat& maarat);
void satunnaisjako(Maarat& maarat, int16_t n);
