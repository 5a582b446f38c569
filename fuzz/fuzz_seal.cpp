// SPDX-License-Identifier: MIT
// The sealing tool's input: any bytes are sealed or refused, and whatever is
// sealed passes the official-file test.
#include <cstdlib>
#include <string_view>

#include "bank/sealing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<SealError> errors;
  std::string sealed = seal_text(std::string_view(reinterpret_cast<const char*>(data), size), errors);
  if (errors.empty() && !official_problem(sealed).empty()) std::abort();
  return 0;
}
