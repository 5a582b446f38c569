// SPDX-License-Identifier: MIT
// The statement screen: boxes, texts, entries, the pop-up and the answer screen.
#include "exercise/statement_screen.h"

#include <cstdio>
#include <cstring>

#include "bank/modules.h"
#include "console/colours.h"
#include "console/help_bar.h"
#include "console/prompts.h"
#include "console/state.h"

int16_t muistirivi = 0;

namespace {

const Teksti kViiteOtsikko{"Väittämän viitenumero on"_c, "Påståendets referensnummer är"_c};
const Teksti kPitaa{"Väite pitää paikkansa!"_c, "Påståendet stämmer!"_c};
const Teksti kVaara{"Väite on väärä!"_c, "Det stämmer inte!"_c};

}  // namespace

void vastausruutu(int16_t rivi, char merkki, int vari) {
  ruutuvari(vari);
  ruutu.gotoxy(1, rivi);
  ruutu.write("┌───┐"_c);
  ruutu.gotoxy(1, rivi + 1);
  ruutu.write("│ "_c);
  ruutu.put(static_cast<uint8_t>(merkki));
  ruutu.write(" │"_c);
  ruutu.gotoxy(1, rivi + 2);
  ruutu.write("└───┘"_c);
  ruutuvari(7);
}

int16_t kirjoitateksti(int16_t sisennys, int16_t rivi, const char* teksti, int vari) {
  ruutuvari(vari);
  int x = sisennys ? 7 : 1;
  ruutu.gotoxy(x, rivi);
  int16_t n = static_cast<int16_t>(rivi + 1);
  for (const char* s = teksti; s != nullptr && *s; ++s) {
    if (*s == '\r') continue;
    if (*s == '\n') {
      if (n >= 24) break;  // never below row 23
      ruutu.gotoxy(x, n++);
    } else {
      ruutu.put(static_cast<uint8_t>(*s));
    }
  }
  ruutuvari(7);
  return n;
}

int16_t naytavaite(int16_t rivi, int16_t indeksi, uint8_t oikea) {
  if (rivi > 22) return 0;
  Tenttirivi& e = tenttilista[indeksi];
  Kyse* k = kyse_of(e);
  if (e.merkki == '!') e.merkki = '?';
  Vaite* v = vaite_of(e);
  if (v == nullptr) {
    ruutu.printf("%s%c%s\r\n", "Väitettä "_c, e.kirjain, " ei löydy!"_c);
    platform::exit_program(0);
  }
  char merkki = oikea ? v->vastaus : static_cast<char>(e.merkki);
  int vari = oikea ? 11 : 7;
  if (!alavaitteet() || on_alavaite(e)) vastausruutu(rivi, merkki, vari);
  e.ruuturivi = static_cast<uint8_t>(rivi + 1);
  int16_t sisennys = alavaitteet() ? (on_alavaite(e) && k->kirjain != 0) : 1;
  int16_t seuraava = kirjoitateksti(sisennys, static_cast<int16_t>(rivi + 1), v->teksti, vari);
  return seuraava > rivi + 3 ? seuraava : static_cast<int16_t>(rivi + 3);
}

