// SPDX-License-Identifier: MIT
// Start-up, the command line, the title screen with the language choice, and
// the main menu from which every activity starts.
#pragma once

#include <cstdint>

#include "app/state.h"
#include "console/state.h"

// The program: never returns, ends through platform::exit_program.
[[noreturn]] void zelvarin_main(int argc, char** argv);

void komentorivi(int argc, char** argv);
int vertaa(const char* text, const char* keyword);
int vertaaalku(const char* text, const char* keyword, int n);
void kaynnistysnaytto();
void paavalikko();

int16_t modulinvalinta(int16_t kieli);
// "Valinta: ", the prompt of the main menu and the module selection.
extern const Teksti kValinta;
