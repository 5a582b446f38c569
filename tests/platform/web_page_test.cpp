// SPDX-License-Identifier: MIT
// The web back end's decisions without a browser: a page's key events as the
// program's keys (the same keys the terminal's bytes give), and screen rows
// as markup drawn from the same code-page table as the terminal's.
#include "platform/web_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/keys.h"

namespace {

using platform::Cell;
using platform::web_key;
namespace mod = platform::web_mod;
using platform::Key;

Key S(int code) { return Key::of_scan(code); }
Key B(int byte) { return Key::of_byte(byte); }

std::optional<Key> web(const std::string& dom_key, unsigned mods = 0) { return web_key(dom_key, mods); }

// What the terminal back end makes of bytes an xterm sends.
Key terminal(const std::string& bytes) {
  platform::KeyDecoder d;
  for (char c : bytes) d.feed(static_cast<uint8_t>(c), 0);
  d.expire(10 * d.timeout_ms());
  auto k = d.take();
  EXPECT_TRUE(k.has_value()) << "no key from the terminal's bytes";
  EXPECT_FALSE(d.take().has_value()) << "more than one key";
  return k ? *k : Key{};
}

TEST(WebKeys, EveryKeyOfTheProgramIsTheKeyTheTerminalGives) {
  struct Case {
    const char* dom_key;
    unsigned mods;
    const char* xterm;
  };
  const Case cases[] = {
      {"Enter", 0, "\r"},          {"Escape", 0, "\x1b"},       {"Tab", 0, "\t"},
      {"Tab", mod::kShift, "\x1b[Z"}, {"Backspace", 0, "\x7f"},  {"ArrowUp", 0, "\x1b[A"},
      {"ArrowDown", 0, "\x1b[B"},  {"ArrowRight", 0, "\x1b[C"}, {"ArrowLeft", 0, "\x1b[D"},
      {"Home", 0, "\x1b[H"},       {"End", 0, "\x1b[F"},        {"PageUp", 0, "\x1b[5~"},
      {"PageDown", 0, "\x1b[6~"},  {"Insert", 0, "\x1b[2~"},    {"Delete", 0, "\x1b[3~"},
      {"F1", 0, "\x1bOP"},         {"F2", 0, "\x1bOQ"},         {"F3", 0, "\x1bOR"},
      {"F4", 0, "\x1bOS"},         {"F5", 0, "\x1b[15~"},       {"F6", 0, "\x1b[17~"},
      {"F7", 0, "\x1b[18~"},       {"F8", 0, "\x1b[19~"},       {"F9", 0, "\x1b[20~"},
      {"F10", 0, "\x1b[21~"},      {"F11", 0, "\x1b[23~"},      {"F12", 0, "\x1b[24~"},
      {"k", mod::kCtrl, "\x0b"},   {"E", mod::kCtrl, "\x05"},   {"c", mod::kCtrl, "\x03"},
      {"Enter", mod::kAlt, "\x1b\r"},
      {"ArrowUp", mod::kCtrl, "\x1b[1;5A"}, {"F1", mod::kShift, "\x1b[1;2P"},
      {"x", mod::kAlt, "\x1bx"},
      {"a", 0, "a"},               {"+", 0, "+"},               {" ", 0, " "},
      {"ä", 0, "\xc3\xa4"},        {"Ö", mod::kShift, "\xc3\x96"}, {"å", 0, "\xc3\xa5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dom_key) + " mods " + std::to_string(c.mods));
    EXPECT_EQ(web(c.dom_key, c.mods), terminal(c.xterm));
  }
}

TEST(WebKeys, AltDigitsAreTheFunctionKeysAndAltGrGivesItsCharacter) {
  EXPECT_EQ(web("1", mod::kAlt), S(scan::kF1));
  EXPECT_EQ(web("9", mod::kAlt), S(scan::kF9));
  EXPECT_EQ(web("0", mod::kAlt), S(scan::kF10));
  // A Finnish keyboard's @ and { are AltGr, which arrives as Ctrl with Alt.
  EXPECT_EQ(web("@", mod::kCtrl | mod::kAlt), B('@'));
  EXPECT_EQ(web("{", mod::kCtrl | mod::kAlt), B('{'));
}

TEST(WebKeys, TheBrowsersKeysAndTheCharactersTheCodePageLacksStayWithTheBrowser) {
  const struct {
    const char* dom_key;
    unsigned mods;
  } cases[] = {
      {"v", mod::kCtrl},                // paste gives no keys
      {"+", mod::kCtrl},  {"-", mod::kCtrl}, {"0", mod::kCtrl},  // zoom
      {"I", mod::kCtrl | mod::kShift},  // developer tools
      {"r", mod::kMeta},  {"q", mod::kMeta | mod::kShift},
      {"€", 0},           {"ş", 0},                             // not in code page 437
      {"☺", 0},           {"⌂", 0},  {"§", 0},                  // control pictures
      {"Shift", mod::kShift}, {"Control", mod::kCtrl}, {"Dead", 0}, {"Unidentified", 0},
      {"Process", 0},     {"CapsLock", 0}, {"ab", 0}, {"", 0},
      {"Tab", mod::kCtrl},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dom_key) + " mods " + std::to_string(c.mods));
    EXPECT_EQ(web(c.dom_key, c.mods), std::nullopt);
  }
}

