// SPDX-License-Identifier: MIT
// The one way out for documents: choosing and opening the destination, the
// formatted write with its deferred line ends and tabs and the end marker,
// and the optional translation of code page 437 into ISO 8859-1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/state.h"
#include "platform/devices.h"

// An open document. Failures of writing or closing are remembered until the
// next open, so a writer that must not lose its text can ask afterwards.
// A document is made of many small pieces: they are gathered here and reach
// the destination in large writes (the screen gets each piece at once).
class Tuloste {
 public:
  Tuloste() = default;
  Tuloste(Tuloste&&) = default;
  Tuloste& operator=(Tuloste&&) = default;
  ~Tuloste() { tyhjenna(); }

  bool avaa(std::unique_ptr<platform::Sink> kohde, int16_t laji, const char* nimi);
  bool auki() const { return kohde_ != nullptr; }
  void kirjoita(const char* tavut, size_t n) { kirjoita(std::string_view(tavut, n)); }
  void kirjoita(std::string_view tavut) {
    if (!kohde_) return;
    const bool latin1 = tulostinmuunnos > 0;
    if (latin1 != puskurilatin1_ && !puskuri_.empty()) tyhjenna();
    puskurilatin1_ = latin1;
    puskuri_.append(tavut);
    if (puskuri_.size() >= raja_) tyhjenna();
  }
  // Closes; false when something failed. A failed printer or port says so
  // and waits for a key.
  bool sulje();
  // Meaningful once the document is closed: what is still gathered here has
  // not been tried yet.
  bool epaonnistui() const { return virhe_; }
  int16_t laji() const { return laji_; }

 private:
  void tyhjenna();

  std::unique_ptr<platform::Sink> kohde_;
  int16_t laji_ = -1;
  std::string nimi_;
  bool virhe_ = false;
  std::string puskuri_;
  bool puskurilatin1_ = false;  // the gathered bytes are ISO 8859-1
  size_t raja_ = 0;              // gathered bytes that make a write
};

extern Tuloste tuloste;                // the document being printed
extern char tiedostopuskuri[66];       // name of the current destination
extern int16_t odottavatrivit;         // pending line ends
extern int16_t odottavatsarkaimet;     // pending tabs

inline constexpr unsigned char kDokumentinLoppu = 255;  // ends a document
inline constexpr int kTyopuskuri = 2048;

struct Pvm {
  int16_t vuosi;
  uint8_t kuukausi;
  uint8_t paiva;
};
void tanaan(Pvm& pvm);

unsigned char tulostinmerkki(unsigned char merkki);
// Line ends and tabs are held back until something printable follows them.
void tulosta(Tuloste* tiedosto, const char* muoto, ...) __attribute__((format(printf, 2, 3)));
// tulosta of a text without formatting (and without the buffer's cap).
void tulostateksti(Tuloste* tiedosto, std::string_view teksti);

// The plain formatted write: bytes as they are, nothing deferred.
void tulostasuoraan(Tuloste* tiedosto, const char* muoto, ...)
    __attribute__((format(printf, 2, 3)));

// Bytes as they are through the printer translation, nothing deferred.
void tulostamuunnettuna(Tuloste* tiedosto, std::string_view teksti);

// Writes arvo in decimal, right-aligned in leveys columns filled with tayte
// (printf's %Nd and %0Nd); returns the end. Room: 11 bytes or leveys.
char* lukuteksti(char* kohde, int arvo, int leveys = 0, char tayte = ' ');

// Opens a destination named by the user; kind (0..3) or -1. muunnos false
// keeps the printer translation off (a file the program reads back).
int16_t avaatuloste(Tuloste& ulos, const char* mika, const char* mika2, char* nimi,
                    char* oletus, bool muunnos = true);
// The control key: the printer without a question; the exam series: the
// question with the examiner hint; else the question alone. Kind, -1 (cannot be opened) or 27 (Esc).
int16_t tulostekohde(Kutsuja kutsuja, Tuloste& ulos, int16_t laji, char* oletus);
// Opens the printer device of laitenimi; kind 2, or -1 with "PRN ei aukea"
// (the device's name) on the main area.
int16_t avaakirjoitin(Tuloste& ulos);

extern const Teksti avausvirhe;  // " ei aukea"

// Reports on the main area that file `nimi` could not be written.
void kirjoitusvirhe(const char* nimi);

void reset_output_state();
