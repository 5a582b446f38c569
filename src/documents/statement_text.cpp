// SPDX-License-Identifier: MIT
// Statement blocks of exam papers and answer templates.
#include "documents/statement_text.h"

#include <cstring>
#include <string>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "bank/modules.h"
#include "bank/records.h"
#include "bank/reference.h"

namespace {

using namespace std::string_view_literals;

// The first q in (p, loppu) that is the second blank of a pair, or loppu.
const char* kaksoisvali(const char* p, const char* loppu) {
  const char* q = p + 1;
#ifdef __SSE2__
  const __m128i vali = _mm_set1_epi8(' ');
  for (; loppu - q >= 16; q += 16) {
    __m128i tama = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), vali);
    __m128i edella = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q - 1)), vali);
    if (int bits = _mm_movemask_epi8(_mm_and_si128(tama, edella)))
      return q + __builtin_ctz(static_cast<unsigned>(bits));
  }
#endif
  for (; q < loppu; ++q)
    if (q[0] == ' ' && q[-1] == ' ') break;
  return q < loppu ? q : loppu;
}

// [p, loppu) with runs of blanks shrunk to one, counting from edellinen,
// the last character the block took.
void puristaen(std::string& lohko, const char* p, const char* loppu, char& edellinen) {
  while (p < loppu) {
    if (*p == ' ' && edellinen == ' ') {
      ++p;
      continue;
    }
    const char* q = kaksoisvali(p, loppu);
    lohko.append(p, static_cast<size_t>(q - p));
    edellinen = q[-1];
    p = q;
  }
}

}  // namespace

std::string_view sisenna(char laatikko) {
  if (!alavaitteet()) return "               "sv;
  return laatikko != '%' ? "           "sv : "       "sv;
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
  // The block is put together here and goes to tulosta in one piece, which
  // defers its line ends and tabs as for any text. One document at a time.
  static std::string lohko;
  lohko.clear();
  auto luku = [](int arvo, int leveys) {
    char tila[16];
    lohko.append(tila, static_cast<size_t>(lukuteksti(tila, arvo, leveys) - tila));
  };
  // Line by line: the head before the first line, the indent before the others.
  const char* p = teksti;
  if (*p != 0) {
    rivit = 1;
    if (kirjoita) {
      if (laatikolla) {
        if (!alat) lohko += "\r\n"sv;
        lohko += "      "sv;
        if (!alat) {
          luku(numero, 2);
          (lohko += ". ( "sv) += laatikko;
          ((lohko += ") ("sv) += viite(kyse).numeroteksti()) += ") "sv;
        } else {
          ((lohko += "( "sv) += laatikko) += ")"sv;
          if (!kaavain) lohko += ' ';
        }
      } else {
        lohko += "\r\n"sv;
        if (laatikko == '%') {
          lohko += sisenna(laatikko);
          luku(numero, 2);
          ((lohko += ". ("sv) += viite(kyse).numeroteksti()) += ") "sv;
        } else {
          lohko += sisenna(laatikko);
        }
      }
    }
  }
  // The template is the paper without its text: every line keeps its indent,
  // so that tulosta, which holds line ends back until something printable
  // follows, puts each line end where the paper has it, across page heads too.
  while (*p != 0) {
    if (p != teksti && kirjoita) lohko += sisenna(rivit == 2 && laatikolla ? laatikko : ' ');
    const char* rivinloppu = ::strchrnul(p, '\n');
    const char* loppu = *rivinloppu != 0 ? rivinloppu : nullptr;
    const char* seuraava = loppu != nullptr ? loppu + 1 : rivinloppu;
    if (kirjoita) {
      if (!kaavain) {
        puristaen(lohko, p, seuraava, edellinen);
      } else {
        // A template keeps only the line ends: CRs, then the LF that ends the line.
        for (const char* q = p;
             (q = static_cast<const char*>(std::memchr(q, '\r', static_cast<size_t>(rivinloppu - q)))) != nullptr;
             ++q) {
          lohko += '\r';
          edellinen = '\r';
        }
        if (loppu != nullptr) {
          lohko += '\n';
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
    if (kirjoita) lohko += laatikolla ? "\r\n"sv : "\r\n\r\n"sv;
    ++rivit;
  }
  if (kirjoita) tulostateksti(tiedosto, lohko);
  if (alat) rivit += laatikolla ? -1 : 1;
  return rivit;
}
