// SPDX-License-Identifier: MIT
// Data-file access: finding, opening and reading a data file byte by byte
// while summing it, and the official-file test at its end marker.
#include "bank/datafile.h"

#include <algorithm>
#include <array>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>

#include "bank/checksum.h"
#include "console/colours.h"
#include "console/help_bar.h"
#include "console/prompts.h"
#include "console/state.h"
#include "platform/safe_files.h"

uint8_t ehdoton = 0;
uint8_t katsonappaimet = 1;
std::string datanimi;
const Teksti kTiedosto = {"Tiedosto"_c, "Filen"_c};
const Teksti kHanki1 = {"Hanki uusi Morveliasta!\r\n"_c, "Skaffa en ny från\r\n"_c};
const Teksti kHanki2 = {""_c, "Morvelia!\r\n"_c};
std::string polku;

namespace {

constexpr int kPuskuri = 2048;

int datatiedosto = -1;
// The scanner reads sixteen bytes at a time, so its last read may reach up
// to fifteen bytes past what was read into the buffer.
constexpr int kLukuvara = 16;
static_assert(kLukuvara >= 15, "the scanner's last 16-byte read must stay inside the buffer");
unsigned char lukupuskuri[kPuskuri + kLukuvara];
int16_t puskurissa = 0;
int16_t puskurikohta = 0;
// Bit i: byte i of the buffer ends a run (a line end, or a byte that luetavu
// takes itself). Marked once per refill, so that every line of the buffer
// finds its end with a look at a word or two.
uint64_t rajat[kPuskuri / 64 + 2];  // the last two words stay 0
uint16_t tarkistussumma = 0;  // of the bytes taken into the buffer

const Teksti kAseta = {"Aseta levy-yksikköön"_c, "Lägg i diskettenhet"_c};
const Teksti kLevyke = {"levyke, jolla on tiedosto"_c, "den diskett, som innehåller filen"_c};
const Teksti kEiVirallinen = {"ei ole virallinen."_c, "är inte officiell."_c};

// Only a regular file is opened, and without blocking: a FIFO, a device or
// a directory is as good as missing, and so is a file larger than suurin.
bool avaa(const std::string& paikka, const char* nimi, int64_t suurin) {
  auto path = platform::find_file(paikka, nimi);
  if (!path) return false;
  int fd = platform::open_for_reading(*path, suurin);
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
  return platform::read_bytes(datatiedosto, &b, 1) == 1 ? b : -1;
}

bool lisaatavuja() {
  if (puskurikohta < puskurissa) return true;
  unsigned char b;
  return platform::read_bytes(datatiedosto, &b, 1) == 1;
}

#ifndef __SSE2__
// Bytes that luetavu must see one at a time.
constexpr bool erikoinen(int b) {
  return b == 0 || b == 0x0A || b == 0x0C || b == 0x0D || b == kDatanLoppu || b == '$' || b == 0xFF;
}
constexpr auto kErikoiset = [] {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = erikoinen(b);
  return t;
}();
#endif

}  // namespace

namespace {

#ifdef __SSE2__
// Bytes that end a run: b + 1 <= 14 holds for 0xFF and for every byte up
// to CR, LF included; then the end marker and '$'.
inline __m128i rajamaski(__m128i v) {
  __m128i t = _mm_add_epi8(v, _mm_set1_epi8(1));
  __m128i m = _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(0x0E)), t);
  return _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(kDatanLoppu))),
                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('$'))));
}
#endif

// For the n bytes just read: marks their run ends, and returns the sum of
// the first summattavat of them, modulo 2^32. One pass does both.
unsigned merkitse(int n, int summattavat) {
  auto* bitit = reinterpret_cast<unsigned char*>(rajat);
  unsigned summa = 0;
  int i = 0;
#ifdef __SSE2__
  const __m128i nolla = _mm_setzero_si128();
  __m128i kertyma = nolla;
  for (; i + 32 <= summattavat; i += 32) {
    __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lukupuskuri + i));
    __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lukupuskuri + i + 16));
    kertyma = _mm_add_epi64(kertyma, _mm_add_epi64(_mm_sad_epu8(v0, nolla), _mm_sad_epu8(v1, nolla)));
    auto m = static_cast<uint32_t>(_mm_movemask_epi8(rajamaski(v0))) |
             static_cast<uint32_t>(_mm_movemask_epi8(rajamaski(v1))) << 16;
    std::memcpy(bitit + i / 8, &m, 4);
  }
  summa = static_cast<unsigned>(_mm_cvtsi128_si32(kertyma)) +
          static_cast<unsigned>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(kertyma, kertyma)));
  // The rest, sixteen at a time (the buffer has room past its end).
  for (int j = i; j < n; j += 16) {
    auto m = static_cast<uint16_t>(
        _mm_movemask_epi8(rajamaski(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lukupuskuri + j)))));
    std::memcpy(bitit + j / 8, &m, 2);
  }
#else
  std::memset(rajat, 0, sizeof rajat);
  for (int j = 0; j < n; ++j)
    if (kErikoiset[lukupuskuri[j]]) bitit[j / 8] = static_cast<unsigned char>(bitit[j / 8] | 1u << (j % 8));
#endif
  for (; i < summattavat; ++i) summa += lukupuskuri[i];
  return summa;
}

