// SPDX-License-Identifier: MIT
// Module tables and the per-part state of the loaded module.
#include "bank/modules.h"

const int16_t osia[kModuleja] = {3, 1, 1};
const uint8_t osavaittamia[kModuleja] = {0, 1, 1};
const char* const tiedostonimet[kModuleja][kOsia][2] = {
    {{"RASOS", "RAPAN"}, {"RAMAA", "RABES"}, {"RALII", "RATRA"}},
    {{"T1.TXT", "T1S.TXT"}, {nullptr, nullptr}, {nullptr, nullptr}},
    {{"T2.TXT", "T2S.TXT"}, {nullptr, nullptr}, {nullptr, nullptr}},
};
const Teksti osaotsikot[kOsia] = {
    {"HÄTÄLIIKENNE JA ASEMAN TURVALLISUUS"_c, "NÖDTRAFIKEN OCH STATIONENS SÄKERHET"_c},
    {"MÄÄRÄYKSET JA SUOSITUKSET"_c, "BESTÄMMELSER OCH REKOMMENDATIONER"_c},
    {"RADIOAMATÖÖRILIIKENNE JA SEN MÄÄRÄYKSET"_c, "AMATÖRRADIOTRAFIKEN OCH DESS BESTÄMMELSER"_c},
};
const Teksti kVaiteryhma = {"Väiteryhmä"_c, "Påståendegrupp"_c};

char versiorivi[kOsia][31];
char versio[kOsia][21];
uint8_t saatavilla[kModuleja][kOsia][2];
uint8_t ladattu[kOsia];
int16_t ladattukieli = -1;
platform::Area latausruutu;

void asetahakupaikat() {
  hakupaikka[0] = platform::data_dir(tiedostonimet[0][0][0]);
  hakupaikka[1] = platform::current_dir();
  samahakupaikka = platform::same_directory(hakupaikka[0], hakupaikka[1]) ? 1 : 0;
}
