// SPDX-License-Identifier: MIT
// The reference-file reader against a small fixture bank: the first byte picks
// the module loaded beforehand (K or T1), its language, the answer to the
// official question, whether the bytes get a matching trailer and whether the
// files of the other module are missing; the rest is the file. The prompts are answered from a key script. Whatever the file
// holds, a bank stays loaded and the list left behind points into it.
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "bank/checksum.h"
#include "bank/modules.h"
#include "bank/sealing.h"
#include "composition/exam_list.h"
#include "documents/reference_file.h"
#include "support.h"

namespace {

struct Fixture {
  const char* name;
  const char* text;
};

// Both languages of K (three parts) and T1, every file clean.
const Fixture kFixtures[] = {
    {"RASOS", "K-OSA1\"1\n01001 * Ryhmä\n01001 + Yksi.\n01002 - Kaksi.\n02001 + Kolme.\n"},
    {"RAPAN", "K-DEL1\"1\n01001 * Grupp\n01001 + Ett.\n01002 - Två.\n02001 + Tre.\n"},
    {"RAMAA", "K-OSA2\"1\n01001 + Neljä.\n03007 - Viisi.\n"},
    {"RABES", "K-DEL2\"1\n01001 + Fyra.\n03007 - Fem.\n"},
    {"RALII", "K-OSA3\"1\n05010 + Kuusi.\n"},
    {"RATRA", "K-DEL3\"1\n05010 + Sex.\n"},
    {"T1.TXT", "T1-FIX\"1\n01001 % Runko.\n01001A+ a\n01001B- b\n01001C+ c\n01001D- d\n"
               "02003 % Toinen.\n02003A+ a\n02003B- b\n02003C+ c\n02003D- d\n"},
    {"T1S.TXT", "T1-SV\"1\n01001 % Stam.\n01001A+ a\n01001B- b\n01001C+ c\n01001D- d\n"
                "02003 % Andra.\n02003A+ a\n02003B- b\n02003C+ c\n02003D- d\n"},
};

// Writes the fixture files; without_other leaves out the files of the module
// not loaded, so that a switch to it finds nothing.
void write_fixtures(int16_t loaded, bool without_other) {
  for (const Fixture& f : kFixtures) {
    const bool t1 = std::strncmp(f.name, "T1", 2) == 0;
    if (without_other && t1 != (loaded == 1)) {
      ::unlink(f.name);
      continue;
    }
    std::vector<SealError> errors;
    std::string bytes = seal_text(f.text, errors);
    if (!errors.empty()) std::abort();
    fuzzing::write_file(f.name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
}

void check_list() {
  if (moduli < 0) std::abort();  // the exam that follows needs a bank
  if (ntenttilista < 0 || ntenttilista > kMaxKyse) std::abort();
  for (int i = 0; i < ntenttilista; ++i)
    if (tenttilista[i].kyse < 0 || tenttilista[i].kyse >= nkyseptr) std::abort();
  if (nvalitutosat < 0 || nvalitutosat > kOsia) std::abort();
  for (int i = 0; i < nvalitutosat; ++i)
    if (valitutosat[i] < 0 || valitutosat[i] >= kOsia) std::abort();
  if (std::strlen(tutkintoviite) > static_cast<size_t>(kTekstipituus)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const int16_t m = (mode & 1) ? 1 : 0;
  const bool official = mode & 2;
  const int16_t l = (mode >> 2) & 1;
  if (mode & 8) {
    bytes = fuzzing::with_trailer(bytes);
  }

  fuzzing::work_dir();
  write_fixtures(m, mode & 16);
  // Name, official answer, then enough for a repeated question, the waits
  // for Enter and a second file name.
  std::string keys = std::string("VIITE {Enter} ") + (official ? "K" : "E");
  for (int i = 0; i < 4; ++i) keys += " E {Enter} {Enter} VIITE {Enter}";
  fuzzing::fresh_program(keys);
  for (int mm = 0; mm < 2; ++mm)
    for (int p = 0; p < kOsia; ++p) saatavilla[mm][p][0] = saatavilla[mm][p][1] = 1;
  kieli = tekstikieli = l;
  fuzzing::guarded([&] { lataamoduli(m, l, 0); });
  if (moduli != m) std::abort();  // the fixture must load
  fuzzing::write_file("VIITE", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  int16_t virallinen = 0;
  int16_t tulos = 0;
  fuzzing::guarded([&] { tulos = viitteenluku(virallinen); });
  if (tulos == -1 && virallinen != 0) std::abort();
  check_list();
  return 0;
}
