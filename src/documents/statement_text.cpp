// Statement blocks of exam papers and answer templates.
#include "documents/statement_text.h"

#include <cstdio>

#include "bank/modules.h"
#include "bank/records.h"

namespace {
char viitepuskuri[16];
}

const char* viitenumero(int16_t kyse) {
  const Kyse* k = kyseptr[kyse];
  std::snprintf(viitepuskuri, sizeof viitepuskuri, "%02d%03d",
                ryhmat[k->osa][k->ryhma].numero, k->numero);
  return viitepuskuri;
}

void sisenna(Tuloste* tiedosto, char laatikko) {
  tulosta(tiedosto, "       ");
  if (alavaitteet()) {
    if (laatikko != '%') tulosta(tiedosto, "    ");
  } else {
    tulosta(tiedosto, "        ");
  }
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
  for (const char* p = teksti; *p; ++p) {
    if (p == teksti) {
      rivit = 1;
      if (kirjoita) {
        if (laatikolla) {
          if (!alat) tulosta(tiedosto, "\r\n");
          tulosta(tiedosto, "      ");
          if (!alat) {
            tulosta(tiedosto, "%2d. ( %c) (%s) ", numero, laatikko, viitenumero(kyse));
          } else {
            tulosta(tiedosto, "( %c)", laatikko);
            if (!kaavain) tulosta(tiedosto, " ");
          }
        } else {
          tulosta(tiedosto, "\r\n");
          if (laatikko == '%') {
            sisenna(tiedosto, laatikko);
            tulosta(tiedosto, "%2d. (%s) ", numero, viitenumero(kyse));
          } else if (!kaavain) {
            sisenna(tiedosto, laatikko);
          }
        }
      }
    } else if (sarake == 0 && kirjoita) {
      // The first character of a continuation line.
      if (rivit == 2) {
        if (laatikolla) sisenna(tiedosto, laatikko);
        else if (!kaavain) sisenna(tiedosto, ' ');
      } else if (!kaavain) {
        sisenna(tiedosto, ' ');
      }
    }
    const char c = *p;
    const bool rivinloppu = c == '\r' || c == '\n';
    if (kirjoita && (rivinloppu || !kaavain) && !(c == ' ' && edellinen == ' ')) {
      tulosta(tiedosto, "%c", c);
      edellinen = c;
    }
    if (c == '\n') {
      ++rivit;
      sarake = 0;
    } else {
      ++sarake;
    }
  }
  if (sarake > 0) {
    if (kirjoita) {
      tulosta(tiedosto, "\r\n");
      if (!laatikolla) tulosta(tiedosto, "\r\n");
    }
    ++rivit;
  }
  if (alat) rivit += laatikolla ? -1 : 1;
  return rivit;
}
