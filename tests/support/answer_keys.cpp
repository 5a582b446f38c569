// SPDX-License-Identifier: MIT
// Answer scripts built from the list and the bank's correct answers.
#include "support/answer_keys.h"

#include "composition/exam_list.h"
#include "exercise/statement_screen.h"

namespace testing_support {

std::string answer_keys(int wrong_first) {
  std::string keys;
  int16_t page = 1;
  for (int i = 0; i < ntenttilista; ++i) {
    const Tenttirivi& e = tenttilista[i];
    if (on_runko(e)) continue;
    for (; page < e.sivu; ++page) keys += "{PgDn} ";
    bool plus = vaite_of(e)->vastaus == '+';
    if (wrong_first-- > 0) plus = !plus;
    keys += plus ? "+ " : "- ";
  }
  return keys;
}

}  // namespace testing_support
