// SPDX-License-Identifier: MIT
// Statement-file reader: heads open entries, add nodes and carry texts; the
// groups are numbered in file order and counted for the exam composition.
#include "bank/reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bank/datafile.h"
#include "bank/lines.h"
#include "bank/modules.h"
#include "console/colours.h"
#include "console/prompts.h"
#include "console/state.h"

namespace {

const Teksti kHylatty = {"Seloste hylätty!"_c, "Redogörelsen övergiven"_c};
const Teksti kKeskeytetty = {"Väittämien luku keskeytetty!"_c, "Läsning av påståendena avbruten"_c};
const Teksti kVirheita = {"Tiedostossa virheitä"_c, "Fel i filen"_c};

uint8_t virheotsake = 0;  // the first file error of the run marks the screen

// Reading state of one file.
struct Lukija {
  int16_t m, p;
  const char* nimi;
  uint8_t* virhe;
  uint8_t show;
  char edlaji;
  char txtbuf[kTxtbuf];
  char* kohta;
  int16_t edellinen;
  int rivimaara;
  int16_t avoinryhma;
  bool ylivuoto;       // the open group has no room in the group table
  bool tekstiylitys;   // the current text was already cut and reported
  Vaite* solmu;        // the last node of the latest entry
  Vaite* selostettava; // the sub-statement a lettered explanation belongs to
  int16_t tekstiryhma, tekstiref;  // head of the gathered text
};
Lukija lk;

platform::Area& konsoli() { return *platform::current_area(); }

bool avaa_kyse(int16_t m, char laji) {
  return osavaittamia[m] ? laji == '%' : (laji == '+' || laji == '-');
}

Kyse* viimeisin() { return nkyseptr > 0 ? kyseptr[nkyseptr - 1] : nullptr; }

void virhe(int16_t ryhma, int16_t numero, const char* viesti) {
  tiedostovirhe(lk.nimi, ryhma, numero, viesti);
  *lk.virhe = 1;
}

size_t vapaana() { return static_cast<size_t>(lk.txtbuf + kTxtbuf - 1 - lk.kohta); }

// The first cut of the current text is reported; nothing more is gathered.
void ylitys() {
  if (!lk.tekstiylitys) {
    lk.tekstiylitys = true;
    virhe(lk.tekstiryhma, lk.tekstiref, "teksti liian pitkä"_c);
  }
}

// Appends a line of rivi to txtbuf; a text
// that does not fit is cut and reported once.
void lisaa(const char* s, size_t n) {
  size_t tila = vapaana();
  if (n > tila) {
    n = tila;
    ylitys();
  }
  std::memcpy(lk.kohta, s, n);
  lk.kohta += n;
  *lk.kohta = 0;
}

void tallenna() {
  lk.rivimaara += txtmuistiin(lk.p, viimeisin(), lk.edlaji, &lk.kohta, lk.txtbuf);
}

// Closes the open group and opens the group of the current head.
void suljeryhma() {
  int16_t p = lk.p;
  if (lk.avoinryhma != -1 && !lk.ylivuoto) {
    int g = nryhmat[p];
    ryhmat[p][g].numero = lk.avoinryhma;
    if (lk.show) latausryhma(lk.m, p, static_cast<int16_t>(g));
    ++nryhmat[p];
    if (nryhmat[p] < kRyhmia) ryhmakyset[p][nryhmat[p]] = ryhmalisat[p][nryhmat[p]] = 0;
  }
  bool uusi = lk.avoinryhma != refryhma;
  lk.avoinryhma = refryhma;
  lk.ylivuoto = nryhmat[p] >= kRyhmia;
  if (lk.ylivuoto && uusi) virhe(refryhma, ref, "liikaa väiteryhmiä"_c);
}

}  // namespace

void tiedostovirhe(const char* nimi, int16_t ryhma, int16_t numero, const char* viesti) {
  tarkistuspiste(20);
  platform::Area& a = konsoli();
  if (!virheotsake) {
    virheotsake = 1;
    uint8_t vanha = a.attr();
    int x = a.wherex(), y = a.wherey();
    a.gotoxy(1, y);
    asetavari(13, 0);
    a.put('*');
    platform::Area ylin;
    ylin.window(1, 1, platform::kColumns, 1);
    ylin.textattr(a.attr());
    ylin.clreol();
    ylin.write(kVirheita());
    a.gotoxy(x, y);
    a.textattr(vanha);
    asetavari(7, 0);
  }
  platform::stdout_printf("%s '%s': ", kTiedosto(), nimi);
  platform::stdout_printf("%02d%03d '%s'\r\n", ryhma, numero, viesti);
  if (odotanappain() == '*') platform::exit_program(0);
  a.activate();
}

