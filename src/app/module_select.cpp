// SPDX-License-Identifier: MIT
// The choice of module: K, T1 or T2, at start-up and from the menu.
#include "app/startup.h"
#include "bank/modules.h"
#include "console/help_bar.h"
#include "console/prompts.h"

namespace {

const Teksti kOtsikko = {"KOEMODULIN VALINTA"_c, "VAL AV EXAMMODUL"_c};
const Teksti kRivit[kModuleja] = {
    {"K  K-moduli"_c, "K  K-modul"_c},
    {"T1 T1-moduli"_c, "T1 T1-modul"_c},
    {"T2 T2-moduli"_c, "T2 T2-modul"_c},
};

bool listed(int m, int l) {
  for (int p = 0; p < osia[m]; ++p)
    if (saatavilla[m][p][l]) return true;
  return false;
}

void draw(int16_t l) {
  ruutu.clrscr();
  ruutu.write(kOtsikko[l]);
  ruutu.write("\n\n");
  nappainohje(Ohje::kKeskeyta);
  for (int m = 0; m < kModuleja; ++m)
    if (listed(m, l)) {
      ruutu.write("   ");
      ruutu.write(kRivit[m][l]);
      ruutu.put('\n');
    }
  ruutu.put('\n');
  ruutu.write(kValinta[l]);
  ruutu.clreol();
  piip();
}

int upper(int k) { return k >= 'a' && k <= 'z' ? k - 32 : k; }

}  // namespace

int16_t modulinvalinta(int16_t l) {
  for (;;) {
    draw(l);
    platform::Key n = lue_nappain();
    while (n.byte == '<') {
      ohjeluku();
      n = lue_nappain();
    }
    if (n.is_scan()) continue;  // drawn again, with the beep
    const int k = upper(n.byte);
    if (k >= 32) ruutu.put(static_cast<uint8_t>(k));
    if (k == key::kEsc) {
      nappainohje(Ohje::kEdellinen);
      return key::kEsc;
    }
    if (k == 'K') {
      ruutu.put('\n');
      nappainohje(Ohje::kEdellinen);
      return 0;
    }
    if (k == 'T') {
      const platform::Key n2 = lue_nappain();
      if (n2.is_scan()) continue;
      const int k2 = n2.byte;
      if (k2 == '1' || k2 == '2') {
        ruutu.put(static_cast<uint8_t>(k2));
        ruutu.put('\n');
        nappainohje(Ohje::kEdellinen);
        return static_cast<int16_t>(k2 - '0');
      }
    }
  }
}
