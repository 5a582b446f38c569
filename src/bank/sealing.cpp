// SPDX-License-Identifier: MIT
// Sealing and the official-file test on whole files.
#include "bank/sealing.h"

#include <cstdint>

#include "bank/checksum.h"
#include "platform/cp437.h"

namespace {

// Why a character cannot stand in a data file, or null when it can.
const char* refusal(char32_t u) {
  switch (u) {
    case U'$': return "'$' is read back as the section sign; write '§'";
    case 0x00A0: return "a no-break space is byte 0xFF, which ends the data";
    case 0x2192: return "'→' is byte 0x1A, the end marker";
    case 0x25D9: return "'◙' is byte 0x0A, a line end";
    case 0x2640: return "'♀' is byte 0x0C, a line end";
    case 0xFFFD: return "not valid UTF-8";
    default: break;
  }
  if ((u < 0x20 && u != '\n' && u != '\r' && u != '\t' && u != '\f') || u == 0x7F)
    return "a control character";
  return nullptr;
}

}  // namespace

std::string seal_text(std::string_view utf8, std::vector<SealError>& errors) {
  std::string out;
  out.reserve(utf8.size() + 3);
  int line = 1, column = 1;
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t u = platform::decode_utf8(utf8, i);
    const char* why = refusal(u);
    int b = why ? -1 : (u == U'§' ? '$' : platform::unicode_to_cp437(u));
    if (b < 0) errors.push_back({line, column, why ? why : "a character that code page 437 lacks"});
    else out += static_cast<char>(b);
    if (u == '\n') {
      line++;
      column = 1;
    } else {
      ++column;
    }
  }
  uint16_t sum = kTarkistusalku;
  for (unsigned char c : out) sum = static_cast<uint16_t>(sum + c);
  // A sum byte 0xFF reads back as a missing byte: carriage returns, which
  // every reader skips, move the sum off it.
  while ((sum >> 8) == 0xFF || (sum & 0xFF) == 0xFF) {
    out += '\r';
    sum = static_cast<uint16_t>(sum + '\r');
  }
  out += static_cast<char>(kDatanLoppu);
  out += static_cast<char>(sum >> 8);
  out += static_cast<char>(sum & 0xFF);
  return out;
}

std::string official_problem(std::string_view data) {
  uint16_t sum = kTarkistusalku;
  size_t i = 0;
  for (; i < data.size(); ++i) {
    auto b = static_cast<unsigned char>(data[i]);
    if (b == kDatanLoppu) break;
    if (b == 0xFF) return "byte 0xFF ends the data at offset " + std::to_string(i);
    sum = static_cast<uint16_t>(sum + b);
  }
  if (i == data.size()) return "no end marker";
  size_t rest = data.size() - i - 1;
  if (rest != 2) return std::to_string(rest) + " bytes after the end marker, 2 expected";
  auto hi = static_cast<unsigned char>(data[i + 1]), lo = static_cast<unsigned char>(data[i + 2]);
  if (hi == 0xFF || lo == 0xFF || (hi << 8 | lo) != sum) return "check sum does not match";
  return "";
}
