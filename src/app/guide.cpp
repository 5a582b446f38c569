// Placeholder guide viewer.
#include "app/guide.h"

int16_t ohjeenkieli = -1;
int16_t lueohje() { return -1; }
void opastus() {}