void viiteikkuna(const Tenttirivi& e) {
  nappainohje(Ohje::kViitenumero);
  int x = ruutu.wherex(), y = ruutu.wherey();
  int mx = ruutu.left() + 2, my = ruutu.top() + (x == 3 ? y : 2) - 1;
  platform::Cell merkkisolu = platform::cell(mx, my);
  int16_t syaani = vari(11, 0);
  uint8_t a = syaani != -1 ? static_cast<uint8_t>(syaani) : static_cast<uint8_t>(platform::normal_attr() | 8);
  platform::put_cell(mx, my, {'#', a});

  auto alla = platform::save_rect(41, 13, 76, 19);
  platform::Area ikkuna;
  ikkuna.window(41, 13, 76, 19);
  ikkuna.textattr(a);
  ikkuna.clrscr();
  const char* vaaka = "══════════════════════════════════"_c;
  ikkuna.gotoxy(1, 1);
  ikkuna.write("╔"_c);
  ikkuna.write(vaaka);
  ikkuna.write("╗"_c);
  for (int r = 2; r <= 6; ++r) {
    ikkuna.gotoxy(1, r);
    ikkuna.write("║"_c);
    platform::put_cell(76, 12 + r, platform::cell(41, 12 + r));
  }
  // The last cell is copied in place: writing it would scroll the window.
  ikkuna.gotoxy(1, 7);
  ikkuna.write("╝"_c);
  platform::put_cell(76, 19, platform::cell(41, 19));
  ikkuna.gotoxy(1, 7);
  ikkuna.write("╚"_c);
  ikkuna.write(vaaka);

  Kyse* k = kyse_of(e);
  char rivi[80];
  ikkuna.gotoxy(1, 3);
  keskita(ikkuna, 36, kViiteOtsikko());
  const char* nimi = tiedostonimet[moduli][k->osa][kieli == 1 ? 1 : 0];
  if (versio[k->osa][0]) std::snprintf(rivi, sizeof rivi, "%s versio %s", nimi ? nimi : "", versio[k->osa]);
  else std::snprintf(rivi, sizeof rivi, "%s", nimi ? nimi : "");
  rivi[34] = 0;
  ikkuna.gotoxy(1, 4);
  keskita(ikkuna, 36, rivi);
  // The entry's own letter: a plain statement's 0 ends the text after the blank.
  std::snprintf(rivi, sizeof rivi, "%s %s %c", versiorivi[0], viite_of(e).numeroteksti().c_str(), e.kirjain);
  rivi[34] = 0;
  ikkuna.gotoxy(1, 5);
  keskita(ikkuna, 36, rivi);
  platform::flush();

  lue_nappain();
  platform::drop_waiting_keys();

  platform::restore_rect(41, 13, 76, 19, alla);
  platform::put_cell(mx, my, merkkisolu);
  ruutu.gotoxy(x, y);
  ruutuvari(7);
  nappainohje(Ohje::kEdellinen);
}

int16_t naytavastaus(Ohje ohje, int16_t indeksi) {
  int x = ruutu.wherex(), y = ruutu.wherey();
  muistirivi = static_cast<int16_t>(y);
  ruutu.clrscr();
  nappainohje(ohje);
  int16_t s = indeksi, rivi = 1;
  if (alavaitteet()) {
    while (s > 0 && tenttilista[s].kirjain >= 'A') --s;
    rivi = static_cast<int16_t>(naytavaite(1, s, 0) + 1);
  }
  rivi = static_cast<int16_t>(naytavaite(rivi, indeksi, 1) + 1);
  const Tenttirivi& e = tenttilista[indeksi];
  Vaite* v = vaite_of(e);
  // A sub-statement's own explanation, else its stem's, else the stock text.
  const char* selitys = v->seloste;
  if ((selitys == nullptr || *selitys == 0) && on_alavaite(e)) selitys = kyse_of(e)->seloste;
  if (selitys == nullptr || *selitys == 0) selitys = v->vastaus == '+' ? kPitaa() : kVaara();
  kirjoitateksti(alavaitteet() ? 0 : 1, rivi, selitys, 3);
  int16_t tulos;
  for (;;) {
    ruutu.gotoxy(80, 23);
    platform::flush();
    const int k = lue_nappain().byte;  // 0 for a scan key
    if (on_enter(k)) {  // the page loop takes 10 as Enter too
      tulos = key::kEnter;
      break;
    }
    if (k == key::kEsc || k == key::kCtrlC || k == ' ') {
      tulos = key::kEsc;
      break;
    }
    if (k == '#') {
      viiteikkuna(tenttilista[s]);
      continue;
    }
    piip();
  }
  ruutu.gotoxy(x, y);
  nappainohje(Ohje::kEdellinen);
  return tulos;
}

