// SPDX-License-Identifier: MIT
// Questions, yes/no, line input, the wait for Enter and the reading modes.
#include "console/prompts.h"

#include <cstring>
#include <functional>

#include "console/help_bar.h"
#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

class PromptsTest : public ProgramTest {};

TEST_F(PromptsTest, ValitseEchoesAndReturnsTheIndex) {
  struct Case {
    const char* script;
    const char* keys;
    int index;
    const char* echo;
    int beeps;
  } cases[] = {
      {"{Enter} 1", "12\x1b", 0, "P: 1", 1},     // Enter without a default only beeps
      {"x {Esc}", "12\x1b", 2, "P: ESC", 1},
      {"^K", "JKMOSTVX\x0b", 8, "P: ^K", 0},
      {"j", "JKMOSTVX\x0b", 0, "P: J", 0},       // letters in either case
      {"{F1} {Down} 2", "12\x1b", 1, "P: 2", 2},  // function keys beep
      {"{0x82}", "\x90\x1b", 0, "P: É", 0},
  };
  for (const auto& c : cases) {
    auto& b = platform::install_headless(c.script);
    ruutu = platform::Area();
    EXPECT_EQ(valitse("P: ", c.keys), c.index) << c.script;
    EXPECT_EQ(row(1), c.echo) << c.script;
    EXPECT_EQ(b.beeps, c.beeps) << c.script;
  }
}

TEST_F(PromptsTest, YesNoInSwedishWithDefault) {
  kieli = 1;
  struct Case {
    const char* script;
    int result;
  } cases[] = {{"j", 0}, {"J", 0}, {"n", 1}, {"{Esc}", 2}, {"K {Up} N", 1}};
  for (const auto& c : cases) {
    platform::install_headless(c.script);
    EXPECT_EQ(kyllaei("? "), c.result) << c.script;
  }
  platform::install_headless("{Enter}");
  ruutu = platform::Area();
  EXPECT_EQ(kyllaeioletus("Q ", 'N'), 1);
  EXPECT_EQ(row(1), "Q N");
}

TEST_F(PromptsTest, DefaultShowsInGreenUntilAKeyIsAccepted) {
  keys("x");
  EXPECT_FALSE(until_script_ends([] { kysy("Q ", "AB", 'A'); }));
  EXPECT_EQ(row(1), "Q A");
  EXPECT_EQ(attr(3, 1), 0x02);
  EXPECT_EQ(ruutu.wherex(), 3);
}

TEST_F(PromptsTest, LineInputCapacityBackspaceEscAndHelpMode) {
  char buf[68];
  buf[0] = 65;
  std::string script;
  for (int i = 0; i < 66; ++i) script += "a";
  keys(script + " {Enter}");
  EXPECT_EQ(std::strlen(luerivi(buf)), 65u);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(buf[0], 64);

  platform::install_headless("{BS} a b < > c {BS} d {Enter}");
  ruutu = platform::Area();
  buf[0] = 10;
  EXPECT_STREQ(luerivi(buf), "abd");
  EXPECT_EQ(row(1), "abd");

  platform::install_headless("a b {Esc}");
  ruutu = platform::Area();
  buf[0] = 10;
  EXPECT_TRUE(on_esc(luerivi(buf)));
  EXPECT_EQ(row(1), "abESC");
  EXPECT_EQ(attr(3, 1), 0x0D);
}

TEST_F(PromptsTest, WaitForEnterDropsTypedAheadKeysAndShowsBar) {
  keys("{ahead} {Enter} x {F1} {Enter}");
  odotaenter();
  EXPECT_EQ(row(25).substr(row(25).find_first_not_of(' ')), "Enter  Jatka");
  EXPECT_EQ(backend().keys_left(), 0u);
  EXPECT_EQ(beeps(), 0);
}

