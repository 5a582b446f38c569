// SPDX-License-Identifier: MIT
// The paper layout is the bank's line width and its print-layout flag.
#include "documents/print_layout.h"

#include "bank/lines.h"
#include "bank/modules.h"
#include "composition/exam_list.h"

bool paperiasuun() {
  if (paperiasu != 0) return true;
  if (moduli < 0) {
    rivi.maxlen = kPaperileveys;
    paperiasu = 1;
    return true;
  }
  // The document's language: a second-language copy has its bank loaded.
  return lataaluettelolle(moduli, tekstikieli, kPaperileveys, 1) >= 0;
}

int16_t ruutuasuun(bool aina) {
  if (paperiasu == 0 && !aina) return 1;
  if (moduli < 0) {
    paperiasu = 0;
    rivi.maxlen = kRuutuleveys;
    return 1;
  }
  const int16_t tulos = lataaluettelolle(moduli, kieli, kRuutuleveys, 0);
  return tulos > 0 ? tulos : 0;
}
