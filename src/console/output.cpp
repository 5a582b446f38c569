// Output destinations and the printer translation.
#include "console/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "console/filename.h"
#include "console/layout.h"
#include "console/prompts.h"
#include "console/state.h"

Tuloste tuloste;
char tiedostopuskuri[66];
int16_t odottavatrivit = 0;
int16_t odottavatsarkaimet = 0;

const Teksti avausvirhe = {" ei aukea", " ei aukea"};

namespace {

// Code page 437 to ISO 8859-1 for bytes 128..255; below 128 only the section
// sign (21) changes.
constexpr unsigned char kIso[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0xBF, 0x66,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0xBF, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0xBF, 0xBF, 0xBF, 0xA6, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xAC,
    0xBF, 0xBF, 0xBF, 0xBF, 0xAD, 0x2B, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0x3D, 0xBF, 0xBF,
    0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF,
    0xBF, 0xDF, 0xBF, 0xBF, 0xBF, 0xBF, 0xB5, 0x74, 0xD8, 0xBF, 0xBF, 0xF0, 0xBF, 0xD8, 0xBF, 0xBF,
    0x3D, 0xB1, 0xBF, 0xBF, 0xA6, 0xA6, 0xF7, 0xBF, 0xB0, 0x2E, 0x2E, 0x56, 0xA8, 0xB2, 0xB7, 0xBF,
};

const Teksti kysymys = {"Kirjoittimelle vai Tiedostoksi? K/T "_c, "På Skrivaren eller till Fil? S/F "_c};
const Teksti napit = {"KT\x17\x1b", "SF\x17\x1b"};
const Teksti vihje = {"Pätevyystutkija: Valitse aina K!"_c, "Kompetenstentator: Välj alltid S!"_c};
const Teksti nimilajit[2] = {{"koe", "exam"}, {"kaavain", "schablon"}};
const Teksti toinensana = {"tekstin tiedosto", "texten"};

void upper(char* s) {
  for (; *s; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 32);
}

std::unique_ptr<platform::Sink> avaalaite(int16_t laji, const char* nimi) {
  switch (laji) {
    case kTiedosto: return platform::open_file_sink(platform::path_for_writing("", nimi));
    case kPortti: return platform::open_port_sink(nimi);
    case kKirjoitin: return platform::open_spooler_sink();
    default: return platform::open_console_sink(ruutu);
  }
}

void kirjoitamuoto(Tuloste* f, bool siirra, const char* muoto, va_list ap) {
  char tila[kTyopuskuri];
  const char* puskuri = tila;
  int n;
  // Plain text and a lone "%s" need no formatting, only the same cap.
  if (std::strchr(muoto, '%') == nullptr) {
    puskuri = muoto;
    n = static_cast<int>(std::strlen(muoto));
  } else if (std::strcmp(muoto, "%s") == 0) {
    puskuri = va_arg(ap, const char*);
    if (puskuri == nullptr) puskuri = "(null)";  // as the C library prints it
    n = static_cast<int>(std::strlen(puskuri));
  } else {
    n = std::vsnprintf(tila, sizeof tila, muoto, ap);
  }
  if (n < 0) return;
  if (n >= kTyopuskuri) n = kTyopuskuri - 1;
  if (!siirra) {
    if (f != nullptr) f->kirjoita(puskuri, static_cast<size_t>(n));
    return;
  }
  // One buffer for every call: there is one document at a time.
  static std::string ulos;
  ulos.clear();
  for (int i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(puskuri[i]);
    if (c == '\t') {
      ++odottavatsarkaimet;
    } else if (c == '\r') {
      odottavatsarkaimet = 0;
    } else if (c == '\n') {
      odottavatsarkaimet = 0;
      ++odottavatrivit;
    } else {
      for (; odottavatrivit > 0; --odottavatrivit) ulos += "\r\n";
      for (; odottavatsarkaimet > 0; --odottavatsarkaimet) ulos += '\t';
      if (c == kLoppumerkki) {
        ulos += "\r\n\f";
        if (f != nullptr) {
          f->kirjoita(ulos.data(), ulos.size());
          f->sulje();
        }
        ulos.clear();
        if (tulostinmuunnos > 0) tulostinmuunnos = -1;
      } else {
        // The plain bytes up to the next control byte go at once.
        int j = i + 1;
        while (j < n) {
          auto d = static_cast<unsigned char>(puskuri[j]);
          if (d == '\t' || d == '\r' || d == '\n' || d == kLoppumerkki) break;
          ++j;
        }
        size_t alku = ulos.size();
        ulos.append(puskuri + i, static_cast<size_t>(j - i));
        if (tulostinmuunnos > 0)
          for (size_t k = alku; k < ulos.size(); ++k)
            ulos[k] = static_cast<char>(tulostinmerkki(static_cast<unsigned char>(ulos[k])));
        i = j - 1;
      }
    }
  }
  if (f != nullptr && !ulos.empty()) f->kirjoita(ulos.data(), ulos.size());
}

}  // namespace

