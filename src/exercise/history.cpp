// SPDX-License-Identifier: MIT
// The history file: lines gathered as answers are given and appended at each
// page change, so that a crash loses at most the page on the screen.
#include "exercise/history.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bank/modules.h"
#include "console/state.h"
#include "exercise/schedule.h"
#include "platform/cp437.h"
#include "platform/safe_files.h"

namespace {

const char* const kKielet[2] = {"fi", "sv"};
const char* const kTavat[5] = {"each", "browse", "drawn", "", "file"};
const char* const kOtsake = "# zelvarin history 2: time module language file version reference letter answer result mode\n";

struct Tila {
  bool kirjataan = false;
  const char* tapa = "";
  std::string odottavat;  // lines not yet appended
  std::vector<std::pair<int16_t, uint8_t>> naytetyt;  // entries whose answer was shown
  std::string polku;      // the file, while answers are recorded
  bool hakemisto = false;  // its directory was made and found private
  bool epaonnistui = false;
  bool ilmoitus_sovittu = false;
  std::string virhe;  // what went wrong, for the message at the end
};
Tila g;

void ilmoita_lopussa() {
  if (!g.epaonnistui) return;
  platform::write_stream(stderr, std::string(kieli == 1 ? "zelvarin: historiken kunde inte sparas: "
                                                       : "zelvarin: historiaa ei voitu tallentaa: ") +
                                     g.virhe + "\n");
}

void epaonnistui(const std::string& polku, int virhe) {
  g.epaonnistui = true;
  g.virhe = polku + ": " + std::strerror(virhe);
  g.odottavat.clear();
  g.kirjataan = false;  // said once; the rest of the run writes nothing
  if (!g.ilmoitus_sovittu) {
    g.ilmoitus_sovittu = true;
    std::atexit(ilmoita_lopussa);
  }
}

// The answers of the page on the screen when a signal ends the program;
// the handler runs only while no change of them is half done.
void signaalilla() {
  if (!g.kirjataan || !g.hakemisto || g.odottavat.empty() || g.polku.empty()) return;
  platform::append_private(g.polku.c_str(), kOtsake, g.odottavat.data(), g.odottavat.size());
}

std::string ilman_erottimia(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

std::string aika(int64_t sekunnit) {
  time_t t = static_cast<time_t>(sekunnit);
  struct tm tm;
  localtime_r(&t, &tm);
  char s[32];
  std::strftime(s, sizeof s, "%Y-%m-%dT%H:%M:%S", &tm);
  return s;
}

std::vector<std::string> kentat(const std::string& rivi) {
  std::vector<std::string> out;
  size_t alku = 0;
  for (size_t i; (i = rivi.find('\t', alku)) != std::string::npos; alku = i + 1)
    out.push_back(rivi.substr(alku, i - alku));
  out.push_back(rivi.substr(alku));
  return out;
}

int indeksi(const char* const* taulu, int n, const std::string& s) {
  for (int i = 0; i < n; ++i)
    if (s == taulu[i] && *taulu[i]) return i;
  return -1;
}

bool numerot(const std::string& s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string historiatiedosto() {
  const char* pois = std::getenv("ZELVARIN_HISTORY");
  if (pois != nullptr && std::strcmp(pois, "off") == 0) return "";
  const char* tila = std::getenv("XDG_STATE_HOME");
  if (tila != nullptr && tila[0] == '/') return std::string(tila) + "/zelvarin/history";
  const char* koti = std::getenv("HOME");
  if (koti == nullptr || koti[0] != '/') return "";
  return std::string(koti) + "/.local/state/zelvarin/history";
}

void historia_alkaa(Kutsuja kutsuja, Kyselytapa tapa, int16_t virallinen) {
  platform::TerminationGuard pidata;
  platform::on_termination(signaalilla);
  g.odottavat.clear();
  g.naytetyt.clear();
  const bool oma = kutsuja == Kutsuja::kHarjoitus && virallinen == 0 && tapa != Kyselytapa::kOmavalinta;
  g.kirjataan = oma && moduli >= 0 && !g.epaonnistui;
  g.tapa = g.kirjataan ? kTavat[static_cast<int>(tapa)] : "";
}

void historia_vastaus(const Tenttirivi& e, char vastaus, bool oikein) {
  if (!g.kirjataan) return;
  const Viite v = viite_of(e);
  Vastausmerkinta m;
  m.aika = aika(platform::now_seconds());
  m.moduli = moduli;
  m.kieli = ladattukieli == 1 ? 1 : 0;
  m.tiedosto = platform::cp437_to_utf8(tiedostonimet[moduli][v.osa][m.kieli]);
  m.versio = platform::cp437_to_utf8(versio[v.osa]);
  m.ryhma = v.ryhma;
  m.numero = v.numero;
  m.kirjain = static_cast<char>(v.kirjain);
  m.vastaus = vastaus;
  const bool nahty = std::find(g.naytetyt.begin(), g.naytetyt.end(), std::pair{e.kyse, e.kirjain}) != g.naytetyt.end();
  m.oikein = oikein && !nahty;
  m.naytetty = oikein && nahty;
  m.tapa = g.tapa;
  const std::string rivi = historiarivi(m);
  platform::TerminationGuard pidata;
  if (!g.hakemisto) {
    // Made on the first answer, so that a signal finds it ready.
    g.polku = historiatiedosto();
    if (g.polku.empty()) {
      g.kirjataan = false;
      return;
    }
    if (int virhe = platform::private_directory(g.polku)) return epaonnistui(g.polku, virhe);
    g.hakemisto = true;
  }
  g.odottavat += rivi;
}

void historia_naytetty(const Tenttirivi& e) {
  if (g.kirjataan) g.naytetyt.emplace_back(e.kyse, e.kirjain);
}

void historia_kirjaa() {
  platform::TerminationGuard pidata;
  if (g.odottavat.empty()) return;
  if (g.polku.empty()) {
    g.odottavat.clear();
    return;
  }
  if (int virhe = platform::append_private(g.polku.c_str(), kOtsake, g.odottavat.data(), g.odottavat.size()))
    return epaonnistui(g.polku, virhe);
  g.odottavat.clear();
}

bool historia_epaonnistui() { return g.epaonnistui; }

std::string historiarivi(const Vastausmerkinta& m) {
  char viite[8];
  std::snprintf(viite, sizeof viite, "%02d%03d", m.ryhma % 100, m.numero % 1000);
  std::string r = ilman_erottimia(m.aika) + "\t" + kModuulit[m.moduli] + "\t" + kKielet[m.kieli] + "\t" +
                  ilman_erottimia(m.tiedosto) + "\t" + ilman_erottimia(m.versio) + "\t" + viite + "\t" +
                  (m.kirjain ? std::string(1, m.kirjain) : "-") + "\t" + m.vastaus + "\t" +
                  (m.naytetty ? "shown" : m.oikein ? "right" : "wrong") + "\t" + ilman_erottimia(m.tapa) + "\n";
  return r;
}

std::optional<Vastausmerkinta> jasenna(const std::string& rivi) {
  if (rivi.empty() || rivi[0] == '#') return std::nullopt;
  const auto k = kentat(rivi);
  if (k.size() != 10) return std::nullopt;
  Vastausmerkinta m;
  m.aika = k[0];
  m.moduli = indeksi(kModuulit, kModuleja, k[1]);
  m.kieli = indeksi(kKielet, 2, k[2]);
  m.tiedosto = k[3];
  m.versio = k[4];
  if (m.moduli < 0 || m.kieli < 0 || m.tiedosto.empty() || !numerot(k[5], 5)) return std::nullopt;
  if (historia_aika(m.aika) < 0) return std::nullopt;  // the schedule needs its time
  m.ryhma = std::atoi(k[5].substr(0, 2).c_str());
  m.numero = std::atoi(k[5].substr(2).c_str());
  if (k[6] == "-") m.kirjain = 0;
  else if (k[6].size() == 1 && k[6][0] >= 'A' && k[6][0] <= 'Z') m.kirjain = k[6][0];
  else return std::nullopt;
  if (k[7] != "+" && k[7] != "-") return std::nullopt;
  m.vastaus = k[7][0];
  if (k[8] != "right" && k[8] != "wrong" && k[8] != "shown") return std::nullopt;
  m.oikein = k[8] == "right";
  m.naytetty = k[8] == "shown";
  if (indeksi(kTavat, 5, k[9]) < 0) return std::nullopt;
  m.tapa = k[9];
  return m;
}

std::vector<Vastausmerkinta> luehistoria(const std::string& polku) {
  std::vector<Vastausmerkinta> out;
  std::string teksti;
  if (!platform::read_private_file(polku, teksti)) return out;
  std::string rivi;
  for (char c : teksti) {
    if (c != '\n') {
      rivi += c;
      continue;
    }
    if (auto m = jasenna(rivi)) out.push_back(*m);
    rivi.clear();
  }
  // A last line without its line end was cut short by a crash: not trusted.
  return out;
}

void reset_history_state() {
  platform::TerminationGuard pidata;
  g = Tila{};
}
