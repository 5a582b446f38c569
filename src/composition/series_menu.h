// The exam-series menu: how the paper exam's statements are obtained.
#pragma once

#include <cstdint>

void koesarja(int16_t kutsuja);