int keskeytys() {
  if (!platform::key_waiting()) return 0;
  const platform::Key k = platform::wait_key();
  if (k.byte == key::kEsc) {
    piip();
    konsoli().printf("\r\n%s\r\n", kKeskeytetty());
    platform::pause_ms(2000);
    return 1;
  }
  platform::drop_waiting_keys();
  return 0;
}

int txtmuistiin(int16_t p, Kyse* e, char laji, char** kohta, char* txtbuf) {
  **kohta = 0;
  int tulos = 0;
  bool tyhja = txtbuf[0] == 0;
  size_t pituus = static_cast<size_t>(*kohta - txtbuf);
  // A group title takes the general heap: there are few of them.
  auto otsikoksi = [&](char*& kohde) {
    std::free(kohde);
    kohde = static_cast<char*>(std::malloc(pituus + 1));
    if (kohde == nullptr) muistiloppui(5);
    std::memcpy(kohde, txtbuf, pituus + 1);
  };
  // A node's text lies in the blocks of its entry's part.
  auto korvaa = [&](Vaite* v, char*& kohde, uint8_t lohkossa, int koodi) {
    if (!(v->lohkossa & lohkossa)) std::free(kohde);
    kohde = osakopio(e->osa, txtbuf, pituus, koodi);
    v->lohkossa |= lohkossa;
  };
  // A title has the two rows above the statement screen's first box: a
  // third line would overwrite the box, so it keeps its first two.
  if (laji == '*') {
    if (char* vaihto = std::strstr(txtbuf, "\r\n"))
      if ((vaihto = std::strstr(vaihto + 2, "\r\n")) != nullptr) {
        *vaihto = 0;
        pituus = static_cast<size_t>(vaihto - txtbuf);
        virhe(lk.tekstiryhma, lk.tekstiref, "otsikko liian pitkä"_c);
      }
  }
  // A sixteenth group has no record: its titles are never gathered.
  char** otsikko = nryhmat[p] < kRyhmia ? &ryhmat[p][nryhmat[p]].otsikko : nullptr;
  if (e == nullptr) {
    if (laji == '*' && !tyhja && otsikko) otsikoksi(*otsikko);
  } else {
    switch (laji) {
      case '!': {
        // A lettered explanation is its sub-statement's, any other the entry's.
        Vaite* v = lk.selostettava ? lk.selostettava : e;
        if (!tyhja) korvaa(v, v->seloste, kSelosteLohkossa, 4);
        lk.selostettava = nullptr;
        break;
      }
      case '%':
        if (!tyhja) {
          korvaa(e, e->teksti, kTekstiLohkossa, 2);
          tulos = 1;
        }
        break;
      case '+':
      case '-':
        if (!tyhja) {
          Vaite* v = viimeinen(e);
          korvaa(v, v->teksti, kTekstiLohkossa, 3);
          tulos = 1;
        }
        break;
      case '*':
        if (!tyhja) {
          if (otsikko) otsikoksi(*otsikko);
        } else {
          konsoli().write("in txtmuistiin(): edlaji=='*'; *txtbuf==0;\r\n");
          if (odotanappain() == '*') platform::exit_program(0);
        }
        break;
      default:
        break;
    }
  }
  txtbuf[0] = 0;
  *kohta = txtbuf;
  return tulos;
}

void kysepohja(int16_t m, int16_t p, char* edlaji) {
  char laji = static_cast<char>(rivi.laji);
  // t: the last node of the latest entry afterwards, known without a walk
  // along its chain.
  Vaite* t = nullptr;
  if (avaa_kyse(m, laji)) t = lisaakyse(static_cast<uint8_t>(p), static_cast<uint8_t>(nryhmat[p]), ref);
  else if (Kyse* e = viimeisin()) t = lisaavaite(e);
  lk.solmu = t;
  if (t) {
    Kyse* e = viimeisin();
    if (!osavaittamia[m]) t->vastaus = laji;
    // The letter of an explanation names its sub-statement; it makes none.
    if (refkirjain != ' ' && laji != '!') {
      t->kirjain = static_cast<uint8_t>(refkirjain);
      t->vastaus = laji;
      ++e->kirjain;
    }
  }
  *edlaji = laji;
}

