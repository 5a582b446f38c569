// SPDX-License-Identifier: MIT
// File-name entry on the main area.
#include "console/filename.h"

#include <cstring>

#include "console/colours.h"
#include "console/prompts.h"
#include "console/state.h"
#include "platform/safe_files.h"

namespace {

const Teksti kNimeapaa = {"Nimeä"_c, "Ge filnamn för"_c};
const Teksti kKelvoton = {"Kelvoton tiedoston nimi"_c, "Invalid filnamn"_c};
const Teksti kLoytyy = {"Tiedosto löytyy ennestään."_c, "Filen finns redan."_c};
const Teksti kPaalle = {"Kirjoitanko päälle? K/E "_c, "Skall jag skriva över? J/N "_c};

struct Laitenimi {
  const char* nimi;
  int16_t laji;
};
constexpr Laitenimi laitteet[] = {
    {"LPT1", kKohdePortti}, {"LPT2", kKohdePortti}, {"COM1", kKohdePortti}, {"COM2", kKohdePortti},
    {"COM3", kKohdePortti}, {"PRN", kKohdeKirjoitin}, {"CON", kKohdeNaytto},
};
constexpr const char* kielletyt[] = {"EXE", "COM", "BAT"};

char kirjoitettunimi[kNimipituus + 1];

}  // namespace

const char* kirjoitettu() { return kirjoitettunimi; }

int16_t nimenlaji(const char* polku) {
  // A name may be a path: its directories are the system's business, and
  // only a bare name can be a device.
  const char* nimi = polku;
  for (const char* p = polku; *p; ++p)
    if (*p == '/' || *p == '\\') nimi = p + 1;
  if (std::strchr(nimi, '?') != nullptr || std::strchr(nimi, '*') != nullptr) return -1;
  const char* piste = std::strchr(nimi, '.');
  if (piste == nullptr) {
    if (nimi == polku)
      for (const Laitenimi& l : laitteet)
        if (std::strcmp(nimi, l.nimi) == 0) return l.laji;
    return kKohdeTiedosto;
  }
  const char* tarkenne = piste + 1;
  if (std::strchr(tarkenne, '.') != nullptr || std::strlen(tarkenne) > 3) return -1;
  for (const char* k : kielletyt)
    if (std::strcmp(tarkenne, k) == 0) return -1;
  return kKohdeTiedosto;
}

bool tiedostonimeksi(const char* nimi) {
  char iso[kNimipituus + 1];
  size_t n = 0;
  for (const char* p = nimi; *p; ++p, ++n) {
    auto c = static_cast<unsigned char>(*p);
    // The prompt takes only what it can show: no control characters.
    if (n == kNimipituus || c < 0x20 || c == 0x7F) return false;
    iso[n] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : static_cast<char>(c);
  }
  iso[n] = 0;
  return n > 0 && nimenlaji(iso) == kKohdeTiedosto;
}

int16_t tiedostonimi(const char* mika, const char* mika2, char* tulos, uint8_t kirjoitus,
                     char* oletus) {
  char puskuri[kNimipituus + 3];
  for (;;) {
    ruutu.write(kNimeapaa());
    ruutu.put(' ');
    ruutu.write(mika);
    ruutu.write(mika2);
    ruutu.write(": ");
    int x = ruutu.wherex(), y = ruutu.wherey();
    bool tarjolla = oletus != nullptr && std::strlen(oletus) >= 2;
    if (tarjolla) {
      asetavari(2, 0);
      ruutu.write(oletus);
      ruutu.gotoxy(x, y);
      asetavari(7, 0);
    }
    puskuri[0] = kNimipituus;
    char* teksti = luerivi(puskuri);
    ruutu.put('\n');
    const bool oletettu = teksti[0] == 0 && tarjolla;
    if (oletettu) {
      std::strcpy(puskuri, oletus);
      teksti = puskuri;
    } else {
      if (tarjolla) oletus[1] = 0;
      if (teksti[0] == 0 || on_esc(teksti)) return key::kEsc;
    }
    std::strcpy(kirjoitettunimi, teksti);
    for (char* p = teksti; *p; ++p)
      if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 32);

    int16_t laji = nimenlaji(teksti);
    auto polku = kirjoitus && laji == kKohdeTiedosto ? platform::find_file("", teksti) : std::nullopt;
    // A document goes only to a regular file or a new name: a FIFO or a
    // device typed as a file is no name for one (the ports have theirs).
    if (laji < 0 || (polku && !platform::is_regular_file(*polku))) {
      if (oletettu) oletus[1] = 0;
      piip();
      ruutu.write(kKelvoton());
      ruutu.put('\n');
      continue;
    }
    bool hyvaksytty;
    if (!kirjoitus) {
      hyvaksytty = laji == kKohdeTiedosto;
    } else if (polku) {
      // The default too: a name offered is no leave to overwrite.
      ruutu.write(kLoytyy());
      ruutu.put(' ');
      hyvaksytty = kyllaeioletus(kPaalle(), static_cast<uint8_t>(ei_kirjain())) == 0;
      if (hyvaksytty) platform::clear_readonly(*polku);
      else if (oletettu) oletus[1] = 0;
    } else {
      hyvaksytty = true;
    }
    if (hyvaksytty) {
      std::strcpy(tulos, teksti);
      return laji;
    }
    piip();
  }
}
