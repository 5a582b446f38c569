// The executable: the terminal back end, then the program.
#include "app/startup.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  auto terminal = platform::make_terminal_backend(false);
  if (!terminal) return 1;
  platform::use_backend(std::move(terminal));
  zelvarin_main(argc, argv);
}
