// Placeholder exercise driver: returns to the main menu.
#include "exercise/driver.h"

int16_t istunto(int16_t, int16_t) { return 27; }
