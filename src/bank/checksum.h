// SPDX-License-Identifier: MIT
// The starting value of a data file's check sum, shared by the program and
// the sealing tool: only files sealed with it are official.
#pragma once

#include <cstdint>

inline constexpr uint16_t kTarkistusalku = 0x4B1D;
inline constexpr uint8_t kDatanLoppu = 0x1A;  // end of the data, before the sum
