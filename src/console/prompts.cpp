// SPDX-License-Identifier: MIT
// Prompts and key input on the main area.
#include "console/prompts.h"

#include <cstring>
#include <string>

#include "console/colours.h"
#include "console/help_bar.h"

const Teksti kyllaeinapit = {"KE\x1b"_c, "JN\x1b"_c};

namespace {

void colour(platform::Area& a, int fg, int bg) {
  a.activate();
  asetavari(fg, bg);
}

void end_line() { ruutu.put('\n'); }

}  // namespace

void piip() { platform::beep(667, 50); }

platform::Key lue_nappain(bool liitos) {
  for (;;) {
    platform::Key k = platform::wait_key();
    if (k.is_unknown() || (k.paste && !liitos)) {
      piip();
      continue;
    }
    return k;
  }
}

int16_t kysy(const char* kehote, const char* keys, uint8_t oletus) {
  ruutu.write(kehote);
  ruutu.clreol();
  int x = ruutu.wherex(), y = ruutu.wherey();
  if (oletus != 0) {
    colour(ruutu, 2, 0);
    ruutu.put(oletus);
    ruutu.gotoxy(x, y);
    colour(ruutu, 7, 0);
  }
  int k;
  const char* hit;
  for (;;) {
    const platform::Key n = lue_nappain();
    k = n.byte;
    if (k == '<') {
      ohjeluku();
      continue;
    }
    if (n.is_scan()) {
      piip();
      continue;
    }
    if (k >= 'a' && k <= 'z') k -= 32;
    else if (k == 0x82) k = 0x90;  // é to É
    if (on_enter(k)) k = oletus;
    hit = k != 0 ? std::strchr(keys, k) : nullptr;
    if (hit != nullptr) break;
    piip();
  }
  ruutu.clreol();
  if (k >= 32) ruutu.put(static_cast<uint8_t>(k));
  else if (k == key::kEsc) ruutu.write("ESC");
  else {
    ruutu.put('^');
    ruutu.put(static_cast<uint8_t>(k + 64));
  }
  end_line();
  ruutu.clreol();
  return static_cast<int16_t>(hit - keys);
}

int16_t valitse(const char* kehote, const char* keys) { return kysy(kehote, keys, 0); }

int16_t kyllaei(const char* kehote) { return valitse(kehote, kyllaeinapit()); }

int16_t kyllaeioletus(const char* kehote, uint8_t oletus) {
  return kysy(kehote, kyllaeinapit(), oletus);
}

char* luerivi(char* puskuri) {
  int n = static_cast<signed char>(puskuri[0]);
  puskuri[0] = static_cast<char>(n - 1);
  char* text = puskuri + 2;
  int count = 0;
  for (;;) {
    const platform::Key nap = lue_nappain(true);
    if (nap.paste) {
      // The first line of a paste is typed in; its line end never accepts
      // the line, and what does not fit or follows it (or a paste that
      // types nothing) beeps once.
      const size_t rivi = nap.text.find('\r');
      bool hylatty = rivi == 0 || nap.text.empty() || (rivi != std::string::npos && rivi + 1 < nap.text.size());
      for (size_t i = 0; i < nap.text.size() && i < rivi; ++i) {
        if (count >= n) {
          hylatty = true;
          break;
        }
        text[count++] = nap.text[i];
        ruutu.put(static_cast<uint8_t>(nap.text[i]));
      }
      if (hylatty) piip();
      continue;
    }
    if (nap.is_scan()) continue;  // a function key is dropped
    const int k = nap.byte;
    if (k == key::kBackspace) {
      if (count > 0) {
        text[--count] = ' ';
        ruutu.write("\b \b");
      } else {
        piip();
      }
    } else if (on_enter(k)) {
      break;
    } else if (k == key::kEsc) {
      text[0] = key::kEsc;
      count = 1;
      colour(ruutu, 13, 0);
      ruutu.write("ESC");
      colour(ruutu, 7, 0);
      break;
    } else if (k == '<') {
      ohjeluku();
    } else if (count < n) {
      text[count++] = static_cast<char>(k);
      ruutu.put(static_cast<uint8_t>(k));
    } else {
      piip();
    }
  }
  text[count] = 0;
  puskuri[1] = static_cast<char>(count);
  return text;
}

void odotaenter() {
  platform::drop_waiting_keys();
  nappainohje(Ohje::kJatka);
  for (;;) {
    const platform::Key k = lue_nappain();
    if (on_enter(k)) return;
    if (k.byte == '<') ohjeluku();
  }
}

void odotakuittaus() {
  platform::drop_waiting_keys();
  nappainohje(Ohje::kJatka);
  lue_nappain();
  nappainohje(Ohje::kEdellinen);
}

void ohjeluku() {
  ohjeruutu.gotoxy(1, 1);
  int i = 0;
  for (;;) {
    const platform::Key k = lue_nappain();
    if (!k.is_scan()) {
      if (k.byte != '>') piip();
      break;
    }
    if (k.scan == scan::kDown && i < sarkainrivi) {
      ++i;
      ohjeruutu.gotoxy(1, i + 1);
    } else if (k.scan == scan::kUp && i > 0) {
      --i;
      ohjeruutu.gotoxy(1, i + 1);
    } else {
      piip();
    }
  }
  ruutu.activate();  // the main area keeps its own cursor
}

void riviluku(int ylarivi, int sarake, int maara) {
  int i = 1;
  int x0 = ruutu.wherex();
  while (i > 0 && i < maara) {
    ruutu.gotoxy(sarake, ylarivi + i);
    const platform::Key k = lue_nappain();
    if (k.is_scan(scan::kDown)) ++i;
    else if (k.is_scan(scan::kUp)) --i;
  }
  piip();
  ruutu.gotoxy(x0, ylarivi);
  platform::flush();
}

void tutkijavihje(std::initializer_list<const char*> rivit) {
  for (const char* rivi : rivit) {
    // A row that scrolls in takes the colour of the text above it.
    ruutu.put('\n');
    asetavari(12, 0);
    ruutu.write(rivi);
    asetavari(7, 0);
    ruutu.clreol();
  }
  ruutu.gotoxy(1, ruutu.wherey() - static_cast<int>(rivit.size()));
}