// Typing any character of the code page gives its byte: the same table the
// terminal draws the screen with and decodes UTF-8 through.
TEST(WebKeys, EveryPrintableGlyphOfTheCodePageTypesItsOwnByte) {
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;  // ⌂ would pass for DEL
    std::string utf8;
    platform::append_utf8(utf8, platform::kCp437Glyph[b]);
    SCOPED_TRACE(b);
    const Key expected = B(b);
    EXPECT_EQ(web(utf8), expected);
    if (b >= 0x80) {
      EXPECT_EQ(terminal(utf8), expected);
    }
  }
}

std::vector<Cell> row_of(const std::string& cp437, uint8_t attr = 7) {
  std::vector<Cell> row(platform::kColumns, Cell{' ', attr});
  for (size_t i = 0; i < cp437.size() && i < row.size(); ++i) row[i].ch = static_cast<uint8_t>(cp437[i]);
  return row;
}

// The text of markup: tags dropped, the three entities read back.
std::string text_of(const std::string& html) {
  std::string out;
  bool tag = false;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<') {
      tag = true;
    } else if (html[i] == '>') {
      tag = false;
    } else if (!tag) {
      out += html[i];
    }
  }
  for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (size_t p; (p = out.find(from)) != std::string::npos;) out.replace(p, std::string(from).size(), to);
  }
  return out;
}

TEST(WebRows, TheRowsTextIsEveryCellsGlyphAsTheTerminalDrawsIt) {
  std::vector<Cell> row(platform::kColumns);
  for (int b = 0; b < 256; ++b) {
    row[b % platform::kColumns] = Cell{static_cast<uint8_t>(b), 7};
    if (b % platform::kColumns != platform::kColumns - 1 && b != 255) continue;
    std::string expected;
    for (const Cell& c : row) platform::append_utf8(expected, c.ch == 0 || c.ch == 0xFF ? u' ' : platform::kCp437Glyph[c.ch]);
    EXPECT_EQ(text_of(platform::row_html(row.data(), 0, false)), expected) << "bytes up to " << b;
  }
  // Markup in the data stays text.
  auto hostile = row_of("<b>&amp;</b>");
  EXPECT_EQ(platform::row_html(hostile.data(), 0, false).substr(0, 50),
            "<span class=\"f7 b0\">&lt;b&gt;&amp;amp;&lt;/b&gt;  ");
}

TEST(WebRows, AttributesBecomeThePalettesClassesOrMonochromesAndTheCursorItsOwnSpan) {
  const struct {
    uint8_t attr;
    bool mono;
    const char* classes;
  } cases[] = {
      {0x07, false, "f7 b0"}, {0x1E, false, "f14 b1"}, {0x9F, false, "f15 b1"},  // blink bit ignored
      {0x4F, false, "f15 b4"}, {0x07, true, "m"},      {0x0F, true, "m hi"},
      {0x70, true, "m rev"},   {0x1F, true, "m hi rev"},
  };
  for (const auto& c : cases) {
    auto row = row_of("abc", c.attr);
    std::string html = platform::row_html(row.data(), 0, c.mono);
    EXPECT_EQ(html, "<span class=\"" + std::string(c.classes) + "\">abc" + std::string(77, ' ') + "</span>")
        << int(c.attr) << (c.mono ? " mono" : "");
  }
  // Two attributes and the cursor on the second cell: four runs.
  auto row = row_of("abcd");
  row[2].attr = row[3].attr = 0x1F;
  std::string html = platform::row_html(row.data(), 2, false);
  EXPECT_EQ(html.substr(0, html.find("d") + 1),
            "<span class=\"f7 b0\">a</span><span class=\"f7 b0 cur\">b</span><span class=\"f15 b1\">cd");
}

}  // namespace
