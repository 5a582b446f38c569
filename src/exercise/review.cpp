// SPDX-License-Identifier: MIT
// The review of the statements not answered right, each on its answer screen.
#include "exercise/review.h"

#include "composition/exam_list.h"
#include "console/help_bar.h"
#include "console/prompts.h"
#include "console/state.h"
#include "exercise/statement_screen.h"

namespace {

const Teksti kNaytanko{"Näytänkö väittämät, joihin et antanut oikeaa vastausta? K/E "_c,
                        "Skall jag visa påståendena, som Du svarade fel? J/N "_c};

}  // namespace

void vaarinvastatut() {
  nappainohje(Ohje::kTyhja);
  if (valitse(kNaytanko(), kyllaeinapit()) != 0) return;
  ruutu.gotoxy(1, 1);
  for (int16_t i = 0; i < ntenttilista; ++i) {
    const Tenttirivi& e = tenttilista[i];
    if (on_runko(e)) continue;
    // A plain statement is judged by its entry even when nodes hang on it.
    Vaite* v = vaite_of(e);
    if (v != nullptr && static_cast<char>(e.merkki) == v->vastaus) continue;
    if (naytavastaus(Ohje::kSeuraava, i) == key::kEsc) return;
  }
}
