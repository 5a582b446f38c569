// SPDX-License-Identifier: MIT
// Shared helpers of the bank tests: fixture data files (sealed from UTF-8 or
// from raw code-page-437 bytes) and one-file reads through the reader.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "bank/checksum.h"
#include "bank/datafile.h"
#include "bank/lines.h"
#include "bank/modules.h"
#include "bank/reader.h"
#include "support/harness.h"

namespace bank_test {

// Raw bytes with the end marker and the right check sum after them.
inline std::string with_trailer(const std::string& bytes) {
  uint16_t sum = kTarkistusalku;
  for (unsigned char c : bytes) sum = static_cast<uint16_t>(sum + c);
  return bytes + static_cast<char>(kDatanLoppu) + static_cast<char>(sum >> 8) +
         static_cast<char>(sum & 0xFF);
}

inline std::string utf8(const char* cp437) {
  return cp437 ? platform::cp437_to_utf8(cp437) : "(null)";
}

class BankTest : public testing_support::ProgramTest {
 protected:
  void raw_file(const std::string& name, const std::string& bytes) {
    std::string path = program_dir_ + "/" + name;
    ::chmod(path.c_str(), 0644);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Reads text (UTF-8, first line the identification line) as part p of
  // module m with the reader; returns luekyset's result.
  int16_t read_part(int16_t m, int16_t p, const std::string& text) {
    data_file(tiedostonimet[m][p][0], text);
    EXPECT_EQ(avaadata(tiedostonimet[m][p][0], 1), 0);
    luetiedostorivi(versiorivi[p], 30);
    virhe_ = 0;
    return luekyset(m, p, 0, &virhe_, 0, 80);
  }
  // The logical lines of a file, kind and UTF-8 text, read for module m.
  std::vector<std::pair<int, std::string>> logical_lines(int16_t m, const std::string& bytes) {
    raw_file("LINES", with_trailer(bytes));
    EXPECT_EQ(avaadata("LINES", 1), 0);
    std::vector<std::pair<int, std::string>> out;
    for (int guard = 0; guard < 1000 && seuraavarivi(&rivi, m) != -1; ++guard)
      out.emplace_back(rivi.laji, utf8(rivi.txt));
    return out;
  }
  uint8_t virhe_ = 0;
};

}  // namespace bank_test