int16_t luekyset(int16_t m, int16_t p, int16_t l, uint8_t* virhelippu, uint8_t show, int16_t w) {
  lk.m = m;
  lk.p = p;
  lk.nimi = tiedostonimet[m][p][l];
  lk.virhe = virhelippu;
  lk.show = show;
  lk.edlaji = ' ';
  lk.txtbuf[0] = 0;
  lk.kohta = lk.txtbuf;
  lk.edellinen = -1;
  lk.rivimaara = 0;
  lk.avoinryhma = -1;
  lk.ylivuoto = false;
  lk.tekstiylitys = false;
  lk.solmu = viimeinen(viimeisin());
  lk.selostettava = nullptr;
  lk.tekstiryhma = lk.tekstiref = 0;
  if (show) latausotsake(m, w);

  katsonappaimet = 1;
  while (seuraavarivi(&rivi, m) != -1) {
    const bool katso = katsonappaimet != 0;
    katsonappaimet = 0;
    if (katso && keskeytys()) {
      suljedata();
      // The read-ahead line belongs to this file, not to the next one.
      tyhjennaodorivi();
      return 0;
    }
    tarkistuspiste(2);
    if (rivi.laji == ' ' || rivi.laji == -1) {
      // A cut text takes no more lines: its line count is what it keeps.
      if (lk.tekstiylitys) continue;
      if (lk.edlaji != ' ') {
        // A line goes in with its break and a character, or not at all.
        if (vapaana() < 3) {
          ylitys();
          continue;
        }
        lk.kohta[0] = '\r';
        lk.kohta[1] = '\n';
        lk.kohta += 2;
        lisaa(rivi.txt, static_cast<size_t>(rivi.len));
      }
      ++lk.rivimaara;
      continue;
    }

    // Taken before the head changes anything; a text line needs neither.
    Kyse* e = viimeisin();
    Vaite* n = lk.solmu;
    char laji = static_cast<char>(rivi.laji);
    bool hylatty = false;
    switch (laji) {
      case '!':
        if (refkirjain != ' ') {
          // After any head of its stem, so long as the stem has that letter.
          Vaite* v = e && lk.edlaji != ' ' && lk.edlaji != '*' ? etsikirjain(e, refkirjain) : nullptr;
          // What was gathered before it is kept either way: the refusal
          // is the lettered head's alone.
          tallenna();
          if (v) {
            lk.selostettava = v;
          } else {
            if (!lk.ylivuoto) konsoli().printf("%s\r\n", kHylatty());
            hylatty = true;
          }
        } else if (lk.edlaji == '+' || lk.edlaji == '-') {
          tallenna();
        } else {
          if (!lk.ylivuoto) konsoli().printf("%s\r\n", kHylatty());
          hylatty = true;
        }
        break;
      case '%':
      case '+':
      case '-':
        tallenna();
        if (refryhma != lk.avoinryhma) {
          suljeryhma();
          lk.edellinen = -1;
        }
        tarkistuspiste(3);
        if (lk.ylivuoto) {
          hylatty = true;
        } else if (avaa_kyse(m, laji)) {
          if (e && osavaittamia[m] && e->kirjain < 4) {
            int16_t g = e->osa == p && e->ryhma == nryhmat[p] ? lk.avoinryhma
                                                              : ryhmat[e->osa][e->ryhma].numero;
            char viesti[] = "puuttuu % vaihtoehtoa";
            *std::strchr(viesti, '%') = static_cast<char>('0' + 4 - e->kirjain);
            virhe(g, e->numero, viesti);
          }
          ++ryhmakyset[p][nryhmat[p]];
          if (ref < lk.edellinen) virhe(refryhma, ref, "järjestys"_c);
          lk.edellinen = ref;
        } else {
          ++ryhmalisat[p][nryhmat[p]];
          if (ref != lk.edellinen) virhe(refryhma, ref, "järjestys"_c);
        }
        break;
      case '*':
        tallenna();
        if (refryhma != lk.avoinryhma && e) {
          suljeryhma();
          if (!lk.ylivuoto) {
            std::free(ryhmat[p][nryhmat[p]].otsikko);
            ryhmat[p][nryhmat[p]].otsikko = nullptr;
          }
        }
        if (lk.ylivuoto) hylatty = true;
        lk.edellinen = -1;
        break;
      default:
        break;
    }
    if (hylatty) {
      // Nothing of a refused head is stored, up to the next head.
      lk.edlaji = ' ';
    } else {
      kysepohja(m, p, &lk.edlaji);
      tarkistuspiste(4);
    }

    lk.txtbuf[0] = 0;
    lk.kohta = lk.txtbuf;
    lk.tekstiylitys = false;
    lk.tekstiryhma = refryhma;
    lk.tekstiref = ref;
    if (n && n->rivit == 0) n->rivit = static_cast<uint8_t>(lk.rivimaara);
    lk.rivimaara = 0;
    if (lk.edlaji != ' ') lisaa(rivi.txt, static_cast<size_t>(rivi.len));
  }

  tallenna();
  if (Kyse* e = viimeisin()) viimeinen(e)->rivit = static_cast<uint8_t>(lk.rivimaara);
  suljeryhma();
  if (show) latausyhteensa(m, p);
  ladattu[p] = 1;
  return 1;
}

void reset_reader_state() {
  virheotsake = 0;
  lk = Lukija{};
}
