// Statement blocks of exam papers and answer templates.
#include "documents/statement_text.h"

#include <cstring>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "bank/modules.h"
#include "bank/records.h"

namespace {

using namespace std::string_view_literals;

char viitepuskuri[32];

// The first q in (p, loppu) that is the second blank of a pair or a byte
// tulosta acts on, or loppu. *p itself is plain.
const char* katko(const char* p, const char* loppu) {
  const char* q = p + 1;
#ifdef __SSE2__
  const __m128i vali = _mm_set1_epi8(' '), sarkain = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'),
                lf = _mm_set1_epi8('\n'), merkki = _mm_set1_epi8(static_cast<char>(kLoppumerkki));
  for (; loppu - q >= 16; q += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    __m128i edella = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q - 1)), vali);
    __m128i m = _mm_and_si128(_mm_cmpeq_epi8(v, vali), edella);
    m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi8(v, sarkain), _mm_cmpeq_epi8(v, cr)));
    m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, merkki)));
    if (int bits = _mm_movemask_epi8(m)) return q + __builtin_ctz(static_cast<unsigned>(bits));
  }
#endif
  for (; q < loppu; ++q)
    if ((q[0] == ' ' && q[-1] == ' ') || ohjaava(static_cast<unsigned char>(*q))) break;
  return q;
}

// The text of [p, loppu) with runs of blanks shrunk to one, counting from
// edellinen, the last character the block wrote.
void puristaen(Tuloste* f, const char* p, const char* loppu, char& edellinen) {
  while (p < loppu) {
    const char c = *p;
    if (c == ' ' && edellinen == ' ') {
      ++p;
      continue;
    }
    edellinen = c;
    if (ohjaava(static_cast<unsigned char>(c))) {
      tulostateksti(f, std::string_view(p++, 1));
      continue;
    }
    const char* q = katko(p, loppu);
    tulostapainettava(f, std::string_view(p, static_cast<size_t>(q - p)));
    edellinen = q[-1];
    p = q;
  }
}

}  // namespace

const char* viitenumero(int16_t kyse) {
  const Kyse* k = kyseptr[kyse];
  char* o = lukuteksti(viitepuskuri, ryhmat[k->osa][k->ryhma].numero, 2, '0');
  *lukuteksti(o, k->numero, 3, '0') = 0;
  return viitepuskuri;
}

void sisenna(Tuloste* tiedosto, char laatikko) {
  if (!alavaitteet()) tulostapainettava(tiedosto, "               "sv);
  else if (laatikko != '%') tulostapainettava(tiedosto, "           "sv);
  else tulostapainettava(tiedosto, "       "sv);
}

int16_t tekstita(Tuloste* tiedosto, uint8_t kirjoita, uint8_t kehys, uint8_t kaavain,
                 char laatikko, int16_t kyse, uint8_t kirjain, int16_t numero) {
  if (tiedosto == nullptr) {
    ruutu.write("tekstita(f==NULL ...\n");
    platform::exit_program(1);
  }
  const Vaite* v = kyseptr[kyse];
  if (kirjain >= 'A') {
    v = etsikirjain(kyseptr[kyse], kirjain);
    if (v == nullptr) {
      ruutu.printf("%s%c%s\n", "Väitettä "_c, kirjain, " ei löydy"_c);
      platform::exit_program(0);
    }
  }
  const bool laatikolla = (kehys & 2) != 0;
  const bool alat = alavaitteet() != 0;
  int16_t rivit = 0;
  int sarake = 0;
  char edellinen = 0;
  const char* teksti = v->teksti != nullptr ? v->teksti : "";
  // Line by line: the head before the first line, the indent before the others.
  const char* p = teksti;
  if (*p != 0) {
    rivit = 1;
    if (kirjoita) {
      // "%2d. ( %c) (%s) " and its relatives, built without printf.
      char paa[64];
      char* o = paa;
      auto lisaa = [&o](std::string_view s) {
        std::memcpy(o, s.data(), s.size());
        o += s.size();
      };
      if (laatikolla) {
        if (!alat) lisaa("\r\n"sv);
        lisaa("      "sv);
        if (!alat) {
          o = lukuteksti(o, numero, 2);
          lisaa(". ( "sv);
          *o++ = laatikko;
          lisaa(") ("sv);
          lisaa(viitenumero(kyse));
          lisaa(") "sv);
        } else {
          lisaa("( "sv);
          *o++ = laatikko;
          lisaa(")"sv);
          if (!kaavain) lisaa(" "sv);
        }
        tulostateksti(tiedosto, std::string_view(paa, static_cast<size_t>(o - paa)));
      } else {
        tulostateksti(tiedosto, "\r\n"sv);
        if (laatikko == '%') {
          sisenna(tiedosto, laatikko);
          o = lukuteksti(o, numero, 2);
          lisaa(". ("sv);
          lisaa(viitenumero(kyse));
          lisaa(") "sv);
          tulostateksti(tiedosto, std::string_view(paa, static_cast<size_t>(o - paa)));
        } else if (!kaavain) {
          sisenna(tiedosto, laatikko);
        }
      }
    }
  }
  while (*p != 0) {
    if (p != teksti && kirjoita) {
      // The first character of a continuation line.
      if (rivit == 2) {
        if (laatikolla) sisenna(tiedosto, laatikko);
        else if (!kaavain) sisenna(tiedosto, ' ');
      } else if (!kaavain) {
        sisenna(tiedosto, ' ');
      }
    }
    const char* loppu = std::strchr(p, '\n');
    const char* seuraava = loppu != nullptr ? loppu + 1 : p + std::strlen(p);
    if (kirjoita) {
      if (!kaavain) {
        puristaen(tiedosto, p, seuraava, edellinen);
      } else {
        // A template keeps only the line ends: CRs, then the LF that ends the line.
        const char* rivinloppu = loppu != nullptr ? loppu : seuraava;
        for (const char* q = p;
             (q = static_cast<const char*>(std::memchr(q, '\r', static_cast<size_t>(rivinloppu - q)))) != nullptr;
             ++q) {
          tulostateksti(tiedosto, "\r"sv);
          edellinen = '\r';
        }
        if (loppu != nullptr) {
          tulostateksti(tiedosto, "\n"sv);
          edellinen = '\n';
        }
      }
    }
    if (loppu != nullptr) {
      ++rivit;
      sarake = 0;
    } else {
      sarake = static_cast<int>(seuraava - p);
    }
    p = seuraava;
  }
  if (sarake > 0) {
    if (kirjoita) tulostateksti(tiedosto, laatikolla ? "\r\n"sv : "\r\n\r\n"sv);
    ++rivit;
  }
  if (alat) rivit += laatikolla ? -1 : 1;
  return rivit;
}