bool Tuloste::avaa(std::unique_ptr<platform::Sink> kohde, int16_t laji, const char* nimi) {
  if (kohde_) kohde_->close();
  kohde_ = std::move(kohde);
  laji_ = laji;
  nimi_ = nimi;
  virhe_ = kohde_ == nullptr;
  return kohde_ != nullptr;
}

void Tuloste::kirjoita(const char* tavut, size_t n) {
  if (!kohde_) return;
  if (!kohde_->write(std::string_view(tavut, n), tulostinmuunnos > 0)) virhe_ = true;
}

bool Tuloste::sulje() {
  if (!kohde_) return !virhe_;
  if (!kohde_->close()) virhe_ = true;
  kohde_.reset();
  if (virhe_ && (laji_ == kPortti || laji_ == kKirjoitin)) {
    ruutu.write(nimi_);
    ruutu.write(avausvirhe());
    ruutu.put('\n');
  }
  return !virhe_;
}

void tanaan(Pvm& pvm) {
  platform::Date d = platform::today();
  pvm.vuosi = static_cast<int16_t>(d.year);
  pvm.kuukausi = static_cast<uint8_t>(d.month);
  pvm.paiva = static_cast<uint8_t>(d.day);
}

unsigned char tulostinmerkki(unsigned char merkki) {
  if (tulostinmuunnos <= 0) return merkki;
  if (merkki >= 128) return kIso[merkki - 128];
  return merkki == 21 ? 167 : merkki;
}

char* tulostinteksti(char* kohde, const char* lahde) {
  char* p = kohde;
  for (; *lahde; ++lahde, ++p) *p = static_cast<char>(tulostinmerkki(static_cast<unsigned char>(*lahde)));
  *p = 0;
  return kohde;
}

void tulosta(Tuloste* tiedosto, const char* muoto, ...) {
  va_list ap;
  va_start(ap, muoto);
  kirjoitamuoto(tiedosto, true, muoto, ap);
  va_end(ap);
}

void tulostasuoraan(Tuloste* tiedosto, const char* muoto, ...) {
  va_list ap;
  va_start(ap, muoto);
  kirjoitamuoto(tiedosto, false, muoto, ap);
  va_end(ap);
}

int16_t avaatuloste(Tuloste& ulos, const char* mika, const char* mika2, char* nimi, char* oletus) {
  ruutu.gotoxy(1, ruutu.wherey());
  int16_t laji = tiedostonimi(mika, mika2, nimi, 1, oletus);
  if (laji == kEsc) return -1;
  if (!ulos.avaa(avaalaite(laji, laji == kTiedosto ? kirjoitettu() : nimi), laji, nimi)) {
    ruutu.write(nimi);
    ruutu.write(avausvirhe());
    ruutu.put('\n');
    return -1;
  }
  if (tulostinmuunnos != 0 && laji < kNaytto) tulostinmuunnos = 1;
  return laji;
}

int16_t avaakirjoitin(Tuloste& ulos) {
  std::strcpy(tiedostopuskuri, laitenimi);
  char laite[sizeof laitenimi];
  std::strcpy(laite, laitenimi);
  upper(laite);
  int16_t laji = std::strcmp(laite, "PRN") == 0 ? kKirjoitin : kPortti;
  if (!ulos.avaa(avaalaite(laji, laite), laji, laitenimi)) return -1;
  if (tulostinmuunnos != 0) tulostinmuunnos = 1;
  return kKirjoitin;
}

int16_t tulostekohde(int16_t tapa, Tuloste& ulos, int16_t laji, char* oletus) {
  for (;;) {
    tiedostopuskuri[0] = 0;
    int16_t valinta = 0;
    if (tapa != 2) {
      if (tapa == 1) {
        // The row below may scroll the area: come back above the hint.
        ruutu.put('\n');
        const int y = ruutu.wherey();
        asetavari(12, 0);
        ruutu.write(vihje());
        asetavari(7, 0);
        ruutu.clreol();
        ruutu.gotoxy(1, y - 1);
      }
      valinta = kysy(kysymys(), napit(), static_cast<uint8_t>(napit()[0]));
      if (valinta == 3) return kEsc;
    }
    if (valinta == 0) return avaakirjoitin(ulos);
    ruutu.gotoxy(1, ruutu.wherey());
    int16_t tulos = avaatuloste(ulos, nimilajit[laji != 0](), toinensana(), tiedostopuskuri, oletus);
    if (tiedostopuskuri[0] != 0) return tulos;
  }
}

void reset_output_state() {
  tuloste.sulje();
  tuloste = Tuloste();
  tiedostopuskuri[0] = 0;
  odottavatrivit = 0;
  odottavatsarkaimet = 0;
}
