// SPDX-License-Identifier: MIT
// Paper documents. Pages are never split inside a block: a page may run a
// few lines past its length, as the counting pass expects.
#include "documents/papers.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "bank/modules.h"
#include "bank/records.h"
#include "composition/exam_list.h"
#include "documents/print_layout.h"
#include "documents/statement_text.h"

namespace {

const Teksti kRadioamatooritutkinto = {"Radioamatööritutkinto"_c, "Radioamatörexam"_c};
const Teksti kModulinimet[kModuleja] = {
    {"K-moduli", "K-modul"}, {"T1-moduli", "T1-modul"}, {"T2-moduli", "T2-modul"}};
const Teksti kNimet = {"Suku- ja etunimet", "Släkt- och förnamn"_c};
const Teksti kTiedostot = {"Tiedostot", "Data"};
const Teksti kOhjelma = {"Ohjelma", "Program"};
const Teksti kValvojateksti = {"Tutkinnon valvoja", "Examinationens övervakare"_c};
const Teksti kTulosteksti = {"Tulos", "Resultat"};
constexpr const char* kVersio = ZELVARIN_VERSION;

// A line of a document put together in place, for the writes that happen
// on every page and group.
class Kooste {
 public:
  Kooste& operator<<(std::string_view s) {
    const size_t m = std::min(s.size(), sizeof tila_ - n_);
    std::memcpy(tila_ + n_, s.data(), m);
    n_ += m;
    return *this;
  }
  Kooste& luku(int arvo) {
    if (sizeof tila_ - n_ >= 12) n_ = static_cast<size_t>(lukuteksti(tila_ + n_, arvo) - tila_);
    return *this;
  }
  // Blanks up to column sarake (counted from 0), as printf's %-Ns pads.
  Kooste& tayta(size_t sarake) {
    for (; n_ < sarake && n_ < sizeof tila_; ++n_) tila_[n_] = ' ';
    return *this;
  }
  size_t koko() const { return n_; }
  std::string_view operator()() const { return {tila_, n_}; }

 private:
  char tila_[256];
  size_t n_ = 0;
};

// "Tulos 7/10" and its relatives.
void tulosrivi(Tuloste* f, const char* etuliite, const char* teksti, int oikein, int kaikki,
               const char* loppu) {
  Kooste r;
  r << etuliite << teksti << " ";
  (r.luku(oikein) << "/").luku(kaikki) << loppu;
  tulostamuunnettuna(f, r());
}

bool samaryhma(const Kyse* a, const Kyse* b) { return a->osa == b->osa && a->ryhma == b->ryhma; }

bool vastattava(const Tenttirivi& e) {
  if (alavaitteet() && !on_alavaite(e)) return false;  // a stem has no answer
  const Vaite* v = vaite_of(e);
  return v != nullptr && (v->vastaus == '+' || v->vastaus == '-');
}

struct Jakso {
  int16_t alku, loppu;  // entries [alku, loppu) of one part
  int16_t osa;
};

std::vector<Jakso> jaksot() {
  std::vector<Jakso> out;
  for (int16_t i = 0; i < ntenttilista; ++i) {
    int16_t osa = kyse_of(tenttilista[i])->osa;
    if (out.empty() || out.back().osa != osa) out.push_back({i, i, osa});
    out.back().loppu = static_cast<int16_t>(i + 1);
  }
  return out;
}

void viiterivi(Tuloste* f, const Tenttirivi& e) {
  tulostasuoraan(f, "%s", viite_of(e).teksti().c_str());
}

}  // namespace

void osarivi(Tuloste* f, int16_t osa) {
  Kooste r;
  r << tiedostonimet[moduli][osa][tekstikieli == 1] << " " << versiorivi[osa] << "\r\n";
  tulostamuunnettuna(f, r());
}

int16_t ryhmankorkeus(int16_t i) {
  const Kyse* alku = kyse_of(tenttilista[i]);
  int16_t summa = 0;
  for (int16_t j = i; j < ntenttilista && samaryhma(kyse_of(tenttilista[j]), alku); ++j) {
    const Tenttirivi& e = tenttilista[j];
    if (on_alavaite(e)) {
      const Vaite* v = vaite_of(e);
      summa = static_cast<int16_t>(summa + (v != nullptr ? v->rivit : 0));
    } else if (alavaitteet()) {
      summa = static_cast<int16_t>(summa + 2 + kyse_of(e)->rivit);
    } else {
      summa = static_cast<int16_t>(summa + 1 + kyse_of(e)->rivit);
    }
  }
  // A blank line and the group title's lines.
  const Kyse* k = kyse_of(tenttilista[i]);
  return static_cast<int16_t>(summa + 1 + otsikonrivit(ryhmat[k->osa][k->ryhma].otsikko));
}

