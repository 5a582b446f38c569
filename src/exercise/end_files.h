// The answer file of an official exam and the reference file of a series.
#pragma once

#include <cstdint>

void tallennatentti(int16_t kutsuja, uint8_t vastaukset);
