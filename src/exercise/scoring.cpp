// SPDX-License-Identifier: MIT
// Scores and grades of a finished exercise and the results screen.
#include "exercise/scoring.h"

#include <cstdio>
#include <cstring>

#include "bank/modules.h"
#include "composition/exam_list.h"
#include "console/colours.h"
#include "console/prompts.h"
#include "console/state.h"
#include "exercise/statement_screen.h"

const int16_t hyvaksymisraja[3] = {75, 75, 75};

namespace {

const Teksti kArvosanat[7] = {
    {"heikko"_c, "svagt"_c},
    {"lisää opiskelua vaativa"_c, "mera studier fordras"_c},
    {"oikeansuuntainen"_c, "Du är på rätt väg"_c},
    {"lähes tyydyttävä"_c, "nästan nöjesaktigt"_c},
    {"tyydyttävä"_c, "nöjaktigt"_c},
    {"hyvä"_c, "bra"_c},
    {"erinomainen"_c, "utmärkt"_c},
};
const int kYhteenvetovari[7] = {5, 13, 12, 6, 14, 11, 10};

const Teksti kTuloksesi{"Tuloksesi on kohta kohdalta"_c, "Ditt resultat är punkt efter punkt"_c};
const Teksti kKohta{"Kohta"_c, "Punkt"_c};
const Teksti kVastasit{"Vastasit"_c, "Du svarade"_c};
const Teksti kOikein{"oikein"_c, "rätt av"_c};
const Teksti kSta{":sta"_c, ""_c};
const Teksti kKokonais{"Kokonaisarvio:"_c, "Totalvärdering:"_c};
const Teksti kHata{"Liikaa puutteita hätäliikenteessä, koetta ei hyväksytä!"_c,
                    "För många brister i nödtrafiken, provet godkänns inte!"_c};

// Answerable entries of part p, group g in the list.
int kysytyt(int p, int g) {
  int n = 0;
  for (int i = 0; i < ntenttilista; ++i) {
    const Kyse* k = kyse_of(tenttilista[i]);
    if (k->osa == p && k->ryhma == g && !on_runko(tenttilista[i])) ++n;
  }
  return n;
}

}  // namespace

int16_t laskeoikeat(Oikeat& oikeat) {
  int16_t hatavirheet = 0;
  for (int p = 0; p < osia[moduli]; ++p)
    for (int g = 0; g < nryhmat[p]; ++g) oikeat[p][g] = 0;
  for (int i = 0; i < ntenttilista; ++i) {
    const Tenttirivi& e = tenttilista[i];
    Kyse* k = kyse_of(e);
    int p = k->osa, g = k->ryhma;
    if (on_alavaite(e)) {
      Vaite* v = etsikirjain(k, e.kirjain);
      if (v == nullptr) {
        ruutu.write("??????\r\n");
        lue_nappain();
        platform::exit_program(0);
      }
      if (v->vastaus == static_cast<char>(e.merkki)) ++oikeat[p][g];
    } else if (!on_runko(e)) {
      // A plain statement, whatever nodes its explanation or a title hung on it.
      if (k->vastaus == static_cast<char>(e.merkki)) ++oikeat[p][g];
      else if (moduli == 0 && p == 0 && (e.merkki == '+' || e.merkki == '-')) ++hatavirheet;
    }
  }
  return hatavirheet;
}

int16_t arvosana(int16_t oikein, int16_t yhteensa) {
  int16_t raja = hyvaksymisraja[moduli >= 0 ? moduli : 0];
  int16_t a = static_cast<int16_t>((100 * oikein - yhteensa * (raja - 40)) / (10 * yhteensa));
  return a < 0 ? 0 : a > 6 ? 6 : a;
}

void arvosanateksti(char* kohde, size_t koko, int16_t leveys, int16_t oikein, int16_t yhteensa) {
  const char* sana = yhteensa == 0 ? "-" : kArvosanat[arvosana(oikein, yhteensa)]();
  std::snprintf(kohde, koko, "%s", sana);
  // Unsigned on purpose: a negative width never shortens the word.
  if (std::strlen(kohde) > static_cast<size_t>(static_cast<uint16_t>(leveys))) {
    char* blank = std::strrchr(kohde, ' ');
    if (blank != nullptr) *blank = 0;
  }
}

