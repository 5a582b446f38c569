// SPDX-License-Identifier: MIT
// Answering page by page; the keys' meaning depends on the questioning mode
// and on whether an exam is running.
#include "exercise/answering.h"

#include <cstdio>

#include "bank/modules.h"
#include "composition/exam_list.h"
#include "console/colours.h"
#include "console/help_bar.h"
#include "console/prompts.h"
#include "console/state.h"
#include "exercise/history.h"
#include "exercise/statement_screen.h"

namespace {


void otsikkorivi(const Tenttirivi& e, int16_t sivu) {
  Kyse* k = kyse_of(e);
  const Ryhma& r = ryhmat[k->osa][k->ryhma];
  char teksti[200];
  if (r.otsikko != nullptr)
    std::snprintf(teksti, sizeof teksti, "     *** %s, %s %d ***", r.otsikko, kSivu(), sivu);
  else
    std::snprintf(teksti, sizeof teksti, "     *** %s %d, %s %d ***", kVaiteryhma(), r.numero, kSivu(), sivu);
  ruutu.gotoxy(1, 1);
  keskita(ruutu, 80, teksti);
}

// The same statement: the same reference number.
bool sama_vaite(int16_t a, int16_t b) {
  const Kyse* x = kyse_of(tenttilista[a]);
  const Kyse* y = kyse_of(tenttilista[b]);
  return x->osa == y->osa && x->ryhma == y->ryhma && x->numero == y->numero;
}

void kirjoita_merkki(char m) {
  ruutu.put(static_cast<uint8_t>(m));
  ruutu.gotoxy(ruutu.wherex() - 1, ruutu.wherey());
}

}  // namespace

void nollaamerkit() {
  for (int i = 0; i < ntenttilista; ++i) tenttilista[i].merkki = '?';
}

int16_t naytasivu(int16_t sivu, int16_t paikka, Ohje ohje) {
  for (;;) {
    ruutu.clrscr();
    int16_t rivi = 3;
    bool tarkistus = true, ensimmainen = true;
    int16_t runko = -1;
    for (int16_t i = 0; i < ntenttilista && tenttilista[i].sivu <= sivu; ++i) {
      const Tenttirivi& e = tenttilista[i];
      if (e.kirjain < 'A') runko = i;
      if (e.sivu != sivu) continue;
      if (ensimmainen) otsikkorivi(e, sivu);
      ensimmainen = false;
      if (tarkistus && on_alavaite(e) && runko >= 0) rivi = naytavaite(rivi, runko, 0);
      rivi = naytavaite(rivi, i, 0);
      if (alavaitteet()) tarkistus = false;
    }
    int16_t k = vastaasivu(sivu, paikka, ohje);
    if (k != kPiirraUudelleen) return k;
    paikka = 1;
  }
}

