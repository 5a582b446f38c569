// SPDX-License-Identifier: MIT
// The usage and version texts of zelvarin.
#include "app/about.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/locale.h"
#include "platform/platform.h"
#include "platform/release.h"

namespace {

// The usage in the user's language: the same lines in each.
struct Usage {
  const char* body;
  const char* data_dirs;  // %s: the directory of the executable, %s: the data directory
  const char* manual;
};

constexpr Usage kFinnish = {
    "Käyttö: zelvarin [SU|SV] [BW] [0] [WINPRN|ISO] [lpt1|lpt2|com1|com2|com3]\n"
    "         zelvarin --progress [K|T1|T2]\n"
    "         zelvarin --review-file NIMI [K|T1|T2] [--count N]\n"
    "         zelvarin --help | -h | --version\n"
    "\n"
    "Näppäimistöllä käytettävä harjoitusohjelma radioamatöörien kirjalliseen\n"
    "tutkintoon, suomeksi ja ruotsiksi, UTF-8-päätteeseen, jossa on vähintään\n"
    "80 x 25 merkkiä.\n"
    "\n"
    "Avainsanat missä järjestyksessä tahansa, isoin tai pienin kirjaimin\n"
    "(tuntematon tai toistettu ilmoitetaan ruudulla ja ohitetaan):\n"
    "  SU..., SV...     suomi tai ruotsi (mikä tahansa näin alkava sana, kuten\n"
    "                   suomi tai svenska); ilman sitä ohjelma kysyy kielen\n"
    "  BW               yksivärinen: vain tavallinen ja lihavoitu\n"
    "  0                ilmoita kysymystiedostojen NUL-tavut\n"
    "  WINPRN, ISO      tulostetut asiakirjat ISO 8859-1 -merkistöön\n"
    "  lpt1, lpt2       tulostus laitteeseen /dev/lp0 tai /dev/lp1\n"
    "  com1, com2, com3 tulostus laitteeseen /dev/ttyS0, /dev/ttyS1 tai /dev/ttyS2\n"
    "                   (oletus on PRN: alla mainittu tulostuskomento)\n"
    "\n"
    "Komennot, ilman päätettä:\n"
    "  --progress       edistyminen ryhmittäin vastaushistoriasta\n"
    "  --review-file    kirjoita kerrattavien väittämien viitetiedosto\n"
    "  -h, --help       näytä tämä ohje ja lopeta\n"
    "  --version        näytä versio ja lisenssi ja lopeta\n"
    "\n"
    "Ympäristö:\n"
    "  ZELVARIN_PRN     komentotulkin komento, joka saa jokaisen PRN:ään lähetetyn\n"
    "                   asiakirjan vakiosyötteeseensä UTF-8:na (oletus: lp)\n"
    "  NO_COLOR         kun asetettu eikä tyhjä, ohjelma toimii kuten BW:llä\n"
    "  ZELVARIN_HISTORY off: vastauksista ei pidetä historiaa; muuten se on\n"
    "                   $XDG_STATE_HOME/zelvarin/history (~/.local/state/...)\n"
    "\n"
    "Näppäimet: Esc ja päävalikon X lopettavat ohjelman; Ctrl-C on ohjelmassa\n"
    "tavallinen näppäin.\n"
    "\n",
    "Datatiedostoja (väittämät ja oppaat) haetaan ensin ohjelman hakemistosta\n"
    "  %s\n"
    "sitten hakemistosta\n"
    "  %s\n"
    "ja lopuksi nykyisestä hakemistosta.\n",
    "\n"
    "Ohje: man -L fi zelvarin (ruotsiksi: man -L sv zelvarin, englanniksi:\n"
    "man zelvarin); sinetöintityökalu: man zelvarin-sinetoi.\n",
};

constexpr Usage kSwedish = {
    "Användning: zelvarin [SU|SV] [BW] [0] [WINPRN|ISO] [lpt1|lpt2|com1|com2|com3]\n"
    "              zelvarin --progress [K|T1|T2]\n"
    "              zelvarin --review-file NAMN [K|T1|T2] [--count N]\n"
    "              zelvarin --help | -h | --version\n"
    "\n"
    "Ett träningsprogram för radioamatörens skriftliga examen, styrt med\n"
    "tangentbordet, på finska och svenska, för en UTF-8-terminal med minst\n"
    "80 x 25 tecken.\n"
    "\n"
    "Nyckelord i valfri ordning, med stora eller små bokstäver (ett okänt eller\n"
    "upprepat ord meddelas på skärmen och hoppas över):\n"
    "  SU..., SV...     finska eller svenska (vilket ord som helst som börjar så,\n"
    "                   till exempel suomi eller svenska); annars frågar programmet\n"
    "  BW               enfärgat: bara normal och fet stil\n"
    "  0                meddela NUL-byte i påståendefilerna\n"
    "  WINPRN, ISO      utskrivna dokument i teckenuppsättningen ISO 8859-1\n"
    "  lpt1, lpt2       utskrift till /dev/lp0 eller /dev/lp1\n"
    "  com1, com2, com3 utskrift till /dev/ttyS0, /dev/ttyS1 eller /dev/ttyS2\n"
    "                   (standard är PRN: utskriftskommandot nedan)\n"
    "\n"
    "Kommandon, utan terminal:\n"
    "  --progress       framstegen per grupp enligt svarshistoriken\n"
    "  --review-file    skriv en referensfil med påståenden att repetera\n"
    "  -h, --help       visa den här hjälpen och avsluta\n"
    "  --version        visa versionen och licensen och avsluta\n"
    "\n"
    "Miljö:\n"
    "  ZELVARIN_PRN     skalkommando som får varje dokument som skickas till PRN\n"
    "                   på sin standardinmatning, i UTF-8 (standard: lp)\n"
    "  NO_COLOR         satt och inte tom: programmet körs som med BW\n"
    "  ZELVARIN_HISTORY off: ingen svarshistorik; annars finns den i\n"
    "                   $XDG_STATE_HOME/zelvarin/history (~/.local/state/...)\n"
    "\n"
    "Tangenter: Esc och huvudmenyns X avslutar programmet; Ctrl-C är en vanlig\n"
    "tangent i programmet.\n"
    "\n",
    "Datafilerna (påståenden och guider) söks först i programmets katalog\n"
    "  %s\n"
    "sedan i katalogen\n"
    "  %s\n"
    "och sist i den aktuella katalogen.\n",
    "\n"
    "Manual: man -L sv zelvarin (på finska: man -L fi zelvarin, på engelska:\n"
    "man zelvarin); förseglingsverktyget: man zelvarin-sinetoi.\n",
};

constexpr Usage kEnglish = {
    "Usage: zelvarin [SU|SV] [BW] [0] [WINPRN|ISO] [lpt1|lpt2|com1|com2|com3]\n"
    "       zelvarin --progress [K|T1|T2]\n"
    "       zelvarin --review [K|T1|T2] [SU|SV] [BW] [--count N]\n"
    "       zelvarin --review-file NAME [K|T1|T2] [--count N]\n"
    "       zelvarin --help | -h | --version\n"
    "\n"
    "A keyboard-only trainer for the written radio-amateur examination, in\n"
    "Finnish and Swedish, for a UTF-8 terminal of at least 80 x 25 characters.\n"
    "\n"
    "Keywords, in any order and either letter case (an unknown or repeated one\n"
    "is reported on the screen and skipped):\n"
    "  SU..., SV...     Finnish or Swedish (any word that begins so, such as\n"
    "                   suomi or svenska); without one the program asks\n"
    "  BW               monochrome: normal and bold only\n"
    "  0                report NUL bytes found in the statement files\n"
    "  WINPRN, ISO      translate printed documents to ISO 8859-1\n"
    "  lpt1, lpt2       print to /dev/lp0 or /dev/lp1\n"
    "  com1, com2, com3 print to /dev/ttyS0, /dev/ttyS1 or /dev/ttyS2\n"
    "                   (the default is PRN: the print command below)\n"
    "\n"
    "Commands, without a terminal:\n"
    "  --progress       per group: statements, ever answered, known now, due\n"
    "                   now, and the exam estimate counting the rest as wrong\n"
    "  --review-file    write a reference file of the statements to review\n"
    "The review, in the terminal:\n"
    "  --review         practise the statements due, most overdue first, then\n"
    "                   new ones of the weakest groups (one exam's worth, or N);\n"
    "                   the main menu follows\n"
    "  -h, --help       show this help and end\n"
    "  --version        show the version and the licence and end\n"
    "\n"
    "Environment:\n"
    "  ZELVARIN_PRN     shell command that gets each document sent to PRN on\n"
    "                   its standard input, in UTF-8 (default: lp)\n"
    "  NO_COLOR         when set and not empty, the program runs as with BW\n"
    "  ZELVARIN_HISTORY off keeps no history of answers; it is otherwise kept in\n"
    "                   $XDG_STATE_HOME/zelvarin/history (~/.local/state/...)\n"
    "  ESCDELAY         milliseconds an Esc waits for the rest of a key's\n"
    "                   sequence before it counts alone (default 200)\n"
    "\n"
    "Keys: Esc and the main menu's X end the program; Ctrl-C is an ordinary\n"
    "key inside it.\n"
    "\n",
    "Data files (statements and guides) are looked for in the directory of\n"
    "the executable,\n"
    "  %s\n"
    "then in\n"
    "  %s\n"
    "then in the current directory.\n",
    "\n"
    "Manual: man zelvarin (in Finnish: man -L fi zelvarin, in Swedish:\n"
    "man -L sv zelvarin); the sealing tool: man zelvarin-sinetoi.\n",
};

std::string usage() {
  using platform::Language;
  const Language l = platform::message_language();
  const Usage& u = l == Language::kFinnish ? kFinnish : l == Language::kSwedish ? kSwedish : kEnglish;
  std::string text = u.body;
  char dirs[2 * 4096 + 512];
  std::snprintf(dirs, sizeof dirs, u.data_dirs, platform::program_dir().c_str(),
                platform::installed_data_dir().c_str());
  return text + dirs + u.manual;
}

std::string version() {
  return std::string("zelvarin " ZELVARIN_VERSION "\n") + platform::kCopyright + "\n" +
         platform::kLicence + "\n";
}

}  // namespace

