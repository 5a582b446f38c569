// SPDX-License-Identifier: MIT
// Output destinations and the printer translation.
#include "console/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "console/filename.h"
#include "console/colours.h"
#include "console/prompts.h"
#include "console/state.h"

Tuloste tuloste;
char tiedostopuskuri[66];
int16_t odottavatrivit = 0;
int16_t odottavatsarkaimet = 0;

const Teksti avausvirhe = {" ei aukea", " ei aukea"};

namespace {

// The bytes tulosta acts on instead of writing them.
constexpr bool ohjaava(unsigned char c) {
  return c == '\t' || c == '\r' || c == '\n' || c == kDokumentinLoppu;
}

constexpr size_t kKirjoitus = 16384;  // a destination's write size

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

const Teksti kKysymys = {"Kirjoittimelle vai Tiedostoksi? K/T "_c, "På Skrivaren eller till Fil? S/F "_c};
const Teksti kNapit = {"KT\x17\x1b", "SF\x17\x1b"};
const Teksti kVihje = {"Pätevyystutkija: Valitse aina K!"_c, "Kompetenstentator: Välj alltid S!"_c};
const Teksti kNimilajit[2] = {{"koe", "exam"}, {"kaavain", "schablon"}};
const Teksti kToinensana = {"tekstin tiedosto", "texten"};

void upper(char* s) {
  for (; *s; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 32);
}

std::unique_ptr<platform::Sink> avaalaite(int16_t laji, const char* nimi) {
  switch (laji) {
    case kKohdeTiedosto: return platform::open_file_sink(platform::path_for_writing("", nimi));
    case kKohdePortti: return platform::open_port_sink(nimi);
    case kKohdeKirjoitin: return platform::open_spooler_sink();
    default: return platform::open_console_sink(ruutu);
  }
}

// The first tab, CR, LF or end marker in [p, loppu), or loppu.
const char* ohjausmerkki(const char* p, const char* loppu) {
#ifdef __SSE2__
  if (loppu - p >= 16) {
    const __m128i sarkain = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'),
                  merkki = _mm_set1_epi8(static_cast<char>(kDokumentinLoppu));
    auto osumat = [&](const char* q) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
      __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, sarkain), _mm_cmpeq_epi8(v, cr)),
                               _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, merkki)));
      return static_cast<unsigned>(_mm_movemask_epi8(m));
    };
    for (; loppu - p >= 16; p += 16)
      if (unsigned bits = osumat(p)) return p + __builtin_ctz(bits);
    if (p == loppu) return loppu;
    // The last bytes within the final sixteen, which were partly seen.
    const int nahty = static_cast<int>(16 - (loppu - p));
    if (unsigned bits = osumat(loppu - 16) >> nahty) return p + __builtin_ctz(bits);
    return loppu;
  }
#endif
  while (p < loppu && !ohjaava(static_cast<unsigned char>(*p))) ++p;
  return p;
}

void muunnettuna(Tuloste* f, const char* p, size_t n) {
  if (tulostinmuunnos <= 0) {
    f->kirjoita(p, n);
    return;
  }
  char tila[256];
  while (n > 0) {
    size_t osa = n < sizeof tila ? n : sizeof tila;
    for (size_t i = 0; i < osa; ++i) tila[i] = static_cast<char>(tulostinmerkki(static_cast<unsigned char>(p[i])));
    f->kirjoita(tila, osa);
    p += osa;
    n -= osa;
  }
}

// What is printable goes out after the line ends and tabs it waited for.
void odottavat(Tuloste* f) {
  if ((odottavatrivit | odottavatsarkaimet) == 0) return;
  for (; odottavatrivit > 0; --odottavatrivit)
    if (f != nullptr) f->kirjoita("\r\n", 2);
  for (; odottavatsarkaimet > 0; --odottavatsarkaimet)
    if (f != nullptr) f->kirjoita("\t", 1);
}

void siirtaen(Tuloste* f, const char* p, size_t n) {
  const char* const loppu = p + n;
  while (p < loppu) {
    const char* q = ohjausmerkki(p, loppu);
    if (q > p) {
      odottavat(f);
      if (f != nullptr) muunnettuna(f, p, static_cast<size_t>(q - p));
      p = q;
      continue;
    }
    switch (static_cast<unsigned char>(*p++)) {
      case '\t': ++odottavatsarkaimet; break;
      case '\r': odottavatsarkaimet = 0; break;
      case '\n':
        odottavatsarkaimet = 0;
        ++odottavatrivit;
        break;
      default:  // the end marker
        odottavat(f);
        if (f != nullptr) {
          f->kirjoita("\r\n\f", 3);
          f->sulje();
        }
        if (tulostinmuunnos > 0) tulostinmuunnos = -1;
    }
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
  siirtaen(f, puskuri, static_cast<size_t>(n));
}

}  // namespace

bool Tuloste::avaa(std::unique_ptr<platform::Sink> kohde, int16_t laji, const char* nimi) {
  if (kohde_) {
    tyhjenna();
    kohde_->close();
  }
  kohde_ = std::move(kohde);
  laji_ = laji;
  nimi_ = nimi;
  virhe_ = kohde_ == nullptr;
  puskuri_.clear();
  raja_ = laji == kKohdeNaytto ? 0 : kKirjoitus;
  if (raja_ > 0 && puskuri_.capacity() < raja_) puskuri_.reserve(raja_ + kTyopuskuri);
  return kohde_ != nullptr;
}