// The first run end at or after i (below puskurissa); puskurissa when
// there is none.
inline unsigned seuraavaraja(unsigned i) {
  const unsigned loppu = static_cast<unsigned>(puskurissa);
  unsigned w = i / 64, s = i % 64;
  // The 128 marks from i on, from this word and the next two: a line
  // shorter than that finds its end without a branch on its length.
  const uint64_t w0 = rajat[w], w1 = rajat[w + 1], w2 = rajat[w + 2];
  const uint64_t lahi = (w0 >> s) | ((w1 << 1) << (63 - s));
  const uint64_t kauka = (w1 >> s) | ((w2 << 1) << (63 - s));
  unsigned k;
  if ((lahi | kauka) != 0) {
    k = i + (lahi != 0 ? static_cast<unsigned>(__builtin_ctzll(lahi))
                       : 64 + static_cast<unsigned>(__builtin_ctzll(kauka)));
  } else {
    // The word after next is looked at whole: its marks from s on are not
    // in kauka.
    const unsigned sanoja = (loppu + 63) / 64;
    uint64_t bitit;
    ++w;
    do {
      if (++w >= sanoja) return loppu;
    } while ((bitit = rajat[w]) == 0);
    k = w * 64 + static_cast<unsigned>(__builtin_ctzll(bitit));
  }
  // Bits past the bytes read are left from an earlier buffer.
  return k < loppu ? k : loppu;
}

}  // namespace

size_t luetavut(const char** alku) {
  if (puskurissa <= 0 || puskurikohta >= puskurissa) return 0;
  unsigned p = static_cast<unsigned>(puskurikohta), q = seuraavaraja(p);
  *alku = reinterpret_cast<const char*>(lukupuskuri + p);
  puskurikohta = static_cast<int16_t>(q);
  return q - p;
}

Juoksu luejuoksu() {
  if (puskurikohta >= puskurissa) return {nullptr, 0, 0};  // puskurissa is never below 0
  unsigned p = static_cast<unsigned>(puskurikohta), q = seuraavaraja(p);
  Juoksu j{reinterpret_cast<const char*>(lukupuskuri + p), q - p, 0};
  // A line end is summed with the rest of the buffer and needs no
  // translation: it can be taken here.
  if (q < static_cast<unsigned>(puskurissa)) {
    unsigned char b = lukupuskuri[q];
    if (b == 0x0A || b == 0x0C) {
      j.loppu = b;
      ++q;
    }
  }
  puskurikohta = static_cast<int16_t>(q);
  return j;
}

int odotanappain() {
  katsonappaimet = 1;
  return lue_nappain().byte;
}

void suljedata() {
  platform::close_file(datatiedosto);
  datatiedosto = -1;
}

int16_t avaadata(const char* nimi, uint8_t flag, int64_t suurin) {
  ruutu.activate();
  asetavari(7, 0);
  ehdoton = flag;
  suljedata();
  bool auki = false;
  for (int i = samahakupaikka ? 1 : 0; i <= 1 && !auki; ++i) auki = avaa(hakupaikka[i], nimi, suurin);

  // Places on removable media may just lack their disk: ask for it.
  for (int i = 1; !auki && i >= (samahakupaikka ? 1 : 0); --i) {
    if (!platform::is_removable(hakupaikka[i])) continue;
    while (!auki) {
      piip();
      ruutu.write("\r\n");
      std::string kehote = std::string(kAseta()) + " " + platform::utf8_to_cp437(hakupaikka[i]) + ": " +
                           kLevyke() + " " + nimi;
      ruutu.write(kehote);
      nappainohje(Ohje::kLevyke);
      int k = odotanappain();
      nappainohje(Ohje::kEdellinen);
      if (k == key::kEsc) {
        ruutu.clrscr();
        return -1;
      }
      // A long place wraps the prompt: every row of it goes.
      int rivit = static_cast<int>(kehote.size() - 1) / ruutu.width() + 1;
      int y = ruutu.wherey();
      for (int r = 0; r < rivit && y - r >= 1; ++r) {
        ruutu.gotoxy(1, y - r);
        ruutu.clreol();
      }
      ruutu.gotoxy(1, y - rivit >= 1 ? y - rivit : 1);
      auki = avaa(hakupaikka[i], nimi, suurin);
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
    long n = datatiedosto >= 0 ? platform::read_bytes(datatiedosto, lukupuskuri, kPuskuri) : 0;
    puskurissa = static_cast<int16_t>(n > 0 ? n : 0);
    puskurikohta = 0;
    // The sum covers the bytes before the end marker; summing each chunk
    // as it arrives keeps the per-byte path short. A 0xFF ends the data
    // without a test, so the bytes after it do not matter.
    int luettu = puskurissa;
    const void* merkki = std::memchr(lukupuskuri, kDatanLoppu, static_cast<size_t>(luettu));
    int summattavat = merkki ? static_cast<int>(static_cast<const unsigned char*>(merkki) - lukupuskuri) : luettu;
    tarkistussumma = static_cast<uint16_t>(tarkistussumma + merkitse(luettu, summattavat));
    katsonappaimet = 1;
    if (puskurissa == 0) {
      suljedata();
      eivirallinen();
      return -1;
    }
  }
  int b = lukupuskuri[puskurikohta++];
  if (b != kDatanLoppu) {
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
    const char* alku;
    if (size_t k = luetavut(&alku)) {
      jotain = true;
      size_t otettu = std::min(k, static_cast<size_t>(max > n ? max - n : 0));
      std::memcpy(puskuri + n, alku, otettu);
      n += static_cast<int>(otettu);
      continue;
    }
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
  // The report goes over whatever screen was being read (the loading
  // screen's columns): its rows hold nothing else, also when it is the last
  // screen left on standard error.
  std::string raportti = std::string("\r\n") + kTiedosto() + " '" + datanimi + "' " + kEiVirallinen() + "\r\n";
  if (ehdoton) raportti = raportti + kHanki1() + kHanki2() + "\r\n";
  ruutu.write_clean(raportti);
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
  katsonappaimet = 1;
}
