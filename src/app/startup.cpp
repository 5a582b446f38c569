// SPDX-License-Identifier: MIT
// Start-up, command line, title screen and main menu.
#include "app/startup.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/guide.h"
#include "bank/modules.h"
#include "composition/state.h"
#include "app/series_menu.h"
#include "console/colours.h"
#include "console/help_bar.h"
#include "console/prompts.h"
#include "exercise/driver.h"

const Teksti kValinta = {"Valinta: "_c, "Val: "_c};

namespace {

const Teksti kVirheellinen = {"Virheellinen parametri"_c, "Felaktig parameter"_c};
const char* const kLaitteet[] = {"lpt1", "lpt2", "com1", "com2", "com3"};

const Teksti kOtsikko = {"HARJOITTELU RADIOAMATÖÖRITUTKINNON K- JA T-MODULEJA VARTEN"_c,
                         "TRÄNING TILL RADIOAMATÖREXAMENS K- OCH T-MODULER"_c};
const Teksti kVersio = {"Versio "_c, "Version "_c};
constexpr const char* kVersionumero = ZELVARIN_VERSION;
const char* const kTekijat = "Zelvarin -- harjoitusohjelma / övningsprogram"_c;
const Teksti kKiitokset = {"Vapaasti käytettävissä ja jaettavissa."_c,
                           "Fritt att använda och sprida."_c};

// Menu entries per language in dispatch order; the key list gives the index.
const Teksti kValikko[8] = {
    {"J  Jokainen väittämä kertaalleen"_c, "V  Varje påstående en gång"_c},
    {"K  Koesarja paperille"_c, "E  Examen på papper"_c},
    {"M  Moduuli"_c, "M  Modul"_c},
    {"O  Opastus"_c, "I  Information"_c},
    {"S  Satunnaista selailua"_c, "B  Bläddra på slump"_c},
    {"T  Tentti"_c, "T  Tentamen"_c},
    {"V  Välj svenska språket"_c, "S  Suomenkieliset tekstit"_c},
    {"X  Lopeta"_c, "X  Sluta"_c},
};
const Teksti kValikkonapit = {"JKMOSTVX\x0b", "VEMIBTSX\x05"};
const Teksti kPaavalikko = {"PÄÄVALIKKO"_c, "HUVUDMENY"_c};
const char* const kModulimerkit[3] = {"K --> ?", "T1 --> ?", "T2 --> ?"};
const Teksti kTenttikysymys = {"Arvonko väittämät vai Luenko tiedostosta? A/L "_c,
                               "Skall jag Lotta påståenden eller läsa av Filen? L/F "_c};
const Teksti kTenttinapit = {"AL\x1b", "LF\x1b"};

const Teksti kEiKielella = {"Moduulia ei ole saatavilla ruotsiksi."_c,
                            "Modulen finns inte på finska."_c};

// The sorted entries and their language: whatever changes kieli (the menu's
// V, a reference file of the other language) turns the menu with it.
int16_t g_jarjestyskieli = -1;
const char* g_jarjestys[8];

void aseta(int fg, int bg) {
  ruutu.activate();
  asetavari(fg, bg);
}

// The other language, reloading the module in it. When the module has no
// part in that language the bank's language comes back (reloaded if the
// attempt emptied the bank), so menu and statements always agree.
void vaihdakieli() {
  int16_t m = moduli;
  // The list in force was made from the bank that goes; every menu entry
  // composes its own.
  ntenttilista = 0;
  kieli = static_cast<int16_t>(1 - kieli);
  tekstikieli = kieli;
  if (lataamoduli(m, kieli, 1) != 0 && moduli != -1) return;
  kieli = tekstikieli = static_cast<int16_t>(1 - kieli);
  if (moduli == -1) lataamoduli(m, kieli, 0);
  ruutu.clrscr();
  ruutu.write(kEiKielella());
  ruutu.put('\n');
  odotaenter();
  nappainohje(Ohje::kEdellinen);
}

}  // namespace

int vertaa(const char* text, const char* keyword) {
  for (;; ++text, ++keyword) {
    char a = *text, b = *keyword;
    if (a >= 'a' && a <= 'z') a -= 32;
    if (b >= 'a' && b <= 'z') b -= 32;
    if (a != b) return 1;
    if (a == 0) return 0;
  }
}

int vertaaalku(const char* text, const char* keyword, int n) {
  for (int i = 0; i < n; ++i) {
    char a = text[i], b = keyword[i];
    if (a >= 'a' && a <= 'z') a -= 32;
    if (b >= 'a' && b <= 'z') b -= 32;
    if (a != b || a == 0) return 1;
  }
  return 0;
}

