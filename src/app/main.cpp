// The executable: the commands that need no terminal (--help, --version, then
// the history's), else the terminal back end and the program.
#include <cstdio>
#include <cstdlib>

#include "app/about.h"
#include "app/progress.h"
#include "app/startup.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  if (int tila = answer_about_option(argc, argv, stdout, stderr); tila >= 0) return tila;
  if (int tila = historiakomento(argc, argv, stdout, stderr); tila >= 0) return tila;
  // The common convention: any non-empty NO_COLOR asks for no colours.
  const char* no_color = std::getenv("NO_COLOR");
  auto terminal = platform::make_terminal_backend(no_color != nullptr && no_color[0] != 0);
  if (!terminal) return 1;
  platform::use_backend(std::move(terminal));
  zelvarin_main(argc, argv);
}
