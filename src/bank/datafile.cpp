// Data-file access: finding, opening and reading a data file byte by byte
// while summing it, and the official-file test at its end marker.
#include "bank/datafile.h"

#include <fcntl.h>
#include <unistd.h>

#include "bank/checksum.h"
#include "console/layout.h"
#include "console/prompts.h"
#include "console/state.h"

uint8_t ehdoton = 0;
std::string datanimi;
std::string polku;
uint16_t tarkistussumma = 0;

namespace {

constexpr int kPuskuri = 2048;

int datatiedosto = -1;
unsigned char lukupuskuri[kPuskuri];
int16_t puskurissa = 0;
int16_t puskurikohta = 0;

const Teksti kAseta = {"Aseta levy-yksikköön"_c, "Lägg i diskettenhet"_c};
const Teksti kLevyke = {"levyke, jolla on tiedosto"_c, "den diskett, som innehåller filen"_c};
const Teksti kTiedosto = {"Tiedosto"_c, "Filen"_c};
const Teksti kEiVirallinen = {"ei ole virallinen."_c, "är inte officiell."_c};
const Teksti kHanki1 = {"Hanki uusi Morveliasta!\r\n"_c, "Skaffa en ny från\r\n"_c};
const Teksti kHanki2 = {""_c, "Morvelia!\r\n"_c};

bool avaa(const std::string& paikka, const char* nimi) {
  auto path = platform::find_file(paikka, nimi);
  if (!path) return false;
  int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  datatiedosto = fd;
  polku = *path;
  return true;
}

// A byte straight from the buffer or the file, -1 when there is none; used
// for the trailer after the end marker.
int raakatavu() {
  if (puskurikohta < puskurissa) return lukupuskuri[puskurikohta++];
  unsigned char b;
  return ::read(datatiedosto, &b, 1) == 1 ? b : -1;
}

bool lisaatavuja() {
  if (puskurikohta < puskurissa) return true;
  unsigned char b;
  return ::read(datatiedosto, &b, 1) == 1;
}

}  // namespace

void suljedata() {
  if (datatiedosto >= 0) ::close(datatiedosto);
  datatiedosto = -1;
}

int16_t avaadata(const char* nimi, uint8_t flag) {
  ruutu.activate();
  asetavari(7, 0);
  ehdoton = flag;
  suljedata();
  bool auki = false;
  for (int i = samahakupaikka ? 1 : 0; i <= 1 && !auki; ++i) auki = avaa(hakupaikka[i], nimi);

  // Places on removable media may just lack their disk: ask for it.
  for (int i = 1; !auki && i >= (samahakupaikka ? 1 : 0); --i) {
    if (!platform::is_removable(hakupaikka[i])) continue;
    while (!auki) {
      piip();
      ruutu.write("\r\n");
      ruutu.printf("%s %s: %s %s", kAseta(), hakupaikka[i].c_str(), kLevyke(), nimi);
      nappainohje(15);
      int key = platform::read_key();
      nappainohje(-1);
      if (key == kEsc) {
        ruutu.clrscr();
        return -1;
      }
      ruutu.gotoxy(1, ruutu.wherey());
      ruutu.clreol();
      ruutu.gotoxy(1, ruutu.wherey() > 1 ? ruutu.wherey() - 1 : 1);
      auki = avaa(hakupaikka[i], nimi);
    }
  }
  if (!auki) return -1;

  puskurissa = puskurikohta = kPuskuri;
  tarkistussumma = kTarkistusalku;
  datanimi = nimi;
  return 0;
}

int luetavu() {
  if (puskurissa <= 0) return -1;
  if (puskurikohta >= puskurissa) {
    ssize_t n = datatiedosto >= 0 ? ::read(datatiedosto, lukupuskuri, kPuskuri) : 0;
    puskurissa = static_cast<int16_t>(n > 0 ? n : 0);
    puskurikohta = 0;
    if (puskurissa == 0) {
      suljedata();
      eivirallinen();
      return -1;
    }
  }
  int b = lukupuskuri[puskurikohta++];
  if (b != kLoppumerkki) {
    tarkistussumma = static_cast<uint16_t>(tarkistussumma + b);
    if (b == 0xFF) {
      puskurissa = 0;
      suljedata();
      return -1;
    }
    return b == '$' ? 0x15 : b;
  }

  int hi = raakatavu();
  int lo = hi < 0 ? -1 : raakatavu();
  bool virallinen = hi >= 0 && lo >= 0 && hi != 0xFF && lo != 0xFF && !lisaatavuja() &&
                    ((hi << 8) | lo) == tarkistussumma;
  puskurissa = 0;
  // The attribute goes on through the open descriptor; a fatal report ends
  // the program before it would be set.
  bool kiinnita = !platform::is_removable(polku) && (virallinen || !ehdoton);
  if (kiinnita) platform::set_readonly(datatiedosto);
  if (!virallinen) eivirallinen();
  suljedata();
  return -1;
}

int16_t luetiedostorivi(char* puskuri, int max) {
  int n = 0;
  bool jotain = false;
  for (;;) {
    int c = luetavu();
    if (c < 0) break;
    jotain = true;
    if (c == 0x0A || c == 0x0C) break;
    if (c == 0x0D) continue;
    if (n < max) puskuri[n++] = static_cast<char>(c);
  }
  puskuri[n] = 0;
  return jotain ? static_cast<int16_t>(n) : -1;
}

void eivirallinen() {
  suljedata();
  ruutu.activate();
  asetavari(13, 0);
  ruutu.printf("\r\n%s '%s' %s\r\n", kTiedosto(), datanimi.c_str(), kEiVirallinen());
  if (ehdoton) {
    ruutu.write(kHanki1());
    ruutu.write(kHanki2());
    ruutu.write("\r\n");
  }
  asetavari(7, 0);
  if (ehdoton) platform::exit_program(3);
  platform::pause_ms(2000);
}

void reset_datafile_state() {
  suljedata();
  puskurissa = puskurikohta = 0;
  ehdoton = 0;
  datanimi.clear();
  polku.clear();
  tarkistussumma = 0;
}
