// Reading an exam list back from a reference file.
#pragma once

#include <cstdint>

// 0 read and accepted, 27 Esc, -1 the file cannot be used (virallinen is
// then 0); virallinen becomes 1 when the user declares an official exam.
int16_t viitteenluku(int16_t& virallinen);
