// SPDX-License-Identifier: MIT
// The cell screen, its text areas and the key script of the headless back end.
#include "platform/platform.h"

#include "support/headless.h"
#include "support/harness.h"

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
  using platform::Key;
  auto keys = platform::parse_key_script("Ab {Enter} ^K {F10} {STab} {0x81} ä {paste:a~ä} {ahead} {Esc}");
  const std::vector<Key> want = {Key::of_byte('A'), Key::of_byte('b'), Key::of_byte(13),   Key::of_byte(11),
                                 Key::of_scan(68),  Key::of_scan(15),  Key::of_byte(0x81), Key::of_byte(0x84),
                                 Key::pasted("a\r\x84"), Key::of_byte(27)};
  ASSERT_EQ(keys.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(keys[i].key, want[i]) << i;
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

// The byte form of the keys: a scan key is 0 and its code, a paste 0 and
// the unknown key's code; a key half read comes out whole from wait_key.
TEST_F(ScreenTest, KeysOneByteAtATime) {
  keys("{F10} {paste:ab} x {PgDn} {ahead} y");
  const int want[] = {0, scan::kF10, 0, scan::kUnknown, 'x'};
  for (int w : want) EXPECT_EQ(platform::read_key(), w);
  EXPECT_EQ(platform::read_key(), 0);
  EXPECT_TRUE(platform::key_waiting()) << "the scan code of the key half read";
  EXPECT_EQ(platform::wait_key(), platform::Key::of_scan(scan::kPgDn));
  EXPECT_TRUE(platform::key_waiting());
  platform::drop_waiting_keys();
  EXPECT_FALSE(platform::key_waiting());
}

TEST(Cp437, LiteralsAndConversions) {
  EXPECT_STREQ("Väittämä §"_c, "V\x84itt\x84m\x84 \x15");
  EXPECT_EQ(platform::cp437_to_utf8("\x8e\x99\x8f\xc4"), "ÄÖÅ─");
  int dropped = 0;
  EXPECT_EQ(platform::utf8_to_cp437("a€ö", &dropped), "a\x94");
  EXPECT_EQ(dropped, 1);
}

}  // namespace
