// SPDX-License-Identifier: MIT
// Sealing a UTF-8 text into an official data file and testing a data file's
// trailer: the code-page conversion and check sum shared by the sealing tool,
// the tests and the reader's starting value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SealError {
  int line;
  int column;
  std::string why;
};

// The sealed bytes of a UTF-8 text; errors name every refused character.
std::string seal_text(std::string_view utf8, std::vector<SealError>& errors);
// Empty when the bytes are an official data file, else the reason they are not.
std::string official_problem(std::string_view data);