int16_t tulokset() {
  if (ntenttilista == 0) return 0;
  Oikeat oikeat{};
  int16_t hatavirheet = laskeoikeat(oikeat);
  ruutu.clrscr();
  ruutu.gotoxy(1, 1);
  ruutu.write(kTuloksesi());

  int w = nvalitutosat == 1 ? 80 : 40;
  platform::Area sarake;
  int alin = 2;  // lowest absolute row written
  int yhteensa_oikein = 0, yhteensa = 0;
  for (int j = 0; j < nvalitutosat; ++j) {
    int p = valitutosat[j];
    // With three parts the second goes under the first when the first is no
    // longer than the third; otherwise the second and third share the right.
    bool vasemmalle = nvalitutosat == 3 && nryhmat[valitutosat[0]] <= nryhmat[valitutosat[2]];
    bool jatkuu = false;
    if (j == 0) sarake.window(1, 3, w, 25);
    else if (j == 1 && !vasemmalle) sarake.window(41, 3, 80, 25);
    else if (j == 2 && vasemmalle) sarake.window(41, 3, 80, 25);
    else jatkuu = true;
    if (!jatkuu) {
      sarake.textattr(ruutu.attr());
      sarake.clrscr();
    } else {
      sarake.write("\r\n");
    }
    for (int g = 0; g < nryhmat[p]; ++g) {
      char nimi[100];
      int L;
      if (ryhmat[p][g].otsikko != nullptr) {
        const std::string otsikko = otsikkorivina(ryhmat[p][g].otsikko);
        std::snprintf(nimi, sizeof nimi, "%s", otsikko.c_str());
        L = static_cast<int>(otsikko.size());
      } else {
        std::snprintf(nimi, sizeof nimi, "%s %2d", kKohta(), ryhmat[p][g].numero);
        L = static_cast<int>(std::strlen(kKohta())) + 3;
      }
      // Asked is what the list holds: a reference file counts its stems in
      // tenttimaarat, and each-once takes every sub-statement of a stem.
      int n = kysytyt(p, g);
      int r = oikeat[p][g];
      char sana[64];
      arvosanateksti(sana, sizeof sana, static_cast<int16_t>(w - L - 2), static_cast<int16_t>(r),
                     static_cast<int16_t>(n));
      sarake.write(nimi);
      sarake.write(": ");
      sarake.write(sana);
      int y = sarake.top() + sarake.wherey() - 1;
      if (y > alin) alin = y;
      sarake.write("\r\n");
      yhteensa_oikein += r;
      yhteensa += n;
    }
  }
  ruutu.gotoxy(1, alin + 2 <= 25 ? alin + 2 : 25);
  // A total of nothing asked takes the lowest grade's colour.
  int a = yhteensa > 0 ? arvosana(static_cast<int16_t>(yhteensa_oikein), static_cast<int16_t>(yhteensa)) : 0;
  ruutuvari(kYhteenvetovari[a]);
  ruutu.printf("%s %d %s %d%s\r\n\r\n", kVastasit(), yhteensa_oikein, kOikein(), yhteensa, kSta());
  char sana[64];
  arvosanateksti(sana, sizeof sana, static_cast<int16_t>(79 - std::strlen(kKokonais())),
                 static_cast<int16_t>(yhteensa_oikein), static_cast<int16_t>(yhteensa));
  ruutu.printf("%s %s\r\n", kKokonais(), sana);
  if (hatavirheet > 4) {
    ruutu.write(kHata());
    ruutu.write("\r\n");
  }
  ruutuvari(7);
  odotaenter();
  int vastattavia = 0;
  for (int i = 0; i < ntenttilista; ++i)
    if (!on_runko(tenttilista[i])) ++vastattavia;
  return static_cast<int16_t>(vastattavia - yhteensa_oikein);
}
