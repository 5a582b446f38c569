// Placeholder until reference files are read: every file is unusable, so an
// exam falls back to a drawn one.
#include "composition/reference.h"

int16_t viitteenluku(int16_t& virallinen) {
  virallinen = 0;
  return -1;
}