int16_t vastaasivu(int16_t sivu, int16_t paikka, Ohje ohje) {
  int16_t eka = -1, vika = -1;
  for (int16_t i = 0; i < ntenttilista; ++i)
    if (tenttilista[i].sivu == sivu) {
      if (eka < 0) eka = i;
      vika = i;
    }
  if (eka < 0) return key::kEsc;
  if (on_runko(tenttilista[eka]) && eka < vika) ++eka;
  if (on_runko(tenttilista[vika]) && vika > eka) --vika;
  int16_t i = eka;
  if (paikka == 2) i = vika;
  else if (paikka == 1)
    while (i < vika && tenttilista[i].ruuturivi != muistirivi) ++i;

  for (;;) {
    Tenttirivi& e = tenttilista[i];
    Ohje palkki = ohje;
    if (i == ntenttilista - 1) {
      palkki = harjoitusta(kyselytapa)                  ? Ohje::kPaluuTakaisin
               : kyselytapa == Kyselytapa::kOmavalinta ? Ohje::kValmisLopussa
                                                       : Ohje::kTarkastaLopussa;
    } else if (i <= alavaitteet()) {
      palkki = ilman_edellista(ohje);
    }
    nappainohje(palkki);
    ruutu.gotoxy(3, e.ruuturivi);
    platform::flush();

    // A paste is one unknown key here: it beeps and changes no mark.
    const platform::Key painallus = lue_nappain();
    int nappain = painallus.byte;
    if (nappain >= 'a' && nappain <= 'z') nappain -= 'a' - 'A';
    int16_t k = 0;
    enum { kMuu, kSeuraava, kEdellinen, kVastaus, kValinta, kKysymys, kNayta } teko = kMuu;
    char vastaus = 0;
    switch (nappain) {
      case 0: {  // a scan key
        switch (painallus.scan) {
          case scan::kShiftTab: teko = kEdellinen; break;
          case scan::kAltEnter: teko = kSeuraava; break;
          case scan::kF3: k = key::kEsc; break;
          case scan::kF7: case scan::kPgUp: k = scan::kPgUp; break;
          case scan::kF8: case scan::kPgDn: k = scan::kPgDn; break;
          case scan::kF10: k = scan::kF10; break;
          case scan::kHome: k = scan::kHome; break;
          case scan::kEnd: k = scan::kEnd; break;
          case scan::kDown:
            if (vaite_of(e) == nullptr) {
              ruutu.write("Virhe!\r\n");
              platform::exit_program(0);
            }
            riviluku(e.ruuturivi, 3, vaiterivit(e));
            break;
          default: piip();
        }
        break;
      }
      case key::kTab: case key::kEnter: case key::kLineFeed: teko = kSeuraava; break;
      case key::kEsc: k = key::kEsc; break;
      case '+': case '%': case 'K': case 'O': teko = kVastaus; vastaus = '+'; break;
      case '-': case 'E': case 'V': case 'W': teko = kVastaus; vastaus = '-'; break;
      case 'X': teko = kValinta; break;
      case '?': teko = kKysymys; break;
      case '!': teko = kNayta; break;
      case '#':
        if (tenttitila == 0) viiteikkuna(e);
        else piip();
        break;
      case '<': ohjeluku(); break;
      default: piip();
    }

    auto eteenpain = [&] {
      if (i < vika) ++i;
    };
    switch (teko) {
      case kSeuraava:
        if (i < vika) ++i;
        else k = scan::kPgDn;
        break;
      case kEdellinen:
        if (i > eka) --i;
        else k = kEdellinenLopusta;
        break;
      case kVastaus:
        if (kyselytapa == Kyselytapa::kOmavalinta) {
          piip();
        } else if (tenttitila == 1 || vastaus == vaite_of(e)->vastaus) {
          historia_vastaus(e, vastaus, vastaus == vaite_of(e)->vastaus);
          e.merkki = static_cast<uint8_t>(vastaus);
          kirjoita_merkki(vastaus);
          eteenpain();
        } else {
          historia_vastaus(e, vastaus, false);
          piip();
          naytavastaus(Ohje::kJatka, i);
          e.merkki = '!';
          kirjoita_merkki('!');
          k = kPiirraUudelleen;
        }
        break;
      case kValinta:
        if (kyselytapa != Kyselytapa::kOmavalinta) {
          piip();
        } else if (alavaitteet()) {
          merkitsekyse(i);
          k = kPiirraUudelleen;
        } else {
          e.merkki = 'X';
          kirjoita_merkki('X');
          eteenpain();
        }
        break;
      case kKysymys:
        e.merkki = '?';
        kirjoita_merkki('?');
        if (kyselytapa == Kyselytapa::kOmavalinta) {
          if (alavaitteet()) {
            if (tarkistakyse(i)) k = kPiirraUudelleen;
          } else {
            eteenpain();
          }
        }
        break;
      case kNayta:
        if (kyselytapa == Kyselytapa::kOmavalinta || tenttitila == 1) {
          piip();
        } else {
          naytavastaus(Ohje::kJatka, i);
          k = kPiirraUudelleen;
        }
        break;
      case kMuu:
        break;
    }
    switch (k) {
      case scan::kF10: case key::kEsc: case kPiirraUudelleen: case scan::kPgUp:
      case kEdellinenLopusta: case scan::kPgDn: case scan::kHome: case scan::kEnd:
        return k;
      default:
        break;
    }
  }
}

int16_t merkitsekyse(int16_t indeksi) {
  int16_t s = indeksi;
  while (s > 0 && tenttilista[s].kyse == tenttilista[indeksi].kyse && on_alavaite(tenttilista[s])) --s;
  tenttilista[s].merkki = 'X';
  int16_t n = 0;
  int16_t j = static_cast<int16_t>(s + 1);
  for (; j < ntenttilista && on_alavaite(tenttilista[j]); ++j, ++n) tenttilista[j].merkki = 'X';
  // A statement with fewer than 4 sub-statements cannot be selected.
  if (n < 4)
    for (int16_t m = s; m < j; ++m) tenttilista[m].merkki = ' ';
  return s;
}

uint8_t tarkistakyse(int16_t indeksi) {
  int16_t eka = indeksi, vika = indeksi;
  while (eka > 0 && sama_vaite(static_cast<int16_t>(eka - 1), indeksi)) --eka;
  while (vika + 1 < ntenttilista && sama_vaite(static_cast<int16_t>(vika + 1), indeksi)) ++vika;
  int x = 0;
  for (int16_t m = eka; m <= vika; ++m)
    if (tenttilista[m].merkki == 'X') ++x;
  if (x >= 1 && x <= 4) {
    piip();
    for (int16_t m = eka; m <= vika; ++m) tenttilista[m].merkki = '?';
    return 1;
  }
  return 0;
}
