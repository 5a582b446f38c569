// SPDX-License-Identifier: MIT
// Preparing an exercise: the exam list for its mode, with the hand-over to a
// reference file, and the examination details.
#include "exercise/exam_setup.h"

#include <cstring>

#include "composition/exam_draw.h"
#include "composition/exam_list.h"
#include "console/colours.h"
#include "console/prompts.h"
#include "console/state.h"
#include "documents/reference_file.h"

namespace {

const Teksti kArvon{"Arvon tentin!"_c, "Examinationen lottas!"_c};
const Teksti kValvoja{"Valvoja"_c, "Övervakare"_c};

bool g_tiedostosta = false;

}  // namespace

bool lista_tiedostosta() { return g_tiedostosta; }

int16_t tenttiin(Kutsuja kutsuja, Kyselytapa tapa, int16_t& virallinen, int16_t& sivuja) {
  kyselytapa = tapa;
  virallinen = 0;
  g_tiedostosta = false;
  int16_t r = -1;
  if (tapa == Kyselytapa::kArvottu || tapa == Kyselytapa::kTiedostosta) {
    tutkintopaikka[0] = valvoja[0] = tutkittava[0] = 0;
    if (tapa == Kyselytapa::kTiedostosta) {
      int16_t luku = viitteenluku(virallinen);
      if (luku == key::kEsc) return key::kEsc;
      if (luku == 0) {
        r = 0;
        g_tiedostosta = true;
      } else {
        virallinen = 0;
        ruutuvari(13);
        ruutu.write(kArvon());
        ruutu.write("\r\n");
        ruutuvari(7);
        odotaenter();
      }
    } else {
      if (!arvonta(kutsuja, Kyselytapa::kArvottu)) return key::kEsc;
      r = 0;
    }
  }
  if (r < 0) {
    ntenttilista = 0;
    // A file that cannot be used gives a drawn exam.
    arvonta(kutsuja, tapa == Kyselytapa::kTiedostosta ? Kyselytapa::kArvottu : tapa);
  }
  sivuja = sivutus();
  return 0;
}

int16_t kysykentta(char* kentta, int16_t pituus, const char* kehote) {
  int x = ruutu.wherex(), y = ruutu.wherey();
  for (;;) {
    ruutu.gotoxy(x, y);
    ruutu.write(kehote);
    ruutu.write(": ");
    ruutu.clreol();
    char puskuri[kTekstipituus + 3];
    puskuri[0] = static_cast<char>(pituus);
    char* teksti = luerivi(puskuri);
    if (on_esc(teksti)) return key::kEsc;
    std::strncpy(kentta, teksti, static_cast<size_t>(pituus));
    kentta[pituus] = 0;
    if (kyllaei("\r\nok? K/E") == 0) return 0;
  }
}

int16_t tutkintotiedot() {
  char* kentat[3] = {tutkintopaikka, valvoja, tutkittava};
  const Teksti* kehotteet[3] = {&kPaikkakunta, &kValvoja, &kTutkittava};
  for (int i = 0; i < 3; ++i) {
    if (kysykentta(kentat[i], kTekstipituus, (*kehotteet[i])()) == key::kEsc) {
      for (char* k : kentat) k[0] = 0;
      return key::kEsc;
    }
  }
  return 1;
}
