// SPDX-License-Identifier: MIT
// The key help bar of every screen: its texts, its stack of five, drawing it.
#include "console/help_bar.h"

#include <cstring>

#include "console/colours.h"

int16_t ohjepino[5];
int16_t ohjesyvyys = 0;
int16_t sarkainrivi = 0;

// Spacing inside the texts is part of them (one blank after the keys in 9 and 20).
const Teksti nappainrivit[kNappainrivit] = {
    {""_c, ""_c},
    {"Enter  Jatka"_c, "Enter  Fortsätt"_c},
    {"Esc  Keskeytä"_c, "Esc  Avbryt"_c},
    {"Enter  Seuraava │ Esc  Keskeytä"_c, "Enter  Nästa │ Esc  Avbryt"_c},
    {"Enter  Seuraava │ PgDn  Seuraava sivu │ Esc  Keskeytä"_c,
     "Enter  Nästa │ PgDn  Följande sida │ Esc  Avbryt"_c},
    {"Enter  Seuraava │ PgDn  Seur. sivu │ PgUp  Edell. sivu │ Esc  Keskeytä"_c,
     "Enter  Nästa │ PgDn  Följ. sida │ PgUp  Föreg. sida │ Esc  Avbryt"_c},
    {"Enter  Seuraava │ PgUp  Edellinen sivu │ Esc  Keskeytä"_c,
     "Enter  Nästa │ PgUp  Föregående sida │ Esc  Avbryt"_c},
    {"Enter  Seuraava │ F10  Tarkasta │ Esc  Keskeytä"_c,
     "Enter  Nästa │ F10  Granska │ Esc  Avbryt"_c},
    {"Enter  Seuraava │ PgDn  Seuraava sivu │ F10  Tarkasta │ Esc  Keskeytä"_c,
     "Enter  Nästa │ PgDn  Följande sida │ F10  Granska │ Esc  Avbryt"_c},
    {"Enter Seuraava │PgDn Seur. sivu │PgUp Edell. sivu │F10 Tarkasta │Esc Keskeytä"_c,
     "Enter Nästa │PgDn Följ. sida │PgUp Föreg. sida │F10 Granska │Esc  Avbryt"_c},
    {"Enter  Seuraava │ PgUp  Edellinen sivu │ F10  Tarkasta │ Esc  Keskeytä"_c,
     "Enter  Nästa │ PgUp  Föregående sida │ F10  Granska │ Esc  Avbryt"_c},
    {"Esc  Paluu valikkoon"_c, "ESC  Tillbaka till menyn"_c},
    {"Esc  Paluu valikkoon │ PgDn  Seuraava sivu"_c,
     "Esc  Tillbaka till menyn │ PgDn  Nästa sida"_c},
    {"Esc  Paluu valikkoon │ PgDn  Seuraava sivu │ PgUp  Edellinen sivu"_c,
     "Esc  Tillbaka till menyn │ PgDn  Nästa sida │ PgUp Föregående sida"_c},
    {"Esc  Paluu valikkoon │ PgUp  Edellinen sivu"_c,
     "Esc  Tillbaka till menyn │ PgUp Föregående sida"_c},
    {"Enter  Levyke asetettu │ Esc  Levykettä ei löydy"_c,
     "Enter  Disketten är inlagd │ Esc Disketten finns inte"_c},
    {"Enter  Poista näytöstä viitenumero"_c, "Enter  Avlägsna referensnumret från bildskärmen"_c},
    {"PgUp  Edellinen sivu │ F10  Tarkasta │ Esc  Keskeytä"_c,
     "PgUp  Föregående sida │ F10  Granska │ Esc  Avbryt"_c},
    {"Enter  Seuraava │ F10  Valmis │ Esc  Keskeytä"_c,
     "Enter  Nästa │ F10  Färdigt │ Esc  Avbryt"_c},
    {"Enter  Seuraava │ PgDn  Seuraava sivu │ F10  Valmis │ Esc  Keskeytä"_c,
     "Enter  Nästa │ PgDn  Följande sida │ F10  Färdigt │ Esc  Avbryt"_c},
    {"Enter Seuraava │PgDn Seur. sivu │PgUp Edell. sivu │F10 Valmis │Esc Keskeytä"_c,
     "Enter Nästa │PgDn Följ. sida │PgUp Föreg. sida │F10 Färdigt │Esc  Avbryt"_c},
    {"Enter  Seuraava │ PgUp  Edellinen sivu │ F10  Valmis │ Esc  Keskeytä"_c,
     "Enter  Nästa │ PgUp  Föregående sida │ F10  Färdigt │ Esc  Avbryt"_c},
    {"PgUp  Edellinen sivu │ F10  Valmis │ Esc  Keskeytä"_c,
     "PgUp  Föregående sida │ F10  Färdigt │ Esc  Avbryt"_c},
    {"Enter  Jatka │ Esc Keskeytä"_c, "Enter  Fortsätt │ Esc  Avbryt"_c},
};

const Teksti sarkainrivit[3] = {
    {"TAB  Seuraava"_c, "TAB  Nästa"_c},
    {"TAB  Seuraava │ Shift-TAB  Edellinen"_c, "TAB  Nästa │ Shift-TAB  Föregående"_c},
    {"Shift-TAB  Edellinen"_c, "Shift-TAB  Föregående"_c},
};

namespace {

// TAB line of a key line, or -1 for none.
int tab_line(int key, int modifier) {
  switch (key) {
    case 4: case 7: case 8: case 18: case 19: case 20: case 21:
      return modifier == 0 ? 1 : 0;
    case 5: case 6: case 9: case 10:
      return 1;
    case 14: case 17: case 22:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

void nappainohje(int16_t code) {
  if (code < 0) {
    if (ohjesyvyys > 0) --ohjesyvyys;
    code = ohjesyvyys > 0 ? ohjepino[ohjesyvyys - 1] : 0;
  } else if (ohjesyvyys < 5) {
    ohjepino[ohjesyvyys++] = code;
  } else {
    std::memmove(ohjepino, ohjepino + 1, 4 * sizeof ohjepino[0]);
    ohjepino[4] = code;
  }
  int key = code & 0xFF, modifier = code & 0xFF00;
  if (key >= kNappainrivit) key = 0;
  int t = tab_line(key, modifier);
  sarkainrivi = t >= 0 ? 1 : 0;

  platform::Area* was = platform::current_area();
  ohjeruutu.window(1, platform::kRows - sarkainrivi, platform::kColumns, platform::kRows);
  int16_t a = vari(15, 6);
  if (a != -1) ohjeruutu.textattr(static_cast<uint8_t>(a));
  ohjeruutu.clrscr();
  if (t >= 0) {
    keskita(ohjeruutu, 80, sarkainrivit[t][kieli]);
    ohjeruutu.gotoxy(1, 2);
  }
  keskita(ohjeruutu, 80, nappainrivit[key][kieli]);
  // The main area's window, colour and cursor are its own; only make it current.
  if (was == &ohjeruutu) ruutu.activate();
  else was->activate();
}

void reset_help_bar_state() {
  ohjesyvyys = 0;
  sarkainrivi = 0;
  std::memset(ohjepino, 0, sizeof ohjepino);
}
