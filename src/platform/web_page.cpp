// SPDX-License-Identifier: MIT
#include "platform/web_page.h"

#include <cstdint>
#include <utility>

#include "platform/keys.h"

namespace platform {
namespace {

Key byte_key(int b) { return Key::of_byte(b); }
Key scan_key(int code) { return Key::of_scan(code); }

// KeyboardEvent.key names that differ from the key table's (old browsers'
// names are the table's already: Up, Del, Esc).
constexpr std::pair<const char*, const char*> kDomNames[] = {
    {"ArrowUp", "Up"},    {"ArrowDown", "Down"}, {"ArrowLeft", "Left"}, {"ArrowRight", "Right"},
    {"PageUp", "PgUp"},   {"PageDown", "PgDn"},  {"Insert", "Ins"},     {"Delete", "Del"},
    {"Escape", "Esc"},    {"Backspace", "BS"},
};

// The entry of the one key table for a named key; the keys the table has
// only as sequences (AltEnter, Unknown, the keypad, Space) have no name on
// the page.
const KeyInfo* named(std::string_view dom_key) {
  for (const auto& [dom, name] : kDomNames)
    if (dom_key == dom) dom_key = name;
  for (const KeyInfo& k : kKeys) {
    const std::string_view name = k.name;
    if (name == "AltEnter" || name == "Unknown" || name == "Space" || name.substr(0, 2) == "KP") continue;
    if (dom_key == name) return &k;
  }
  return nullptr;
}

// The one character of a key value, or 0 when it is a name or several.
char32_t single_char(std::string_view s) {
  if (s.empty()) return 0;
  std::size_t i = 0;
  char32_t u = decode_utf8(s, i);
  return i == s.size() && u != 0xFFFD ? u : 0;
}

}  // namespace

std::optional<Key> web_key(std::string_view dom_key, unsigned mods) {
  using namespace web_mod;
  if (mods & kMeta) return std::nullopt;  // the system's shortcuts
  const bool shift = mods & kShift, ctrl = mods & kCtrl, alt = mods & kAlt;

  if (char32_t u = single_char(dom_key); u >= 0x20 && u != 0x7F) {
    // AltGr arrives as Ctrl and Alt together: its character is the key.
    if (ctrl == alt) {
      int b = unicode_to_cp437(u);
      // A typed control picture (☺, ⌂) would pass for a control key.
      if (b < 0x20 || b == 0x7F) return std::nullopt;
      return byte_key(b);
    }
    if (ctrl) {
      const char32_t lower = u >= 'A' && u <= 'Z' ? u + 32 : u;
      // Ctrl-V is the paste, which gives no keys; Ctrl with Shift, a digit
      // or a sign is the browser's (developer tools, zoom).
      if (lower < 'a' || lower > 'z' || lower == 'v' || shift) return std::nullopt;
      return byte_key(key::ctrl(static_cast<char>(lower)));
    }
    // Alt-1 ... Alt-0 stand for F1 ... F10; Alt with anything else is no key.
    if (u >= '0' && u <= '9') return scan_key(scan::function_key(u == '0' ? 10 : static_cast<int>(u - '0')));
    return scan_key(scan::kUnknown);
  }

  const KeyInfo* k = named(dom_key);
  if (k == nullptr) return std::nullopt;
  switch (k->byte) {
    case key::kTab:
      if (ctrl || alt) return std::nullopt;
      return shift ? scan_key(scan::kShiftTab) : byte_key(key::kTab);
    case key::kEnter:  // a terminal sends CR for Shift- and Ctrl-Enter too
      return alt && !ctrl ? scan_key(scan::kAltEnter) : byte_key(key::kEnter);
    case key::kEsc:
      return byte_key(key::kEsc);
    case key::kBackspace:
      return alt ? scan_key(scan::kUnknown) : byte_key(key::kBackspace);
    default:
      // A cursor or function key with modifiers is no key of the program's;
      // taken all the same, so that Alt-Left does not leave the page.
      return shift || ctrl || alt ? scan_key(scan::kUnknown) : key_of(*k);
  }
  return std::nullopt;
}

std::string row_html(const Cell* cells, int cursor_x, bool mono) {
  std::string out;
  out.reserve(kColumns * 2 + 64);
  // Appended piece by piece: GCC 12 takes the chained operator+ for an
  // overlapping copy (-Wrestrict) in optimised builds.
  auto classes = [mono](uint8_t attr) {
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    std::string s = mono ? "m" : "f";
    if (mono) {
      if (fg & 8) s += " hi";
      if (bg != 0) s += " rev";
      return s;
    }
    s += std::to_string(fg);
    s += " b";
    s += std::to_string(bg);
    return s;
  };
  std::string open;  // classes of the span being written
  for (int x = 1; x <= kColumns; ++x) {
    const Cell c = cells[x - 1];
    std::string cls = classes(c.attr);
    if (x == cursor_x) cls += " cur";
    if (cls != open) {
      if (!open.empty()) out += "</span>";
      out += "<span class=\"" + cls + "\">";
      open = cls;
    }
    const char16_t g = c.ch == 0 || c.ch == 0xFF ? u' ' : kCp437Glyph[c.ch];
    switch (g) {
      case u'&': out += "&amp;"; break;
      case u'<': out += "&lt;"; break;
      case u'>': out += "&gt;"; break;
      default: append_utf8(out, g);
    }
  }
  out += "</span>";
  return out;
}

}  // namespace platform
