// SPDX-License-Identifier: MIT
// Fuzz target set-up.
#include "support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "bank/checksum.h"
#include "console/state.h"

namespace fuzzing {

const std::string& work_dir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/zelfuzz.XXXXXX";
    char* p = mkdtemp(tmpl);
    if (p == nullptr) std::abort();
    if (chdir(p) != 0) std::abort();
    return std::string(p);
  }();
  return dir;
}

void write_file(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = work_dir() + "/" + name;
  chmod(path.c_str(), 0644);  // a complete reading leaves data files read-only
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

std::string with_trailer(std::string bytes) {
  uint16_t sum = kTarkistusalku;
  for (unsigned char c : bytes) {
    if (c == kDatanLoppu || c == 0xFF) break;
    sum = static_cast<uint16_t>(sum + c);
  }
  bytes += static_cast<char>(kDatanLoppu);
  bytes += static_cast<char>(sum >> 8);
  bytes += static_cast<char>(sum & 0xFF);
  return bytes;
}

void fresh_program(const std::string& keys) {
  reset_program_state();
  platform::install_headless(keys);
  platform::set_program_dir(work_dir());
  hakupaikka[0] = work_dir();
  hakupaikka[1] = work_dir();
  samahakupaikka = 1;
  kieli = tekstikieli = 0;
  ruutu.activate();
}

}  // namespace fuzzing
