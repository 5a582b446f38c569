// SPDX-License-Identifier: MIT
// The paper layout is the bank's line width and its print-layout flag.
#include "documents/print_layout.h"

#include "bank/lines.h"
#include "bank/modules.h"

bool paperiasussa() { return paperiasu != 0; }

void paperiasuun() {
  if (paperiasu != 0) return;
  rivi.maxlen = kPaperileveys;
  paperiasu = 1;
  // The document's language: a second-language copy has its bank loaded.
  if (moduli >= 0) lataamoduli(moduli, tekstikieli, 0);
}

int16_t ruutuasuun(bool aina) {
  if (paperiasu == 0 && !aina) return 1;
  paperiasu = 0;
  rivi.maxlen = kRuutuleveys;
  return moduli >= 0 ? lataamoduli(moduli, kieli, 0) : 1;
}
