// SPDX-License-Identifier: MIT
// A statement file from raw bytes through the check sum, the line builder and
// the reader into the bank. The first byte picks the module, the language,
// the loading screen, how the rest becomes the file (sealed as UTF-8 text,
// given a matching trailer, or left as it is: a failed official test ends
// the program, which is a normal outcome here) and whether an exercise then
// shows the bank. The bank must hold only texts the reader could gather.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "bank/checksum.h"
#include "bank/modules.h"
#include "bank/reader.h"
#include "bank/sealing.h"
#include "exercise/driver.h"
#include "support/headless.h"
#include "support.h"

namespace {

void check_text(const char* t) {
  if (t == nullptr) return;
  size_t n = std::strlen(t);
  if (n >= static_cast<size_t>(kTxtbuf)) std::abort();
  // Logical lines never exceed the widest line the builder makes.
  size_t line = 0;
  for (size_t i = 0; i < n; ++i) {
    if (t[i] == '\r' || t[i] == '\n') line = 0;
    else if (++line > 67) std::abort();
  }
}

void check_bank() {
  if (nkyseptr < 0 || nkyseptr > kMaxKyse) std::abort();
  for (int i = 0; i < nkyseptr; ++i) {
    const Kyse* k = kyseptr[i];
    if (k == nullptr || k->osa >= kOsia || k->ryhma >= kRyhmia) std::abort();
    for (const Vaite* v = k; v != nullptr; v = v->seuraava) {
      check_text(v->teksti);
      check_text(v->seloste);
    }
  }
  for (int p = 0; p < kOsia; ++p) {
    if (nryhmat[p] < 0 || nryhmat[p] > kRyhmia) std::abort();
    for (int g = 0; g < kRyhmia; ++g) check_text(ryhmat[p][g].otsikko);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  const int16_t m = (mode & 1) ? 1 : 0;
  const int16_t l = (mode >> 1) & 1;
  const uint8_t show = (mode >> 2) & 1;

  std::string bytes;
  switch ((mode >> 3) & 3) {
    case 0: {
      std::vector<SealError> errors;
      bytes = seal_text(body, errors);
      if (!errors.empty()) return 0;
      break;
    }
    case 1: {
      bytes.assign(body);
      bytes = fuzzing::with_trailer(bytes);
      break;
    }
    default:
      bytes.assign(body);
      break;
  }

  // Every report waits for a key; enough of them to read far into the file.
  std::string keys;
  for (int i = 0; i < 400; ++i) keys += "{Space} ";
  keys += "{Enter}";
  fuzzing::fresh_program(keys);
  fuzzing::write_file(tiedostonimet[m][0][l], reinterpret_cast<const uint8_t*>(bytes.data()),
                      bytes.size());
  for (int p = 0; p < osia[m]; ++p) saatavilla[m][p][l] = 1;
  fuzzing::guarded([&] { lataamoduli(m, l, show); });
  check_bank();
  // Whatever was read is shown: each statement once, paged, answered, the
  // lines read one by one, the explanations opened, and scored.
  if (moduli >= 0 && (mode & 0x80)) {
    auto& keys = dynamic_cast<platform::HeadlessBackend&>(platform::backend());
    keys.add_keys("{Enter} {Down} {Down} {Down} {Up} {Up} {Up} + - ! {Enter} {Tab} {PgDn} ? {End} "
                  "{PgUp} {Home} {STab} - {F10} {Enter} K {Enter} {Enter} {Enter} {Esc}");
    fuzzing::guarded([] { istunto(Kutsuja::kHarjoitus, Kyselytapa::kKerran); });
  }
  return 0;
}
