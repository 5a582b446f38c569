// SPDX-License-Identifier: MIT
// The guide viewer: the guide file of the interface language read once into
// at most four pages of at most 24 lines, shown page by page.
#include "app/guide.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "bank/datafile.h"
#include "console/colours.h"
#include "console/help_bar.h"
#include "console/prompts.h"
#include "console/state.h"

int16_t ohjeenkieli = -1;

namespace {

constexpr int kRivinpituus = 80;
constexpr int kTekstiraja = 2128;
constexpr int kSivurivit = 24;
constexpr int kSivuja = 4;

struct Ohjesivu {
  const char* alku;
  int16_t rivit;
};

char ohjeteksti[kTekstiraja + kRivinpituus + 1];
Ohjesivu ohjesivut[kSivuja];
int16_t nohjesivut = 0;

const char* const ohjenimet[2] = {"RAOPAS", "RAGUIDE"};
const Teksti kPuuttuu = {"Opastustiedosto TOPAS puuttuu"_c, "Handledningsfilen TGUIDE saknas"_c};

}  // namespace

int16_t lueohje() {
  if (ohjeenkieli == kieli) return ohjeenkieli;
  nohjesivut = 0;
  int16_t sivu = 0;
  ohjesivut[0] = {ohjeteksti, 0};
  if (avaadata(ohjenimet[kieli == 1], 1) != 0) {
    // The pages are gone already, so no language may claim them.
    ohjeenkieli = -1;
    return -1;
  }
  ohjeenkieli = kieli;
  int kohta = 0;
  while (kohta < kTekstiraja) {
    char* rivi = ohjeteksti + kohta;
    int16_t n = luetiedostorivi(rivi, kRivinpituus);
    if (n < 0) break;
    // A NUL byte ends the line: the viewer finds the lines by their ends.
    n = static_cast<int16_t>(std::strlen(rivi));
    const bool tahti = rivi[0] == '*';
    if (tahti || ohjesivut[sivu].rivit == kSivurivit) {
      // A guide longer than the page table ends with its fourth page.
      if (sivu + 1 == kSivuja) break;
      ohjesivut[++sivu] = {rivi, 0};
    }
    if ((tahti || n == 0) && ohjesivut[sivu].rivit == 0) {
      ohjesivut[sivu].alku = rivi;  // the next line goes to the same place
      continue;
    }
    ++ohjesivut[sivu].rivit;
    kohta += n + 1;
  }
  suljedata();
  nohjesivut = static_cast<int16_t>(sivu + (ohjesivut[sivu].rivit > 0 ? 1 : 0));
  return ohjeenkieli;
}

void opastus() {
  ruutu.clrscr();
  if (lueohje() < 0) {
    asetavari(13, 0);
    ruutu.write(kPuuttuu());
    ruutu.put('\n');
    ruutu.write(kHanki1());
    ruutu.write(kHanki2());
    ruutu.put('\n');
    asetavari(7, 0);
    odotaenter();
    nappainohje(Ohje::kEdellinen);
    return;
  }
  // A guide without a line still shows its one empty page.
  const int16_t sivuja = nohjesivut > 0 ? nohjesivut : 1;
  int16_t sivu = 0;
  for (;;) {
    ruutu.clrscr();
    const bool viimeinen = sivu == sivuja - 1;
    nappainohje(sivuohje(Ohje::kPaluu, sivu == 0, viimeinen));
    const Ohjesivu& s = ohjesivut[sivu];
    const char* p = s.alku;
    // Each line on its own row: after a full row the cursor has moved on
    // already, and a line end would leave a blank row or scroll the bar away.
    for (int16_t r = 0; r < s.rivit && r < kSivurivit; ++r) {
      const size_t n = std::min<size_t>(std::strlen(p), kRivinpituus);
      ruutu.gotoxy(1, r + 1);
      ruutu.write(std::string_view(p, n));
      if (n == kRivinpituus) ruutu.gotoxy(kRivinpituus, r + 1);
      p += std::strlen(p) + 1;
    }
    const platform::Key k = lue_nappain();
    if (on_enter(k)) continue;
    if (k.byte == key::kEsc) return;
    if (!k.is_scan()) {
      piip();
      continue;
    }
    switch (k.scan) {
      case scan::kPgDn:
      case scan::kF8:
        if (!viimeinen) ++sivu;
        break;
      case scan::kPgUp:
      case scan::kF7:
        if (sivu > 0) --sivu;
        break;
      case scan::kHome: sivu = 0; break;
      case scan::kF3: return;
      case scan::kAltEnter: break;
      default: piip();
    }
  }
}

void reset_app_state() {
  ohjeenkieli = -1;
  nohjesivut = 0;
}
