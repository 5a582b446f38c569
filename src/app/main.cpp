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
  if (int tila = historiakomento(argc, argv, stdout, stderr); tila >= 0) return tila;
  auto terminal = platform::make_terminal_backend(false);
  if (!terminal) return 1;
  platform::use_backend(std::move(terminal));
  zelvarin_main(argc, argv);
}