// A key the program has no use for beeps once in every prompt and leaves its
// outcome, the screen and the cursor as they would be without it.
TEST_F(PromptsTest, AKeyOfNoUseBeepsAndChangesNothing) {
  struct Case {
    const char* what;
    const char* without;
    const char* with;
    std::function<std::string()> prompt;
  } cases[] = {
      {"kysy", "2", "{Unknown} 2", [] { return std::to_string(kysy("P: ", "12\x1b", '1')); }},
      {"luerivi", "a b {Enter}", "a {Unknown} b {Enter}", [] {
         char buf[13];
         buf[0] = 10;
         return std::string(luerivi(buf));
       }},
      {"odotaenter", "{Enter}", "{Unknown} {Enter}", [] {
         odotaenter();
         return std::string();
       }},
      {"odotakuittaus", "x", "{Unknown} x", [] {
         odotakuittaus();
         return std::string();
       }},
      {"ohjeluku", "{Down} >", "{Down} {Unknown} >", [] {
         nappainohje(Ohje::kSeuraavaSivulle);
         ohjeluku();
         return std::string();
       }},
      {"riviluku", "{Down} {Up} {Up}", "{Down} {Unknown} {Up} {Up}", [] {
         ruutu.gotoxy(9, 4);
         riviluku(4, 3, 4);
         return std::string();
       }},
      // A paste is one such key where no text is typed: its line end
      // accepts nothing, its letters answer nothing.
      {"kysy, a paste", "2", "{paste:1~2~} 2", [] { return std::to_string(kysy("P: ", "12\x1b", '1')); }},
      {"odotaenter, a paste", "{Enter}", "{paste:~} {Enter}", [] {
         odotaenter();
         return std::string();
       }},
      {"odotakuittaus, a paste", "x", "{paste:x} x", [] {
         odotakuittaus();
         return std::string();
       }},
      {"ohjeluku, a paste", "{Down} >", "{Down} {paste:>} >", [] {
         nappainohje(Ohje::kSeuraavaSivulle);
         ohjeluku();
         return std::string();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct Outcome {
      std::string result, screen;
      int x, y, beeps;
      size_t keys_left;
    } got[2];
    for (int with = 0; with < 2; ++with) {
      reset_program_wide_state();
      reset_help_bar_state();
      kieli = 0;
      auto& b = platform::install_headless(with ? c.with : c.without);
      got[with].result = c.prompt();
      got[with].screen = screen();
      platform::cursor_position(got[with].x, got[with].y);
      got[with].beeps = b.beeps;
      got[with].keys_left = b.keys_left();
    }
    EXPECT_EQ(got[1].result, got[0].result);
    EXPECT_EQ(got[1].screen, got[0].screen);
    EXPECT_EQ(got[1].x, got[0].x);
    EXPECT_EQ(got[1].y, got[0].y);
    EXPECT_EQ(got[1].beeps, got[0].beeps + 1);
    EXPECT_EQ(got[1].keys_left, 0u);
  }
}

// A paste into line input types its first line; the pasted line end never
// accepts the line (the script's last Enter does), and what follows the
// first line or does not fit beeps once.
TEST_F(PromptsTest, LineInputTakesTheFirstLineOfAPaste) {
  const struct {
    const char* keys;
    const char* text;
    int beeps;
  } cases[] = {
      {"{paste:viite.txt~KKKK} {Enter}", "viite.txt", 1},
      {"a {paste:bc} d {Enter}", "abcd", 0},
      {"{paste:ab~} {Enter}", "ab", 0},
      {"{paste:abcdefghijkl} {Enter}", "abcdefghij", 1},
      {"{paste:~x} y {Enter}", "y", 1},
      {"{paste:} {Enter}", "", 1},
      {"{paste:a<b>} {Enter}", "a<b>", 0},  // no help mode from pasted text
      {"{paste:äö} {BS} {Enter}", "\x84", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    auto& b = platform::install_headless(c.keys);
    char buf[13];
    buf[0] = 10;
    EXPECT_STREQ(luerivi(buf), c.text);
    EXPECT_EQ(b.beeps, c.beeps);
    EXPECT_EQ(b.keys_left(), 0u);
  }
}

// Before any bar was shown, < still puts the cursor on the bar row.
TEST_F(PromptsTest, HelpReadingModeBeforeAnyBar) {
  keys("<");
  EXPECT_FALSE(until_script_ends([] { valitse("P: ", "12"); }));
  int x = 0, y = 0;
  platform::cursor_position(x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 25);
}

TEST_F(PromptsTest, HelpReadingModeMovesOverTheBarRows) {
  nappainohje(Ohje::kSeuraava);  // one row
  keys("{Down} >");
  ohjeluku();
  EXPECT_EQ(beeps(), 1);
}

TEST_F(PromptsTest, HelpReadingModeBeepsPastTheEnds) {
  nappainohje(Ohje::kSeuraavaSivulle);
  auto& b = platform::install_headless("{Down} {Down} {Up} {Up} x");
  ohjeluku();
  EXPECT_EQ(b.beeps, 3);  // second Down, second Up, and x (not '>')
  EXPECT_EQ(platform::current_area(), &ruutu);
}

TEST_F(PromptsTest, LineReadingModeEndsOutsideTheRange) {
  ruutu.gotoxy(9, 4);
  keys("{Down} a {Down} {Down}");
  riviluku(4, 3, 3);
  EXPECT_EQ(beeps(), 1);
  EXPECT_EQ(ruutu.wherex(), 9);
  EXPECT_EQ(ruutu.wherey(), 4);
  auto& b = platform::install_headless("");
  riviluku(4, 3, 1);  // nothing to move over: ends at once with the beep
  EXPECT_EQ(b.beeps, 1);
}

}  // namespace
