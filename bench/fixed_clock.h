// SPDX-License-Identifier: MIT
// The calendar time of a recorded session: the program under the
// pseudo-terminal (through the fixclock preload) and the in-process model
// both start from it, so both draw the same statements.
#pragma once

inline constexpr long long kFixedClock = 1766400000;  // 2025-12-22 10:40 UTC
