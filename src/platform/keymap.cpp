// Curses codes to DOS key codes, as data.
#include "platform/keymap.h"

#include <curses.h>

namespace platform {
namespace {

struct CodeScan {
  int code;
  uint8_t scan;
};

constexpr CodeScan kFunctionKeys[] = {
    {KEY_F(1), 59},  {KEY_F(2), 60},  {KEY_F(3), 61},   {KEY_F(4), 62},
    {KEY_F(5), 63},  {KEY_F(6), 64},  {KEY_F(7), 65},   {KEY_F(8), 66},
    {KEY_F(9), 67},  {KEY_F(10), 68}, {KEY_F(11), 133}, {KEY_F(12), 134},
    {KEY_HOME, 71},  {KEY_UP, 72},    {KEY_PPAGE, 73},  {KEY_LEFT, 75},
    {KEY_RIGHT, 77}, {KEY_END, 79},   {KEY_DOWN, 80},   {KEY_NPAGE, 81},
    {KEY_IC, 82},    {KEY_DC, 83},    {KEY_BTAB, 15},   {KEY_A1, 71},
    {KEY_C1, 79},    {KEY_A3, 73},    {KEY_C3, 81},
};

}  // namespace

std::optional<Key> key_from_curses_code(int code) {
  if (code == KEY_ENTER) return Key{{13}};
  if (code == KEY_BACKSPACE) return Key{{8}};
  for (const auto& k : kFunctionKeys)
    if (k.code == code) return Key{{0, k.scan}};
  return std::nullopt;
}

std::optional<Key> key_from_char(char32_t ch) {
  if (ch == 127) return Key{{8}};
  if (ch < 0x80) return Key{{static_cast<uint8_t>(ch)}};
  int b = unicode_to_cp437(ch);
  if (b < 0x80) return std::nullopt;  // non-ASCII that the code page lacks
  return Key{{static_cast<uint8_t>(b)}};
}

std::optional<Key> key_after_escape(char32_t ch) {
  if (ch >= '1' && ch <= '9') return Key{{0, static_cast<uint8_t>(59 + (ch - '1'))}};
  if (ch == '0') return Key{{0, 68}};
  if (ch == '\r' || ch == '\n') return Key{{0, 28}};
  return std::nullopt;
}

}  // namespace platform
