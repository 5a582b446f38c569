// SPDX-License-Identifier: MIT
// Line builder: reads physical lines through the data-file reader, parses
// heads, and re-wraps the flowing text of a head into logical lines.
#include "bank/lines.h"

#include <array>
#include <cstring>
#include <string>

#include "bank/datafile.h"
#include "bank/modules.h"
#include "console/colours.h"
#include "console/prompts.h"
#include "console/state.h"

Odorivi odorivi = {350, 0, ' ', {}};
Rivi rivi = {67, 0, ' ', {}};
int16_t odoryhma = 0, odoref = 0, odokirjain = ' ';
int16_t refryhma = 0, ref = 0, refkirjain = ' ';
uint8_t otsaketila = 1;
uint8_t paperiasu = 0;

namespace {

constexpr int kFyysinen = 350;

const Teksti kYlipitka = {"Ylipitkä tekstirivi!"_c, "För lång textrad"_c};

struct Sana {
  const char* teksti;
  size_t pituus;
};
constexpr Sana sana(const char* t) { return {t, std::char_traits<char>::length(t)}; }
constexpr Sana kLiitossanat[] = {
    sana("ja"_c),   sana("och"_c), sana("tai"_c),  sana("eller"_c), sana("eli"_c), sana("heller"_c),
    sana("että"_c), sana("som"_c), sana("eikä"_c), sana("tms"_c),   sana("sekä"_c),
};
constexpr const char* kVokaalit = "aeiouyäöåü"_c;
// The kind characters of a head, as a table of the 256 byte values.
constexpr auto kLaji = [] {
  std::array<bool, 256> t{};
  for (char c : {'+', '-', '!', '*', '%'}) t[static_cast<unsigned char>(c)] = true;
  return t;
}();
// The vowels as a table of the 256 byte values.
constexpr auto kVokaali = [] {
  std::array<bool, 256> t{};
  for (const char* v = kVokaalit; *v; ++v) t[static_cast<unsigned char>(*v)] = true;
  return t;
}();

bool valilyonti(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool numero(char c) { return c >= '0' && c <= '9'; }

// Digits of the head being parsed, for checkpoint 11.
char otsakenumerot[6];

}  // namespace

void naytatarkistuspiste(int piste) {
  platform::Area& a = *platform::current_area();
  asetavari(14, 0);
  a.printf("\a%d: odoref=%d; ref=%d\r\n", piste, odoref, ref);
  if (piste == 11) a.printf("%s\r\n", otsakenumerot);
  odotanappain();
  asetavari(7, 0);
}

namespace {

// otsake on a text of known length; the length left in *len.
char otsake_n(char* txt, int* len) {
  char* s = txt;
  while (valilyonti(*s)) ++s;
  if (s != txt) {
    *len -= static_cast<int>(s - txt);
    std::memmove(txt, s, static_cast<size_t>(*len) + 1);
  }
  s = txt;
  for (int i = 0; i < 5; ++i)
    if (!numero(s[i])) return ' ';
  std::memcpy(otsakenumerot, s, 5);
  otsakenumerot[5] = 0;
  s += 5;
  if (valilyonti(*s)) odokirjain = ' ';
  else if (*s >= 'A' && *s <= 'Z') odokirjain = *s;
  else return ' ';
  ++s;
  while (valilyonti(*s)) ++s;
  char laji = *s;
  if (!kLaji[static_cast<unsigned char>(laji)]) return ' ';
  if (laji != '!') {
    tarkistuspiste(10);
    odoref = static_cast<int16_t>((txt[2] - '0') * 100 + (txt[3] - '0') * 10 + (txt[4] - '0'));
    odoryhma = static_cast<int16_t>((txt[0] - '0') * 10 + (txt[1] - '0'));
    tarkistuspiste(11);
  }
  ++s;
  while (valilyonti(*s)) ++s;
  *len -= static_cast<int>(s - txt);
  std::memmove(txt, s, static_cast<size_t>(*len) + 1);
  return laji;
}

}  // namespace

char otsake(char* txt) {
  int len = static_cast<int>(std::strlen(txt));
  return otsake_n(txt, &len);
}

namespace {

// One dropped byte of an overlong line.
int ylipitkaraportti() {
  odorivi.txt[odorivi.len] = 0;
  platform::Area& a = *platform::current_area();
  a.printf("odorivi='%s'\r\nmaxlen=%d\r\n", odorivi.txt, kFyysinen);
  if (odotanappain() == '*') platform::exit_program(3);
  return 1;
}

// Leading white space of a line of n characters.
int alkutyhjat(const char* t, int n) {
  int k = 0;
  while (k < n && valilyonti(t[k])) ++k;
  return k;
}

// Gathers the next physical line into odorivi.txt, up to its line end; c
// gets that end (LF, FF, or -1 at the end of the data). 1 when the line was
// longer than 350, else 0.
int keraarivi(int& c) {
  int ylipitka = 0;
  for (;;) {
    // Whole runs of ordinary bytes at a time; luetavu for the rest.
    Juoksu j = luejuoksu();
    if (j.n) {
      size_t tila = static_cast<size_t>(kFyysinen - odorivi.len);
      size_t otettu = j.n < tila ? j.n : tila;
      std::memcpy(odorivi.txt + odorivi.len, j.alku, otettu);
      odorivi.len = static_cast<int16_t>(odorivi.len + otettu);
      for (size_t i = otettu; i < j.n; ++i) ylipitka = ylipitkaraportti();
    }
    if (j.loppu) {
      c = j.loppu;
      return ylipitka;
    }
    c = luetavu();
    if (c < 0 || c == 0x0A || c == 0x0C) return ylipitka;
    if (c == 0x0D) continue;
    if (c == 0) {
      if (nullvaroitus) {
        odorivi.txt[odorivi.len] = 0;
        platform::stdout_printf("%s%s\r\n", "NULL tekstissä: "_c, odorivi.txt);
      }
      continue;
    }
    if (odorivi.len < kFyysinen) {
      odorivi.txt[odorivi.len++] = static_cast<char>(c);
      continue;
    }
    ylipitka = ylipitkaraportti();
  }
}

// The next physical line, trimmed, with its head parsed when the head
// recognition mode (or a group's first number) asks for it.
[[gnu::always_inline]] inline int lue() {
  odorivi.len = 0;
  odorivi.laji = ' ';
  int c;
  const int ylipitka = keraarivi(c);
  int len = odorivi.len;
  while (len > 0 && (odorivi.txt[len - 1] == ' ' || odorivi.txt[len - 1] == '\t')) --len;
  odorivi.txt[len] = 0;
  odorivi.len = static_cast<int16_t>(len);

  if (len > 0) {
    if (otsaketila || (len >= 5 && std::memcmp(odorivi.txt + 2, "001", 3) == 0)) {
      int k = alkutyhjat(odorivi.txt, len);
      if (numero(odorivi.txt[k])) {
        odorivi.laji = static_cast<uint8_t>(otsake_n(odorivi.txt, &len));
        odorivi.len = static_cast<int16_t>(len);
      } else if (k > 0) {
        // Not a head: only the leading white space goes, as otsake does.
        std::memmove(odorivi.txt, odorivi.txt + k, static_cast<size_t>(len - k + 1));
        odorivi.len = static_cast<int16_t>(len - k);
      }
    }
    return ylipitka;
  }
  if (c == 0x0A) otsaketila = 1;
  else if (c == 0x0C) otsaketila = 0;
  else {
    odorivi.laji = 0xFF;
    return -1;
  }
  return ylipitka;
}

}  // namespace

int lueodorivi() { return lue(); }

namespace {

// For each byte value, the joining words that begin with it (bit i: word i).
constexpr auto kEhdokkaat = [] {
  std::array<uint16_t, 256> t{};
  for (size_t i = 0; i < std::size(kLiitossanat); ++i)
    t[static_cast<unsigned char>(kLiitossanat[i].teksti[0])] |= static_cast<uint16_t>(1u << i);
  return t;
}();

// Whether b begins with a joining word; only the words with b's first
// letter are compared, and most letters begin none.
bool liitossana(const char* b) {
  for (unsigned m = kEhdokkaat[static_cast<unsigned char>(b[0])]; m != 0; m &= m - 1) {
    const Sana& sana = kLiitossanat[__builtin_ctz(m)];
    size_t i = 1;
    while (i < sana.pituus && b[i] == sana.teksti[i]) ++i;
    if (i == sana.pituus) return true;
  }
  return false;
}

[[gnu::always_inline]] inline int liitos_n(const char* a, size_t n, const char* b) {
  if (n == 0) return 1;
  if (a[n - 1] != '-') return 0;
  if (n < 3) return 1;
  if (liitossana(b)) return 0;
  char d = a[n - 2];
  if (d == '-') return 0;
  if ((d >= 'A' && d <= 'Z') || numero(d)) return 1;
  if (b[0] == d && kVokaali[static_cast<unsigned char>(d)]) return 1;
  return 2;
}

}  // namespace

int liitos(const char* a, const char* b) { return liitos_n(a, std::strlen(a), b); }

namespace {

// The last blank of t at a position from 1 to i, 0 when none.
int viimeinenvali(const char* t, int i) {
  while (i > 0 && t[i] != ' ') --i;
  return i;
}

// osat: the module has sub-statements.
[[gnu::always_inline]] inline void liita_(Rivi* r, Odorivi* o, bool osat) {
  // Lengths in locals: the copies below would make the compiler read the
  // fields again after each of them.
  int rl = r->len, ol = o->len;
  char* rt = r->txt;
  char* ot = o->txt;
  if (rl == 0 && ol == 0) {
    r->laji = -1;
    return;
  }
  int w = r->maxlen;
  if (rl == 0) {
    tarkistuspiste(0);
    r->laji = o->laji;
    refryhma = odoryhma;
    ref = odoref;
    refkirjain = odokirjain;
    tarkistuspiste(1);
  }
  int laji = r->laji;
  // Without branches: the kind changes from line to line.
  bool kapea = (laji != ' ') & (laji != -1) & (!osat | (paperiasu != 0 && laji == '%'));
  w -= 8 * kapea;

  int j = liitos_n(rt, static_cast<size_t>(rl), ot);
  if (j == 0 && rl < w) rt[rl++] = ' ';
  int tila = w - rl;
  int n;
  if (ol <= tila) {
    n = ol;
  } else {
    n = viimeinenvali(ot, tila);
    // A word wider than a whole line is broken at the width, so that
    // every text is read to its end.
    if (n == 0 && rl == 0) n = tila;
  }
  if (n <= 0) {
    rt[rl] = 0;
    r->len = static_cast<int16_t>(rl);
    return;
  }

  int hyphen = rl - 1;  // the hyphen that ends r before this append
  std::memcpy(rt + rl, ot, static_cast<size_t>(n));
  rl += n;
  int rest = n;
  if (ot[rest] == ' ') ++rest;
  ol -= rest;
  std::memmove(ot, ot + rest, static_cast<size_t>(ol));
  ot[ol] = 0;
  o->len = static_cast<int16_t>(ol);
  o->laji = ' ';

  if (j == 2) {
    std::memmove(rt + hyphen, rt + hyphen + 1, static_cast<size_t>(rl - hyphen - 1));
    --rl;
  }
  rt[rl] = 0;
  r->len = static_cast<int16_t>(rl);
  // No NUL ever enters a line, so a terminator in its place means the
  // counted length is right; only otherwise is the text measured.
  int pituus = rt[rl] == 0 ? rl : static_cast<int>(std::strlen(rt));
  if (pituus != rl) {
    platform::current_area()->printf("strlen(rivi->txt)=%d; rivi->len=%d\r\n", pituus, rl);
    if (odotanappain() == '*') platform::exit_program(0);
  }
}

bool osat(int16_t m) { return m >= 0 && m < kModuleja && osavaittamia[m]; }

}  // namespace


int16_t seuraavarivi(Rivi* r, int16_t m) {
  const bool alat = osat(m);
  r->laji = ' ';
  r->len = 0;
  r->txt[0] = 0;
  if (odorivi.len > 0) liita_(r, &odorivi, alat);
  bool ylipitka = false;
  while (odorivi.len == 0) {
    int tulos = lue();
    if (tulos < 0) break;
    if (tulos == 1) ylipitka = true;
    if (r->len > 0 && odorivi.laji != ' ') break;
    liita_(r, &odorivi, alat);
    if (tulos == 1) {
      platform::Area& a = *platform::current_area();
      a.write("\r\n");
      a.write_clean(kYlipitka());
      a.write("\r\n");
      a.clreol();
      if (odotanappain() == '*') platform::exit_program(3);
    }
  }
  if (r->len == 0 && odorivi.len == 0) return -1;
  if (ylipitka)
    for (int i = 0; i < 3; ++i) {
      if (i > 0) platform::pause_ms(50);
      piip();
    }
  int len = r->len;
  while (len > 0 && (r->txt[len - 1] == ' ' || r->txt[len - 1] == '\t')) --len;
  r->txt[len] = 0;
  r->len = static_cast<int16_t>(len);
  return r->len;
}

void tyhjennaodorivi() {
  odorivi.txt[0] = 0;
  odorivi.len = 0;
  odorivi.laji = ' ';
}

void reset_lines_state() {
  odorivi = {350, 0, ' ', {}};
  rivi = {67, 0, ' ', {}};
  odoryhma = odoref = 0;
  odokirjain = ' ';
  refryhma = ref = 0;
  refkirjain = ' ';
  otsaketila = 1;
  paperiasu = 0;
}
