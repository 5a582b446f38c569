// The executable: --help and --version without a terminal, else the terminal
// back end, then the program.
#include <cstdio>
#include <cstdlib>

#include "app/about.h"
#include "app/startup.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  int status = answer_about_option(argc, argv, stdout, stderr);
  if (status >= 0) return status;
  // The common convention: any non-empty NO_COLOR asks for no colours.
  const char* no_color = std::getenv("NO_COLOR");
  auto terminal = platform::make_terminal_backend(no_color != nullptr && no_color[0] != 0);
  if (!terminal) return 1;
  platform::use_backend(std::move(terminal));
  zelvarin_main(argc, argv);
}
