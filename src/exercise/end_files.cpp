// Placeholder: nothing is saved yet.
#include "exercise/end_files.h"

void tallennatentti(int16_t, uint8_t) {}