void komentorivi(int argc, char** argv) {
  kieli = -1;
  mustavalko = 0;
  nullvaroitus = 0;
  tulostinmuunnos = 0;
  for (int i = 1; i < argc; ++i) {
    // Arguments arrive in the terminal's UTF-8; the program speaks code page 437.
    std::string arg = platform::utf8_to_cp437(argv[i]);
    const char* a = arg.c_str();
    bool known = false;
    if (kieli == -1) {
      if (vertaaalku(a, "SU", 2) == 0) {
        kieli = tekstikieli = 0;
        known = true;
      } else if (vertaaalku(a, "SV", 2) == 0) {
        kieli = tekstikieli = 1;
        known = true;
      }
    }
    if (mustavalko == 0 && vertaa(a, "BW") == 0) {
      mustavalko = 1;
      known = true;
    }
    if (nullvaroitus == 0 && vertaa(a, "0") == 0) {
      nullvaroitus = 1;
      known = true;
    }
    if (tulostinmuunnos == 0 && (vertaa(a, "WINPRN") == 0 || vertaa(a, "ISO") == 0)) {
      tulostinmuunnos = -1;
      known = true;
    }
    for (const char* laite : kLaitteet)
      if (vertaa(a, laite) == 0) {
        std::strcpy(laitenimi, laite);
        known = true;
      }
    if (!known) {
      ruutu.printf("%s: %s\n", kVirheellinen[kieli], a);
      platform::pause_ms(2000);
    }
  }
  // The terminal programs' convention: NO_COLOR set and not empty asks for
  // no colour, which is what BW gives.
  if (const char* ei_varia = std::getenv("NO_COLOR"); ei_varia != nullptr && ei_varia[0] != 0) mustavalko = 1;
  platform::set_monochrome(mustavalko != 0);
}

void kaynnistysnaytto() {
  siemen(static_cast<uint32_t>(platform::now_seconds()) & 0xFFFF);
  ohjeenkieli = -1;
  ruutu.clrscr();
  for (int m = 0; m < kModuleja; ++m)
    for (int p = 0; p < kOsia; ++p)
      for (int l = 0; l < 2; ++l) saatavilla[m][p][l] = p < osia[m] ? 1 : 0;
  for (auto& l : ladattu) l = 0;
  if (kieli == -1) {
    ruutu.write("Valitse kieli ... Välj språk\n\n   1. Suomi\n   2. Svenska\n\n"_c);
    int16_t r = valitse("Valinta ... Val: ", "12\x1b");
    if (r == 2) platform::exit_program(0);
    kieli = tekstikieli = r;
  }
  ruutu.clrscr();
  ruutu.gotoxy(10, 2);
  aseta(15, 0);
  keskita(ruutu, 80, kOtsikko());
  ruutu.put('\n');
  aseta(7, 0);
  std::string versioteksti = std::string(kVersio()) + kVersionumero;
  keskita(ruutu, 80, versioteksti.c_str());
  ruutu.put('\n');
  aseta(11, 0);
  keskita(ruutu, 80, kTekijat);
  ruutu.write("\n\n");
  keskita(ruutu, 80, kKiitokset());
  ruutu.write("\n\n");
  aseta(7, 0);
  platform::pause_ms(3000);
}

void paavalikko() {
  g_jarjestyskieli = -1;
  for (;;) {
    while (moduli == -1) {
      int16_t valinta = modulinvalinta(kieli);
      if (valinta == key::kEsc) return;
      lataamoduli(valinta, kieli, 1);
    }
    sarjavalmis = 0;
    if (g_jarjestyskieli != kieli) {
      for (int i = 0; i < 8; ++i) g_jarjestys[i] = kValikko[i]();
      std::sort(g_jarjestys, g_jarjestys + 8,
                [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
      g_jarjestyskieli = kieli;
    }
    ruutu.clrscr();
    ruutu.gotoxy(1, 3);
    aseta(7, 0);
    ruutu.write(kPaavalikko());
    ruutu.write("\n\n");
    for (const char* rivi : g_jarjestys) {
      ruutu.write("   ");
      ruutu.write(rivi);
      if (rivi[0] == 'M' && moduli >= 0) {
        ruutu.write("  ");
        ruutu.write(kModulimerkit[moduli]);
      }
      ruutu.put('\n');
    }
    ruutu.put('\n');
    int16_t index = valitse(kValinta(), kValikkonapit());
    switch (index) {
      case 0:
        tenttitila = 0;
        istunto(Kutsuja::kHarjoitus, Kyselytapa::kKerran);
        break;
      case 1:
        koesarja(Kutsuja::kKoesarja);
        break;
      case 2: {
        int16_t valinta = modulinvalinta(kieli);
        if (valinta != key::kEsc && valinta != moduli) {
          ntenttilista = 0;  // as at a change of language
          lataamoduli(valinta, kieli, 1);
        }
        break;
      }
      case 3:
        opastus();
        break;
      case 4:
        tenttitila = 0;
        istunto(Kutsuja::kHarjoitus, Kyselytapa::kSelailu);
        break;
      case 5: {
        tenttitila = 1;
        int16_t r = valitse(kTenttikysymys(), kTenttinapit());
        if (r == 0) istunto(Kutsuja::kHarjoitus, Kyselytapa::kArvottu);
        else if (r == 1) istunto(Kutsuja::kHarjoitus, Kyselytapa::kTiedostosta);
        break;
      }
      case 6:
        vaihdakieli();
        break;
      case 7:
        return;
      case 8:
        koesarja(Kutsuja::kOhjausnappain);
        break;
      default:
        break;
    }
  }
}

void zelvarin_main(int argc, char** argv) {
  komentorivi(argc, argv);
  asetahakupaikat();
  ruutu.window(1, 1, platform::kColumns, platform::kRows);
  kaynnistysnaytto();
  paavalikko();
  ruutu.clrscr();
  platform::exit_program(0, false);
}
