// SPDX-License-Identifier: MIT
// The executable: unknown options refused, the commands that need no terminal
// (--help, --version, then the history's), else the terminal back end and the
// program.
#include <cstdio>

#include "app/about.h"
#include "app/progress.h"
#include "app/startup.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  if (int tila = refuse_unknown_option(argc, argv, stderr); tila >= 0) return tila;
  if (int tila = answer_about_option(argc, argv, stdout, stderr); tila >= 0) return tila;
  Kertauspyynto kertaus{-1, 0, -1, false};
  if (int tila = aja_historiakomento(argc, argv, &kertaus); tila >= 0) return tila;
  auto terminal = platform::make_terminal_backend(false);
  if (!terminal) return 1;
  platform::use_backend(std::move(terminal));
  if (kertaus.moduuli >= 0) {
    // The review's words are its own: the program sees only its language.
    char kielisana[3] = {'S', kertaus.kieli == 1 ? 'V' : 'U', 0};
    char bw[] = "BW";
    char* args[] = {argv[0], kielisana, kertaus.mustavalko ? bw : nullptr, nullptr};
    zelvarin_main(kertaus.mustavalko ? 3 : 2, args, &kertaus);
  }
  zelvarin_main(argc, argv);
}
