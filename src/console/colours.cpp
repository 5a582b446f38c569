// SPDX-License-Identifier: MIT
// Colours with the monochrome rule, and centred lines.
#include "console/colours.h"

#include <cstring>

int16_t vari(int fg, int bg) {
  if (mustavalko) {
    uint8_t normal = platform::normal_attr();
    platform::current_area()->textattr((fg & 8) ? (normal | 8) : normal);
    return -1;
  }
  return static_cast<int16_t>((bg & 7) * 16 + (fg & 15));
}

void asetavari(int fg, int bg) {
  int16_t a = vari(fg, bg);
  if (a != -1) platform::current_area()->textattr(static_cast<uint8_t>(a));
}

void keskita(platform::Area& area, int width, const char* text) {
  int len = static_cast<int>(std::strlen(text));
  int x = len > width ? 1 : (width - len) / 2 + 1;
  area.gotoxy(x, area.wherey());
  area.write(text);
  platform::flush();
}

void ruutuvari(int fg) {
  ruutu.activate();
  asetavari(fg, 0);
}