int16_t sivunalku(Tuloste* f, int16_t sivu, int16_t sivuja) {
  if (sivu != 1) tulostamuunnettuna(f, "\r\n\f");
  Kooste r;
  r << kEtuliite << kRadioamatooritutkinto[tekstikieli] << " " << tutkintoviite;
  r.tayta(sivuja > 0 ? 69 : 72) << kSivu[tekstikieli] << " ";
  r.luku(sivu);
  if (sivuja > 0) (r << "(").luku(sivuja) << ")";
  r << "\r\n" << kEtuliite << kModulinimet[moduli][tekstikieli] << "\r\n";
  tulostamuunnettuna(f, r());
  Kooste nimirivit;
  nimirivit << "\r\n" << kEtuliite << "________________________________  ______________________________\r\n"
            << kEtuliite;
  const size_t sarake = nimirivit.koko();
  nimirivit << kNimet[tekstikieli];
  nimirivit.tayta(sarake + 32) << "  " << kPaikkakunta[tekstikieli] << "\r\n\r\n";
  tulostamuunnettuna(f, nimirivit());
  return 6;
}

void loppurivit(Tuloste* f, Kutsuja kutsuja, int16_t m, const char* etuliite) {
  Kooste r;
  // In the document's language: a second-language copy names its own files.
  r << "\r\n" << etuliite << "******\r\n" << etuliite << kTiedostot[tekstikieli] << ": ";
  tulostateksti(f, r());
  for (int16_t p = 0; p < osia[m]; ++p) {
    Kooste osa;
    osa << tiedostonimet[m][p][tekstikieli == 1] << " " << versiorivi[p] << " " << versio[p]
        << (p + 1 < osia[m] ? "; " : "\r\n");
    tulostateksti(f, osa());
  }
  Kooste loppu;
  loppu << etuliite << kOhjelma[tekstikieli] << ": ZELVARIN versio " << kVersio << (kutsuja == Kutsuja::kOhjausnappain ? " Ctrl-K" : "")
        << "\r\n\xff";
  tulostateksti(f, loppu());
}

int16_t kirjoitakoe(Kutsuja kutsuja, Tuloste* f, int16_t kaavain, const char* etuliite) {
  // Nothing is written from a bank that lacks a listed statement.
  if (!paperiasuun()) return -1;
  int16_t sivuja = 0;
  for (int kirjoita = 0; kirjoita <= 1; ++kirjoita) {
    int16_t sivu = 0, numero = 0;
    int16_t kaytetty = kSivupituus;
    const Kyse* edellinen = nullptr;
    auto uusisivu = [&] {
      ++sivu;
      kaytetty = kirjoita ? sivunalku(f, sivu, sivuja) : 6;
    };
    for (int16_t i = 0; i < ntenttilista; ++i) {
      const Tenttirivi& e = tenttilista[i];
      const Kyse* k = kyse_of(e);
      if (edellinen == nullptr || !samaryhma(k, edellinen)) {
        if (ryhmankorkeus(i) + kaytetty >= kSivupituus) uusisivu();
        if (kirjoita) {
          const Ryhma& r = ryhmat[k->osa][k->ryhma];
          Kooste otsikko;
          otsikko << "\r\n" << etuliite << "*** ";
          if (r.otsikko != nullptr) {
            // A title's second line keeps the margin too.
            const std::string_view t = r.otsikko;
            const size_t vaihto = t.find("\r\n");
            otsikko << t.substr(0, vaihto);
            if (vaihto != std::string_view::npos) otsikko << "\r\n" << etuliite << t.substr(vaihto + 2);
          } else {
            (otsikko << kVaiteryhma[tekstikieli] << " ").luku(r.numero);
          }
          otsikko << " ***\r\n";
          tulostateksti(f, otsikko());
        }
        kaytetty = static_cast<int16_t>(kaytetty + 1 + otsikonrivit(ryhmat[k->osa][k->ryhma].otsikko));
      }
      edellinen = k;
      if (kaytetty >= kSivupituus) uusisivu();
      uint8_t kehys = 2;
      char laatikko;
      if (!on_alavaite(e)) ++numero;
      if (!on_alavaite(e) && alavaitteet()) {
        kehys = 0;
        laatikko = '%';
      } else if (kaavain) {
        const Vaite* v = vaite_of(e);
        laatikko = v != nullptr ? v->vastaus : ' ';
      } else {
        laatikko = static_cast<char>(e.merkki);
      }
      kaytetty = static_cast<int16_t>(
          kaytetty + tekstita(f, static_cast<uint8_t>(kirjoita), kehys, static_cast<uint8_t>(kaavain),
                              laatikko, e.kyse, e.kirjain, numero));
    }
    if (kaytetty + 3 >= kSivupituus) uusisivu();
    if (kirjoita) loppurivit(f, kutsuja, moduli, etuliite);
    else sivuja = sivu;
  }
  return 0;
}

