// SPDX-License-Identifier: MIT
// Key scripts that answer the exam list in force page by page.
#pragma once

#include <string>

namespace testing_support {

// Right answers for every answerable entry, wrong ones for the first
// `wrong_first`, with PgDn wherever the next entry is on a later page.
std::string answer_keys(int wrong_first = 0);

}  // namespace testing_support
