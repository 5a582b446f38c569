// Placeholder module load: marks the module as loaded without reading files.
// Replaced by the real load that reads the statement files.
#include "bank/modules.h"

int16_t lataamoduli(int16_t m, int16_t l, uint8_t) {
  moduli = m;
  ladattukieli = l;
  return 1;
}
void lataaosa(int16_t, int16_t, uint8_t, int16_t, int16_t) {}
int16_t johdanto(int16_t, uint8_t) { return 1; }
void tyhjennaosa(int16_t) {}
void kateissa(const char*, int16_t) {}
