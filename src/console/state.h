// SPDX-License-Identifier: MIT
// Program-wide state that every layer reads: the languages, the loaded module,
// the command-line flags, the search places, the two screen areas and the
// random generator. Written by start-up and the command line (app), by the
// module load (moduli), by the reference-file reading (kieli and tekstikieli,
// for a file of the other language), by the paper series (tekstikieli), by
// the output destination (tulostinmuunnos) and by the exam flow (tenttitila,
// sarjavalmis).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// A user text in both languages, stored in code page 437 ("..."_c). Built
// only from both texts, so a missing translation does not compile.
struct Teksti {
  constexpr Teksti(const char* suomeksi, const char* ruotsiksi) : fi(suomeksi), sv(ruotsiksi) {}
  const char* fi;
  const char* sv;
  const char* operator[](int language) const { return language == 1 ? sv : fi; }
  const char* operator()() const;  // in the interface language
};

// Who asked for a list or a document; the values are the caller codes the
// composition and the documents have always been given.
enum class Kutsuja : int16_t {
  kHarjoitus = 0,      // the exercises of the main menu
  kKoesarja = 1,       // the exam series on paper: the examiner's hints
  kOhjausnappain = 2,  // the undisplayed control key: no questions, every part
};

extern int16_t kieli;            // interface language: 0 Finnish, 1 Swedish, -1 unset
extern int16_t tekstikieli;      // language of the document being written
extern int16_t moduli;           // loaded module: -1 none, 0 K, 1 T1, 2 T2
extern uint8_t mustavalko;       // monochrome (BW)
extern uint8_t nullvaroitus;     // report NUL bytes in statement files (0)
extern int16_t tulostinmuunnos;  // printer translation: 0 off, -1 idle, 1 active
extern char laitenimi[6];        // printer device, "prn" by default
extern uint8_t tenttitila;       // 1 while the exam entry runs
extern uint8_t sarjavalmis;      // the exam series came from a reference file

// The two places where data files are looked for: 0 the program's own
// directory, 1 the current directory.
extern std::string hakupaikka[2];
extern uint8_t samahakupaikka;   // both places are the same directory

extern platform::Area ruutu;      // main output area
extern platform::Area ohjeruutu;  // key help bar

// The program's one pseudo-random generator: values 0..32767.
void siemen(uint32_t seed);
int satunnainen();
int arvo(int n);  // a value below n: (n * value) / 32768

// The program-wide state alone; reset_console_state() resets the whole layer.
void reset_program_wide_state();
// Every piece of state of this layer (tests).
void reset_console_state();
