// Statement blocks of exam papers and answer templates.
#include "documents/statement_text.h"

#include <cstdio>
#include <cstring>
#include <string>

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
  // The text's own characters are gathered and written a line at a time.
  std::string ulos;
  auto purista = [&] {
    if (ulos.empty()) return;
    tulosta(tiedosto, "%s", ulos.c_str());
    ulos.clear();
  };
  // Line by line: the head before the first line, the indent before the others.
  const char* p = teksti;
  if (*p != 0) {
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
  }
  while (*p != 0) {
    if (p != teksti && kirjoita) {
      purista();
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
      for (const char* q = p; q < seuraava; ++q) {
        const char c = *q;
        // A template keeps only the line ends; runs of blanks shrink to one.
        if (kaavain && c != '\r' && c != '\n') continue;
        if (c == ' ' && edellinen == ' ') continue;
        ulos += c;
        edellinen = c;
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
  purista();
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