int answer_about_option(int argc, char** argv, std::FILE* out, std::FILE* err) {
  for (int i = 1; i < argc; ++i) {
    bool help = std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0;
    if (!help && std::strcmp(argv[i], "--version") != 0) continue;
    errno = 0;
    if (platform::write_stream(out, help ? usage() : version())) return 0;
    platform::write_stream(err, std::string("zelvarin: cannot write to standard output: ") +
                                    std::strerror(errno != 0 ? errno : EIO) + "\n");
    return 1;
  }
  return -1;
}

int refuse_unknown_option(int argc, char** argv, std::FILE* err) {
  static const char* const kOptions[] = {"--help", "--version", "--progress", "--review", "--review-file", "--count"};
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // The word after these is their value, whatever it looks like.
    if (std::strcmp(a, "--review-file") == 0 || std::strcmp(a, "--count") == 0) {
      ++i;
      continue;
    }
    if (std::strncmp(a, "--", 2) != 0) continue;
    bool known = false;
    for (const char* o : kOptions) known = known || std::strcmp(a, o) == 0;
    if (known) continue;
    const char* text = platform::in_user_language("zelvarin: tuntematon valitsin %s; katso zelvarin --help\n",
                                                  "zelvarin: okänd flagga %s; se zelvarin --help\n",
                                                  "zelvarin: unknown option %s; see zelvarin --help\n");
    std::string line(std::snprintf(nullptr, 0, text, a), '\0');
    std::snprintf(line.data(), line.size() + 1, text, a);
    platform::write_stream(err, line);
    return 2;
  }
  return -1;
}