void tulosotsikko(Tuloste* f, const char* etuliite, const char* paikka, const char* valvojan,
                  const char* nimi) {
  Kooste otsake;
  if (etuliite[0] != 0) otsake << etuliite << kRadioamatooritutkinto() << " ";
  otsake << tutkintoviite << "\r\n";
  tulostamuunnettuna(f, otsake());
  if (etuliite[0] == 0) return;
  Kooste r;
  r << "\r\n" << etuliite << kPaikkakunta() << ": " << paikka << "  ";
  r.tayta(40);
  Pvm pvm;
  tanaan(pvm);
  (((r.luku(pvm.paiva) << ".").luku(pvm.kuukausi) << ".").luku(pvm.vuosi) << "\r\n");
  tulostamuunnettuna(f, r());
  Kooste henkilot;
  henkilot << etuliite << kValvojateksti() << ": " << valvojan << "\r\n";
  henkilot << etuliite << kTutkittava() << ": " << nimi << "\r\n\r\n";
  tulostamuunnettuna(f, henkilot());
}


void vastausluettelo(const char* etuliite, Tuloste* f) {
  const std::vector<Jakso> js = jaksot();
  if (etuliite[0] == 0) {
    for (const Jakso& j : js) {
      osarivi(f, j.osa);
      for (int16_t i = j.alku; i < j.loppu; ++i) {
        viiterivi(f, tenttilista[i]);
        tulostasuoraan(f, "\r\n");
      }
    }
    return;
  }
  // The grid lists only what can be answered, so stems never take a cell.
  std::vector<std::vector<int16_t>> vastattavat(js.size());
  int oikein = 0, kaikki = 0;
  std::vector<int> oikeinjaksossa(js.size(), 0);
  for (size_t n = 0; n < js.size(); ++n) {
    for (int16_t i = js[n].alku; i < js[n].loppu; ++i) {
      if (!vastattava(tenttilista[i])) continue;
      vastattavat[n].push_back(i);
      if (tenttilista[i].merkki == vaite_of(tenttilista[i])->vastaus) ++oikeinjaksossa[n];
    }
    oikein += oikeinjaksossa[n];
    kaikki += static_cast<int>(vastattavat[n].size());
  }
  // The total line says "Tulos" in both languages; the parts' lines are translated.
  tulosrivi(f, etuliite, kTulosteksti.fi, oikein, kaikki, "\r\n");
  for (size_t n = 0; n < js.size(); ++n) {
    tulostasuoraan(f, "\r\n%s", etuliite);
    osarivi(f, js[n].osa);
    tulosrivi(f, etuliite, kTulosteksti[tekstikieli], oikeinjaksossa[n],
              static_cast<int>(vastattavat[n].size()), ".\r\n");
    const int maara = static_cast<int>(vastattavat[n].size());
    const int rivit = (maara + 6) / 7;
    for (int r = 0; r < rivit; ++r) {
      tulostasuoraan(f, "%s", etuliite);
      for (int c = 0; c < 7; ++c) {
        int m = c * rivit + r;
        if (m >= maara) continue;
        const Tenttirivi& e = tenttilista[vastattavat[n][static_cast<size_t>(m)]];
        char merkki = e.merkki == '?' ? ' ' : static_cast<char>(e.merkki);
        viiterivi(f, e);
        tulostasuoraan(f, "%c%c  ", merkki, merkki == vaite_of(e)->vastaus ? '%' : 'V');
      }
      tulostasuoraan(f, "\r\n");
    }
  }
}
