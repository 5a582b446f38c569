// SPDX-License-Identifier: MIT
// Fills the statement bank by hand, with entries, chains, group records and
// counters shaped the way the statement-file reader leaves them, so that tests
// of the exercises and documents need no data file.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Texts are UTF-8; a '\n' separates the lines of a text (stored as CR LF).
// rivit < 0 means: the number of lines of the text.
struct KStatement {
  KStatement(char v, std::string t, std::string s = "", int r = -1)
      : vastaus(v), teksti(std::move(t)), seloste(std::move(s)), rivit(r) {}
  char vastaus;
  std::string teksti;
  std::string seloste;  // empty: no explanation head
  int rivit;
};

struct KGroup {
  KGroup(int o, int n, std::string t = "", std::vector<KStatement> k = {})
      : osa(o), numero(n), otsikko(std::move(t)), kyset(std::move(k)) {}
  int osa;              // part 0..2; groups of a part must follow each other
  int numero;           // group number as in the file
  std::string otsikko;  // empty: no title head
  std::vector<KStatement> kyset;
};

struct TSub {
  TSub(char k, char v, std::string t, std::string s = "", int r = -1)
      : kirjain(k), vastaus(v), teksti(std::move(t)), seloste(std::move(s)), rivit(r) {}
  char kirjain;
  char vastaus;
  std::string teksti;
  std::string seloste;  // an explanation head after the sub-statement
  int rivit;
};

struct TStem {
  TStem(std::string t, std::vector<TSub> a = {}, int r = -1) : teksti(std::move(t)), alat(std::move(a)), rivit(r) {}
  std::string teksti;
  std::vector<TSub> alat;
  int rivit;
};

struct TGroup {
  TGroup(int n, std::string t = "", std::vector<TStem> k = {})
      : numero(n), otsikko(std::move(t)), kyset(std::move(k)) {}
  int numero;
  std::string otsikko;
  std::vector<TStem> kyset;
};

// Loads module K (moduli 0) into an empty bank; parts that have groups are
// marked loaded and get the identification text "K-<part+1>".
void build_k_bank(const std::vector<KGroup>& groups, int kieli = 0);
// Loads module T1 (1) or T2 (2), one part.
void build_t_bank(int module, const std::vector<TGroup>& groups, int kieli = 0);

// Generated content: a K group of `count` one-line statements "Väite GGNNN",
// answers alternating '+' and '-' from '+', every third one with an explanation.
KGroup k_group(int osa, int numero, int count, const std::string& otsikko = "");
// A T group of `count` stems "Runko GGNNN" with `subs` sub-statements each
// ("Ala GGNNNX"), answers alternating from '+'.
TGroup t_group(int numero, int count, int subs = 4, const std::string& otsikko = "");
// The group sizes of the exam table, each group `extra` statements larger, so
// that a drawn exam finds enough in every group.
std::vector<KGroup> k_exam_groups(int extra = 1);
std::vector<TGroup> t1_exam_groups(int extra = 1);

}  // namespace testing_support