void Tuloste::tyhjenna() {
  if (puskuri_.empty()) return;
  if (kohde_ && !kohde_->write(puskuri_, puskurilatin1_)) virhe_ = true;
  puskuri_.clear();
}

bool Tuloste::sulje() {
  if (!kohde_) return !virhe_;
  tyhjenna();
  if (!kohde_->close()) virhe_ = true;
  kohde_.reset();
  if (virhe_ && (laji_ == kKohdePortti || laji_ == kKohdeKirjoitin)) {
    ruutu.write(nimi_);
    ruutu.write(avausvirhe());
    ruutu.put('\n');
    // The next screen would wipe the report before anyone read it.
    odotakuittaus();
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

void tulosta(Tuloste* tiedosto, const char* muoto, ...) {
  va_list ap;
  va_start(ap, muoto);
  kirjoitamuoto(tiedosto, true, muoto, ap);
  va_end(ap);
}

void tulostateksti(Tuloste* tiedosto, std::string_view teksti) {
  siirtaen(tiedosto, teksti.data(), teksti.size());
}

void tulostamuunnettuna(Tuloste* tiedosto, std::string_view teksti) {
  if (tiedosto != nullptr) muunnettuna(tiedosto, teksti.data(), teksti.size());
}

char* lukuteksti(char* kohde, int arvo, int leveys, char tayte) {
  const bool miinus = arvo < 0;
  unsigned u = miinus ? 0u - static_cast<unsigned>(arvo) : static_cast<unsigned>(arvo);
  int numeroita = 1;
  for (unsigned v = u; v >= 10; v /= 10) ++numeroita;
  // printf puts the sign before zeros and after blanks.
  const int tayteita = leveys - numeroita - miinus;
  if (miinus && tayte == '0') *kohde++ = '-';
  for (int i = 0; i < tayteita; ++i) *kohde++ = tayte;
  if (miinus && tayte != '0') *kohde++ = '-';
  char* loppu = kohde + numeroita;
  for (char* q = loppu; q != kohde; u /= 10) *--q = static_cast<char>('0' + u % 10);
  return loppu;
}

void tulostasuoraan(Tuloste* tiedosto, const char* muoto, ...) {
  va_list ap;
  va_start(ap, muoto);
  kirjoitamuoto(tiedosto, false, muoto, ap);
  va_end(ap);
}

int16_t avaatuloste(Tuloste& ulos, const char* mika, const char* mika2, char* nimi, char* oletus,
                    bool muunnos) {
  ruutu.gotoxy(1, ruutu.wherey());
  int16_t laji = tiedostonimi(mika, mika2, nimi, 1, oletus);
  if (laji == key::kEsc) return -1;
  if (!ulos.avaa(avaalaite(laji, laji == kKohdeTiedosto ? kirjoitettu() : nimi), laji, nimi)) {
    ruutu.write(nimi);
    ruutu.write(avausvirhe());
    ruutu.put('\n');
    return -1;
  }
  if (muunnos && tulostinmuunnos != 0 && laji < kKohdeNaytto) tulostinmuunnos = 1;
  return laji;
}

int16_t avaakirjoitin(Tuloste& ulos) {
  std::strcpy(tiedostopuskuri, laitenimi);
  char laite[sizeof laitenimi];
  std::strcpy(laite, laitenimi);
  upper(laite);
  int16_t laji = std::strcmp(laite, "PRN") == 0 ? kKohdeKirjoitin : kKohdePortti;
  if (!ulos.avaa(avaalaite(laji, laite), laji, laite)) {
    // Without a word the question would only come back.
    ruutu.write(laite);
    ruutu.write(avausvirhe());
    ruutu.put('\n');
    return -1;
  }
  if (tulostinmuunnos != 0) tulostinmuunnos = 1;
  return kKohdeKirjoitin;
}

int16_t tulostekohde(Kutsuja kutsuja, Tuloste& ulos, int16_t laji, char* oletus) {
  for (;;) {
    tiedostopuskuri[0] = 0;
    int16_t valinta = 0;
    if (kutsuja != Kutsuja::kOhjausnappain) {
      if (kutsuja == Kutsuja::kKoesarja) tutkijavihje({kVihje()});
      valinta = kysy(kKysymys(), kNapit(), static_cast<uint8_t>(kNapit()[0]));
      if (valinta == 3) return key::kEsc;
    }
    if (valinta == 0) return avaakirjoitin(ulos);
    ruutu.gotoxy(1, ruutu.wherey());
    int16_t tulos = avaatuloste(ulos, kNimilajit[laji != 0](), kToinensana(), tiedostopuskuri, oletus);
    if (tiedostopuskuri[0] != 0) return tulos;
  }
}

void kirjoitusvirhe(const char* nimi) {
  static const Teksti kKirjoitusvirhe = {"kirjoittaminen ei onnistu tiedostoon", "Det lyckas inte att skriva filen"};
  ruutu.write(kKirjoitusvirhe());
  ruutu.put(' ');
  ruutu.write(nimi);
  ruutu.put('\n');
}

void reset_output_state() {
  tuloste.sulje();
  tuloste = Tuloste();
  tiedostopuskuri[0] = 0;
  odottavatrivit = 0;
  odottavatsarkaimet = 0;
}
