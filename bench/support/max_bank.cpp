// SPDX-License-Identifier: MIT
// Writes and loads the largest bank; texts are of the length of the bundled
// ones (a statement of about 150 characters, its explanation about 200).
#include "support/max_bank.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "bank/modules.h"
#include "bank/records.h"
#include "bank/sealing.h"
#include "console/state.h"
#include "support/headless.h"

namespace bench_support {
namespace {

const char* const kSanat[] = {"taajuus", "lähetin", "antenni", "teho",   "kaista",      "asema",
                              "radio",   "häiriö",  "amatööri", "liikenne", "vastaanotin", "ja",
                              "on",      "kun",     "sekä",    "määräys", "tutkinto",    "lupa"};

struct Lcg {
  uint32_t s = 2825;
  uint32_t next() { return (s = s * 1103515245u + 12345u) >> 8; }
};

// About n characters of text after the head, in physical lines of at most 70
// with some words split by a hyphen, as the bundled files are written, so
// the line builder joins and re-wraps them as it would the real ones.
std::string flowing(Lcg& rng, size_t n, const std::string& head) {
  std::string out = head, line = head;
  size_t total = 0;
  while (total < n) {
    std::string w = kSanat[rng.next() % (sizeof kSanat / sizeof kSanat[0])];
    if (line.size() + w.size() + 1 > 70) {
      if (w.size() > 5 && rng.next() % 3 == 0) {
        out += ' ';
        out.append(w, 0, 3);
        out += "-\n        ";
        out.append(w, 3);
        line.assign(8, ' ');
        line += w.substr(3);
      } else {
        out += "\n        " + w;
        line.assign(8, ' ');
        line += w;
      }
    } else {
      out += (line.size() > head.size() ? " " : "") + w;
      line += " " + w;
    }
    total += w.size() + 1;
  }
  return out + ".\n";
}

}  // namespace

std::string write_max_bank() {
  char tmpl[] = "/tmp/zelvarin-maxbank-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp");
  std::string dir = tmpl;
  Lcg rng;
  const int per_part[kOsia] = {942, 942, 941};
  for (int p = 0; p < kOsia; ++p) {
    std::string text = "SUURIN " + std::to_string(p + 1) + "\"1.0\n\n";
    for (int g = 0; g < kRyhmia; ++g) {
      int n = per_part[p] / kRyhmia + (g < per_part[p] % kRyhmia ? 1 : 0);
      char ref[16];
      std::snprintf(ref, sizeof ref, "%02d001", g + 1);
      text += std::string(ref) + " * RYHMÄ " + std::to_string(p + 1) + "." + std::to_string(g + 1) + "\n\n";
      for (int i = 1; i <= n; ++i) {
        std::snprintf(ref, sizeof ref, "%02d%03d", g + 1, i);
        text += flowing(rng, 150, std::string(ref) + (i % 2 ? " + " : " - "));
        text += flowing(rng, 200, std::string(ref) + " ! ");
        text += "\n";
      }
    }
    std::vector<SealError> errors;
    std::string bytes = seal_text(text, errors);
    if (!errors.empty()) throw std::runtime_error("the bank text does not seal: " + errors[0].why);
    std::ofstream(dir + "/" + tiedostonimet[0][p][0], std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return dir;
}

void use_bank_dir(const std::string& dir) {
  platform::install_headless();
  hakupaikka[0] = dir;
  hakupaikka[1] = dir;
  samahakupaikka = 1;
  kieli = tekstikieli = 0;
}

int16_t load_max_bank() {
  for (int p = 0; p < kOsia; ++p) saatavilla[0][p][0] = 1;
  return lataamoduli(0, 0, 0);
}

long bank_text_bytes() {
  long n = 0;
  for (int i = 0; i < nkyseptr; ++i)
    for (const Vaite* v = kyseptr[i]; v != nullptr; v = v->seuraava) {
      if (v->teksti) n += static_cast<long>(std::strlen(v->teksti));
      if (v->seloste) n += static_cast<long>(std::strlen(v->seloste));
    }
  for (int p = 0; p < kOsia; ++p)
    for (int g = 0; g < nryhmat[p]; ++g)
      if (ryhmat[p][g].otsikko) n += static_cast<long>(std::strlen(ryhmat[p][g].otsikko));
  return n;
}

void remove_dir(const std::string& dir) {
  // A complete reading leaves the data files read-only.
  std::string cmd = "chmod -R u+w '" + dir + "' && rm -rf '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
}

}  // namespace bench_support
