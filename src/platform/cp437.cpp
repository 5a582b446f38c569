// SPDX-License-Identifier: MIT
// UTF-8 conversions at the system boundary (terminal, file names, spooler).
#include "platform/cp437.h"

namespace platform {

void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string cp437_to_utf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (unsigned char b : cp437) {
    // Line structure stays plain text outside the screen.
    if (b == '\n' || b == '\r' || b == '\t' || b == '\f') out += static_cast<char>(b);
    else append_utf8(out, kCp437Glyph[b]);
  }
  return out;
}

std::size_t utf8_prefix(std::string_view s, bool* malformed) {
  *malformed = false;
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // The range of the second byte narrows for E0, ED, F0 and F4.
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      n = 3;
      lo = b == 0xE0 ? 0xA0 : 0x80;
      hi = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
      n = 4;
      lo = b == 0xF0 ? 0x90 : 0x80;
      hi = b == 0xF4 ? 0x8F : 0xBF;
    } else {
      *malformed = true;
      return i;
    }
    for (std::size_t k = 1; k < n; ++k) {
      if (i + k >= s.size()) return i;
      auto c = static_cast<unsigned char>(s[i + k]);
      if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) {
        *malformed = true;
        return i;
      }
    }
    i += n;
  }
  return i;
}

std::string utf8_to_cp437(std::string_view utf8, int* dropped) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    int c = unicode_to_cp437(decode_utf8(utf8, i));
    if (c < 0) {
      if (dropped) ++*dropped;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

}  // namespace platform
