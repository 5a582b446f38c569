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
