// Placeholder exam-series menu: returns to the main menu.
#include "composition/series_menu.h"

void koesarja(int16_t) {}
