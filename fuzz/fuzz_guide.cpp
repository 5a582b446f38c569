// SPDX-License-Identifier: MIT
// The guide reader and viewer: the first byte picks the language and whether
// the bytes get a matching trailer; the rest is the guide file. The viewer is
// paged through every way a key allows; a guide that fails the official test
// ends the program, a normal outcome here.
#include <string>

#include "app/guide.h"
#include "bank/checksum.h"
#include "console/state.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (mode & 2) {
    bytes = fuzzing::with_trailer(bytes);
  }
  const int16_t l = mode & 1;
  fuzzing::work_dir();
  fuzzing::write_file(l ? "RAGUIDE" : "RAOPAS", reinterpret_cast<const uint8_t*>(bytes.data()),
                      bytes.size());
  fuzzing::fresh_program(
      "{PgDn} {PgDn} {F8} {PgDn} {PgDn} {PgDn} {Enter} {PgUp} {F7} {Home} {PgUp} x {AltEnter} "
      "{PgDn} {PgDn} {PgDn} {PgDn} {Esc} {Enter} {PgDn} {F3}");
  kieli = tekstikieli = l;
  fuzzing::guarded([] {
    opastus();
    opastus();  // the guide in memory, read once
  });
  return 0;
}
