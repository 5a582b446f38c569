// SPDX-License-Identifier: MIT
// The key help bar of every screen: its texts, its stack of five, drawing it.
#include "console/help_bar.h"

#include <cstring>

#include "console/colours.h"

Ohje ohjepino[5];
int16_t ohjesyvyys = 0;
int16_t sarkainrivi = 0;

// Spacing inside the texts is part of them (one blank after the keys in 9 and 20).
// The TAB line stands above the key line; Shift-TAB off takes it to line 0.
const Ohjerivi ohjerivit[kNappainrivit] = {
    {{""_c, ""_c}, -1, -1},
    {{"Enter  Jatka"_c, "Enter  Fortsätt"_c}, -1, -1},
    {{"Esc  Keskeytä"_c, "Esc  Avbryt"_c}, -1, -1},
    {{"Enter  Seuraava │ Esc  Keskeytä"_c, "Enter  Nästa │ Esc  Avbryt"_c}, -1, -1},
    {{"Enter  Seuraava │ PgDn  Seuraava sivu │ Esc  Keskeytä"_c,
      "Enter  Nästa │ PgDn  Följande sida │ Esc  Avbryt"_c}, 1, 0},
    {{"Enter  Seuraava │ PgDn  Seur. sivu │ PgUp  Edell. sivu │ Esc  Keskeytä"_c,
      "Enter  Nästa │ PgDn  Följ. sida │ PgUp  Föreg. sida │ Esc  Avbryt"_c}, 1, 1},
    {{"Enter  Seuraava │ PgUp  Edellinen sivu │ Esc  Keskeytä"_c,
      "Enter  Nästa │ PgUp  Föregående sida │ Esc  Avbryt"_c}, 1, 1},
    {{"Enter  Seuraava │ F10  Tarkasta │ Esc  Keskeytä"_c,
      "Enter  Nästa │ F10  Granska │ Esc  Avbryt"_c}, 1, 0},
    {{"Enter  Seuraava │ PgDn  Seuraava sivu │ F10  Tarkasta │ Esc  Keskeytä"_c,
      "Enter  Nästa │ PgDn  Följande sida │ F10  Granska │ Esc  Avbryt"_c}, 1, 0},
    {{"Enter Seuraava │PgDn Seur. sivu │PgUp Edell. sivu │F10 Tarkasta │Esc Keskeytä"_c,
      "Enter Nästa │PgDn Följ. sida │PgUp Föreg. sida │F10 Granska │Esc  Avbryt"_c}, 1, 1},
    {{"Enter  Seuraava │ PgUp  Edellinen sivu │ F10  Tarkasta │ Esc  Keskeytä"_c,
      "Enter  Nästa │ PgUp  Föregående sida │ F10  Granska │ Esc  Avbryt"_c}, 1, 1},
    {{"Esc  Paluu valikkoon"_c, "ESC  Tillbaka till menyn"_c}, -1, -1},
    {{"Esc  Paluu valikkoon │ PgDn  Seuraava sivu"_c,
      "Esc  Tillbaka till menyn │ PgDn  Nästa sida"_c}, -1, -1},
    {{"Esc  Paluu valikkoon │ PgDn  Seuraava sivu │ PgUp  Edellinen sivu"_c,
      "Esc  Tillbaka till menyn │ PgDn  Nästa sida │ PgUp Föregående sida"_c}, -1, -1},
    {{"Esc  Paluu valikkoon │ PgUp  Edellinen sivu"_c,
      "Esc  Tillbaka till menyn │ PgUp Föregående sida"_c}, 2, 2},
    {{"Enter  Levyke asetettu │ Esc  Levykettä ei löydy"_c,
      "Enter  Disketten är inlagd │ Esc Disketten finns inte"_c}, -1, -1},
    {{"Enter  Poista näytöstä viitenumero"_c, "Enter  Avlägsna referensnumret från bildskärmen"_c}, -1, -1},
    {{"PgUp  Edellinen sivu │ F10  Tarkasta │ Esc  Keskeytä"_c,
      "PgUp  Föregående sida │ F10  Granska │ Esc  Avbryt"_c}, 2, 2},
    {{"Enter  Seuraava │ F10  Valmis │ Esc  Keskeytä"_c,
      "Enter  Nästa │ F10  Färdigt │ Esc  Avbryt"_c}, 1, 0},
    {{"Enter  Seuraava │ PgDn  Seuraava sivu │ F10  Valmis │ Esc  Keskeytä"_c,
      "Enter  Nästa │ PgDn  Följande sida │ F10  Färdigt │ Esc  Avbryt"_c}, 1, 0},
    {{"Enter Seuraava │PgDn Seur. sivu │PgUp Edell. sivu │F10 Valmis │Esc Keskeytä"_c,
      "Enter Nästa │PgDn Följ. sida │PgUp Föreg. sida │F10 Färdigt │Esc  Avbryt"_c}, 1, 0},
    {{"Enter  Seuraava │ PgUp  Edellinen sivu │ F10  Valmis │ Esc  Keskeytä"_c,
      "Enter  Nästa │ PgUp  Föregående sida │ F10  Färdigt │ Esc  Avbryt"_c}, 1, 0},
    {{"PgUp  Edellinen sivu │ F10  Valmis │ Esc  Keskeytä"_c,
      "PgUp  Föregående sida │ F10  Färdigt │ Esc  Avbryt"_c}, 2, 2},
    {{"Enter  Jatka │ Esc Keskeytä"_c, "Enter  Fortsätt │ Esc  Avbryt"_c}, -1, -1},
};

const Teksti sarkainrivit[3] = {
    {"TAB  Seuraava"_c, "TAB  Nästa"_c},
    {"TAB  Seuraava │ Shift-TAB  Edellinen"_c, "TAB  Nästa │ Shift-TAB  Föregående"_c},
    {"Shift-TAB  Edellinen"_c, "Shift-TAB  Föregående"_c},
};

void nappainohje(Ohje ohje) {
  if (static_cast<int16_t>(ohje) < 0) {
    if (ohjesyvyys > 0) --ohjesyvyys;
    ohje = ohjesyvyys > 0 ? ohjepino[ohjesyvyys - 1] : Ohje::kTyhja;
  } else if (ohjesyvyys < 5) {
    ohjepino[ohjesyvyys++] = ohje;
  } else {
    std::memmove(ohjepino, ohjepino + 1, 4 * sizeof ohjepino[0]);
    ohjepino[4] = ohje;
  }
  const int code = static_cast<int16_t>(ohje);
  int key = code & 0xFF;
  if (key >= kNappainrivit) key = 0;
  const Ohjerivi& r = ohjerivit[key];
  const int t = (code & 0xFF00) != 0 ? r.ilman_edellista : r.sarkain;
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
  keskita(ohjeruutu, 80, r.nappaimet[kieli]);
  // The main area's window, colour and cursor are its own; only make it current.
  if (was == &ohjeruutu) ruutu.activate();
  else was->activate();
}

void reset_help_bar_state() {
  ohjesyvyys = 0;
  sarkainrivi = 0;
  std::memset(ohjepino, 0, sizeof ohjepino);
}
