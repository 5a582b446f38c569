// SPDX-License-Identifier: MIT
// Builds bank entries the way the statement-file reader does: in module K the
// entry holds the statement, an explanation head adds a node marked '!' to the
// chain and its text goes to the entry's seloste; a title head adds a node
// marked '*' to the latest entry of the bank. In T1/T2 the entry is the stem,
// each lettered node a sub-statement, and the entry's kirjain their count.
#include "support/bank_builder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "bank/modules.h"
#include "bank/records.h"
#include "console/state.h"
#include "platform/cp437.h"

namespace testing_support {
namespace {

// CP437 text with lines joined by CR LF; lines counts them.
std::string text_of(const std::string& utf8, int& lines) {
  std::string cp = platform::utf8_to_cp437(utf8);
  std::string out;
  lines = utf8.empty() ? 0 : 1;
  for (char c : cp) {
    if (c == '\n') {
      out += "\r\n";
      ++lines;
    } else {
      out += c;
    }
  }
  return out;
}

char* heap_text(const std::string& utf8, int& lines) { return kopioi(text_of(utf8, lines).c_str(), 3); }

Kyse* latest() { return nkyseptr > 0 ? kyseptr[nkyseptr - 1] : nullptr; }

// A head of another kind than the entry's own adds a node to the latest entry.
Vaite* add_node(char kind_in_k) {
  Kyse* e = latest();
  if (e == nullptr) return nullptr;
  Vaite* v = lisaavaite(e);
  if (moduli == 0) v->vastaus = kind_in_k;
  return v;
}

// Opens group g of part p: its record, counters, and the title head.
int open_group(int p, int numero, const std::string& otsikko) {
  int g = nryhmat[p];
  if (g >= kRyhmia) throw std::invalid_argument("more than 15 groups in a part");
  ryhmat[p][g].numero = static_cast<int16_t>(numero);
  ryhmat[p][g].otsikko = nullptr;
  ryhmakyset[p][g] = 0;
  ryhmalisat[p][g] = 0;
  if (!otsikko.empty()) {
    int lines = 0;
    std::string t = text_of(otsikko, lines);
    if (Vaite* v = add_node('*')) v->rivit = static_cast<uint8_t>(lines - 1);
    ryhmat[p][g].otsikko = kopioi(t.c_str(), 5);
  }
  return g;
}

void mark_part(int p) {
  ladattu[p] = 1;
  std::snprintf(versiorivi[p], sizeof versiorivi[p], "%s-%d", moduli == 0 ? "K" : moduli == 1 ? "T1" : "T2",
                p + 1);
}

}  // namespace

void build_k_bank(const std::vector<KGroup>& groups, int language) {
  moduli = 0;
  ladattukieli = static_cast<int16_t>(language);
  int last_part = -1;
  for (const KGroup& grp : groups) {
    if (grp.osa < last_part || grp.osa >= kOsia) throw std::invalid_argument("parts out of order");
    last_part = grp.osa;
    int p = grp.osa;
    int g = open_group(p, grp.numero, grp.otsikko);
    int numero = 1;
    for (const KStatement& s : grp.kyset) {
      Kyse* k = lisaakyse(static_cast<uint8_t>(p), static_cast<uint8_t>(g), static_cast<int16_t>(numero++));
      k->vastaus = s.vastaus;
      int lines = 0;
      k->teksti = heap_text(s.teksti, lines);
      k->rivit = static_cast<uint8_t>(s.rivit >= 0 ? s.rivit : lines);
      ++ryhmakyset[p][g];
      if (!s.seloste.empty()) {
        int sl = 0;
        std::string t = text_of(s.seloste, sl);
        Vaite* v = add_node('!');
        v->rivit = static_cast<uint8_t>(sl - 1);
        k->seloste = kopioi(t.c_str(), 4);
      }
    }
    nryhmat[p] = static_cast<int16_t>(g + 1);
    mark_part(p);
  }
}

void build_t_bank(int module, const std::vector<TGroup>& groups, int language) {
  if (module != 1 && module != 2) throw std::invalid_argument("T module is 1 or 2");
  moduli = static_cast<int16_t>(module);
  ladattukieli = static_cast<int16_t>(language);
  for (const TGroup& grp : groups) {
    int g = open_group(0, grp.numero, grp.otsikko);
    int numero = 1;
    for (const TStem& s : grp.kyset) {
      Kyse* k = lisaakyse(0, static_cast<uint8_t>(g), static_cast<int16_t>(numero++));
      int lines = 0;
      k->teksti = kopioi(text_of(s.teksti, lines).c_str(), 2);
      k->rivit = static_cast<uint8_t>(s.rivit >= 0 ? s.rivit : lines);
      ++ryhmakyset[0][g];
      for (const TSub& a : s.alat) {
        Vaite* v = lisaavaite(k);
        v->kirjain = static_cast<uint8_t>(a.kirjain);
        v->vastaus = a.vastaus;
        int sl = 0;
        v->teksti = heap_text(a.teksti, sl);
        v->rivit = static_cast<uint8_t>(a.rivit >= 0 ? a.rivit : sl);
        ++k->kirjain;
        ++ryhmalisat[0][g];
        if (!a.seloste.empty()) {
          int el = 0;
          std::string t = text_of(a.seloste, el);
          Vaite* n = lisaavaite(k);
          n->rivit = static_cast<uint8_t>(el - 1);
          std::free(k->seloste);
          k->seloste = kopioi(t.c_str(), 4);
        }
      }
    }
    nryhmat[0] = static_cast<int16_t>(g + 1);
  }
  mark_part(0);
}

KGroup k_group(int osa, int numero, int count, const std::string& otsikko) {
  KGroup g{osa, numero, otsikko, {}};
  for (int i = 1; i <= count; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "Väite %02d%03d", numero, i);
    g.kyset.push_back({i % 2 ? '+' : '-', text, i % 3 == 0 ? "Selitys." : "", -1});
  }
  return g;
}

TGroup t_group(int numero, int count, int subs, const std::string& otsikko) {
  TGroup g{numero, otsikko, {}};
  for (int i = 1; i <= count; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "Runko %02d%03d", numero, i);
    TStem s(text);
    for (int j = 0; j < subs; ++j) {
      std::snprintf(text, sizeof text, "Ala %02d%03d%c", numero, i, 'A' + j);
      s.alat.push_back({static_cast<char>('A' + j), j % 2 ? '-' : '+', text, "", -1});
    }
    g.kyset.push_back(s);
  }
  return g;
}

std::vector<KGroup> k_exam_groups(int extra) {
  static const int sizes[3][9] = {{7, 3}, {2, 3, 2, 3, 8, 2, 6, 2, 2}, {4, 1, 2, 3, 2, 4, 2, 1, 1}};
  std::vector<KGroup> out;
  for (int p = 0; p < 3; ++p)
    for (int g = 0; g < 9 && sizes[p][g] > 0; ++g)
      out.push_back(k_group(p, (p + 1) * 10 + g + 1, sizes[p][g] + extra));
  return out;
}

std::vector<TGroup> t1_exam_groups(int extra) {
  static const int sizes[10] = {2, 2, 1, 1, 1, 1, 1, 2, 2, 2};
  std::vector<TGroup> out;
  for (int g = 0; g < 10; ++g) out.push_back(t_group(g + 1, sizes[g] + extra));
  return out;
}

}  // namespace testing_support
