// SPDX-License-Identifier: MIT
// The largest statement bank the program takes: module K with 2825 entries
// spread over the 15 groups of each of its three parts, every statement with
// an explanation, written as sealed data files into a temporary directory
// and loaded through the program's own module load.
#pragma once

#include <cstdint>
#include <string>

namespace bench_support {

inline constexpr int kEntries = 2825;

// Writes the three Finnish data files; returns their directory.
std::string write_max_bank();
// Headless screen, the directory as both search places, Finnish texts.
void use_bank_dir(const std::string& dir);
// The module load of module K; the mask of loaded parts (7 when whole).
int16_t load_max_bank();
// Bytes of every text the bank holds: statements, explanations, titles.
long bank_text_bytes();
void remove_dir(const std::string& dir);

}  // namespace bench_support
