// The cell screen, its text areas and the key script of the headless back end.
#include "platform/platform.h"

#include "platform/headless.h"
#include "platform/keymap.h"
#include "support/harness.h"

#include <curses.h>

namespace {

using platform::Area;
using testing_support::ProgramTest;

class ScreenTest : public ProgramTest {};

TEST_F(ScreenTest, LineEndsBackspaceAndBell) {
  Area a;
  a.write("ab\r\ncd");
  EXPECT_EQ(row(1), "ab");
  EXPECT_EQ(row(2), "cd");  // CR LF is one line end, not two
  a.write("\b\bX");
  EXPECT_EQ(row(2), "Xd");  // BS moves back without erasing
  a.gotoxy(1, 3);
  a.write("\b\a");
  EXPECT_EQ(a.wherex(), 1);
  EXPECT_EQ(beeps(), 1);
  a.write("\t\x15");
  EXPECT_EQ(row(3), "○§");  // TAB and 0x15 are glyphs
}

TEST_F(ScreenTest, LastColumnWrapsAndBottomScrollsTheWindowOnly) {
  Area a;
  a.window(11, 5, 20, 6);
  a.write("0123456789");
  EXPECT_EQ(a.wherex(), 1);
  EXPECT_EQ(a.wherey(), 2);
  a.write("abcdefghij");  // fills the last cell: the window scrolls
  EXPECT_EQ(row(5).substr(10), "abcdefghij");
  EXPECT_EQ(row(6), "");
  EXPECT_EQ(row(4), "");
}

TEST_F(ScreenTest, ClearsUseTheAreaAttributeAndDeleteLineMovesRowsUp) {
  Area a;
  a.write("one\ntwo\nthree");
  a.textattr(0x1E);
  a.gotoxy(1, 1);
  a.delline();
  EXPECT_EQ(row(1), "two");
  EXPECT_EQ(row(2), "three");
  EXPECT_EQ(attr(1, 25), 0x1E);
  a.gotoxy(2, 1);
  a.clreol();
  EXPECT_EQ(row(1), "t");
  EXPECT_EQ(attr(5, 1), 0x1E);
}

TEST_F(ScreenTest, AreasKeepTheirOwnWindowAttributeAndCursor) {
  Area a, b;
  a.window(1, 1, 40, 10);
  a.textattr(0x0B);
  a.gotoxy(5, 5);
  b.window(41, 20, 80, 25);
  b.write("bar");
  a.write("x");
  EXPECT_EQ(row(5).find('x'), 4u);
  EXPECT_EQ(attr(5, 5), 0x0B);
  EXPECT_EQ(attr(41, 20), 0x07);
  int x, y;
  platform::cursor_position(x, y);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 5);
}

TEST_F(ScreenTest, RectanglesComeBackUnchanged) {
  Area a;
  a.write("hello");
  auto saved = platform::save_rect(1, 1, 3, 1);
  platform::put_cell(80, 25, {'Z', 0x1F});  // corner cell without scrolling
  a.gotoxy(1, 1);
  a.write("XYZ");
  platform::restore_rect(1, 1, 3, 1, saved);
  EXPECT_EQ(row(1), "hello");
  EXPECT_EQ(platform::cell(80, 25).ch, 'Z');
}

TEST(KeyScript, ParsesNamedKeysControlsAndTypedAhead) {
  auto keys = platform::parse_key_script("Ab {Enter} ^K {F10} {STab} {0x81} ä {ahead} {Esc}");
  std::vector<std::vector<uint8_t>> want = {{'A'}, {'b'}, {13}, {11}, {0, 68}, {0, 15}, {0x81}, {0x84}, {27}};
  ASSERT_EQ(keys.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(keys[i].key.bytes, want[i]) << i;
  EXPECT_TRUE(keys.back().ahead);
  EXPECT_FALSE(keys[0].ahead);
  EXPECT_THROW(platform::parse_key_script("{Nope}"), std::invalid_argument);
}

TEST_F(ScreenTest, OnlyTypedAheadKeysAreWaiting) {
  keys("a {ahead} b");
  EXPECT_FALSE(platform::key_waiting());
  EXPECT_EQ(platform::read_key(), 'a');
  EXPECT_TRUE(platform::key_waiting());
  EXPECT_EQ(platform::read_key(), 'b');
  EXPECT_THROW(platform::read_key(), platform::ScriptEnd);
}

TEST(KeyMap, CursesCodesBecomeDosKeys) {
  struct Case {
    int code;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {KEY_F(1), {0, 59}},   {KEY_F(10), {0, 68}}, {KEY_F(11), {0, 133}}, {KEY_F(12), {0, 134}},
      {KEY_HOME, {0, 71}},   {KEY_UP, {0, 72}},    {KEY_PPAGE, {0, 73}},  {KEY_LEFT, {0, 75}},
      {KEY_RIGHT, {0, 77}},  {KEY_END, {0, 79}},   {KEY_DOWN, {0, 80}},   {KEY_NPAGE, {0, 81}},
      {KEY_IC, {0, 82}},     {KEY_DC, {0, 83}},    {KEY_BTAB, {0, 15}},   {KEY_ENTER, {13}},
      {KEY_BACKSPACE, {8}},
  };
  for (const auto& c : cases) {
    auto k = platform::key_from_curses_code(c.code);
    ASSERT_TRUE(k) << c.code;
    EXPECT_EQ(k->bytes, c.bytes) << c.code;
  }
  EXPECT_FALSE(platform::key_from_curses_code(KEY_MOUSE));
}

TEST(KeyMap, CharactersAndEscapeCombinations) {
  struct Case {
    char32_t ch;
    std::vector<uint8_t> bytes;
  } cases[] = {{U'a', {'a'}}, {3, {3}}, {127, {8}}, {U'ä', {0x84}}, {U'Å', {0x8F}}, {U'é', {0x82}}};
  for (const auto& c : cases) EXPECT_EQ(platform::key_from_char(c.ch)->bytes, c.bytes);
  EXPECT_FALSE(platform::key_from_char(U'€'));  // not in the code page: dropped
  EXPECT_EQ(platform::key_after_escape(U'1')->bytes, (std::vector<uint8_t>{0, 59}));
  EXPECT_EQ(platform::key_after_escape(U'0')->bytes, (std::vector<uint8_t>{0, 68}));
  EXPECT_EQ(platform::key_after_escape(U'\r')->bytes, (std::vector<uint8_t>{0, 28}));
  EXPECT_FALSE(platform::key_after_escape(U'x'));
}

TEST(Cp437, LiteralsAndConversions) {
  EXPECT_STREQ("Väittämä §"_c, "V\x84itt\x84m\x84 \x15");
  EXPECT_EQ(platform::cp437_to_utf8("\x8e\x99\x8f\xc4"), "ÄÖÅ─");
  int dropped = 0;
  EXPECT_EQ(platform::utf8_to_cp437("a€ö", &dropped), "a\x94");
  EXPECT_EQ(dropped, 1);
}

}  // namespace
