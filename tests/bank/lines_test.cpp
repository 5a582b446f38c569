// SPDX-License-Identifier: MIT
// The line builder: head parsing, hyphenation joins, re-wrapping at the
// width, head recognition mode, and the limits of physical lines.
#include <cstring>

#include "bank_fixture.h"

namespace {

using bank_test::BankTest;
using bank_test::utf8;
using Lines = std::vector<std::pair<int, std::string>>;

std::string cp(const std::string& u) { return platform::utf8_to_cp437(u); }

struct JoinCase {
  const char* a;
  const char* b;
  int expected;
};

TEST(Liitos, JoinsByTheCharacterBeforeTheHyphen) {
  const JoinCase cases[] = {
      {"", "sana", 1},                     // nothing to separate
      {"sana", "toinen", 0},               // a blank between
      {"a-", "b", 1},                      // too short to tell
      {"radio-", "ja", 0},                 // suspended compound
      {"radio-", "jatkuu", 0},             // plain prefix: "ja" matches
      {"radio-", "eller", 0},
      {"sähkö-", "sekä", 0},
      {"sanat --", "toinen", 0},           // double hyphen is a dash
      {"xK-", "moduuli", 1},               // capital letter
      {"T1-", "moduuli", 1},               // digit
      {"kaa-", "aamu", 1},                 // equal vowels
      {"pää-", "ääni", 1},                 // ä is a vowel
      {"xÄ-", "moduuli", 2},               // Ä is not an A-Z capital
      {"ab-", "bc", 2},                    // equal consonants are split words
      {"radioamatööri-", "liikenne", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(liitos(cp(c.a).c_str(), cp(c.b).c_str()), c.expected) << c.a << " / " << c.b;
  }
}

struct HeadCase {
  const char* line;
  char kind;
  const char* rest;
  int ryhma, numero, kirjain;  // expected head values (0 0 0: unchanged)
};

TEST_F(BankTest, OtsakeFollowsTheHeadGrammar) {
  const HeadCase cases[] = {
      {"01002 + teksti", '+', "teksti", 1, 2, ' '},
      {"  \t12045A- alla", '-', "alla", 12, 45, 'A'},
      {"03004\t \t%   kanta", '%', "kanta", 3, 4, ' '},
      {"99250 * OTSIKKO", '*', "OTSIKKO", 99, 250, ' '},
      {"01003 ! selitys", '!', "selitys", 0, 0, ' '},  // '!' keeps the numbers
      {"01002a+ pieni", ' ', "01002a+ pieni", 0, 0, 0},
      {"0100 + neljä", ' ', "0100 + neljä", 0, 0, 0},
      {"01002Asana", ' ', "01002Asana", 0, 0, 'A'},
      {"01002 x", ' ', "01002 x", 0, 0, ' '},
      {"   vain tekstiä", ' ', "vain tekstiä", 0, 0, 0},
  };
  for (const auto& c : cases) {
    odoryhma = odoref = 0;
    odokirjain = 0;
    char buf[351];
    std::strcpy(buf, cp(c.line).c_str());
    EXPECT_EQ(otsake(buf), c.kind) << c.line;
    EXPECT_EQ(utf8(buf), c.rest) << c.line;
    EXPECT_EQ(odoryhma, c.ryhma) << c.line;
    EXPECT_EQ(odoref, c.numero) << c.line;
    EXPECT_EQ(odokirjain, c.kirjain) << c.line;
  }
}

struct WrapCase {
  const char* name;
  int16_t module;
  std::string file;  // UTF-8
  Lines expected;
};

std::string words(int n) {  // "w001 w002 ..." : five characters a word
  std::string s;
  for (int i = 1; i <= n; ++i) {
    char w[16];
    std::snprintf(w, sizeof w, "%sw%03d", i > 1 ? " " : "", i);
    s += w;
  }
  return s;
}

TEST_F(BankTest, LogicalLinesJoinAndWrap) {
  const std::string x80(80, 'x');
  const WrapCase cases[] = {
      {"hyphenation undone", 1, "01001A+ radioamatööri-\nliikenne on", {{'+', "radioamatööriliikenne on"}}},
      {"joining word keeps the hyphen", 1, "01001A+ radio-\nja tv", {{'+', "radio- ja tv"}}},
      {"hyphen at the end of the data stays", 1, "01001A+ loppu-", {{'+', "loppu-"}}},
      {"an empty line adds a blank", 1, "01001A+ yksi\n\nkaksi\n\n\nkolme",
       {{'+', "yksi  kaksi   kolme"}}},
      // 20 words of 4 and blanks: 13 of them make 64 characters, 14 would make 69.
      {"wrapped at the last blank", 1, "01001A+ " + words(20),
       {{'+', words(13)}, {' ', words(20).substr(65)}}},
      {"a head of module K is 8 narrower", 0, "01001 + " + words(20),
       {{'+', words(12)}, {' ', words(20).substr(60)}}},
      {"a head always begins a new line", 1, "01001 % kanta\n01001A+ ala",
       {{'%', "kanta"}, {'+', "ala"}}},
      {"a word wider than the line is broken", 1, "01001A+ " + x80,
       {{'+', x80.substr(0, 67)}, {' ', x80.substr(67)}}},
      {"a head with nothing after it is lost", 1, "01001A+ eka\n01001B+\njatko",
       {{'+', "eka"}, {' ', "jatko"}}},
      {"five digits and a letter then a word is text", 1, "01001A+ eka\n01002Bsana",
       {{'+', "eka 01002Bsana"}}},
      {"section sign and CR", 1, "01001A+ § 5\r\n", {{'+', "§ 5"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tyhjennaodorivi();
    EXPECT_EQ(logical_lines(c.module, platform::utf8_to_cp437(c.file)), c.expected);
  }
}

TEST_F(BankTest, NoLogicalLineExceedsItsWidth) {
  // Words of every length up to 12, with hyphenated line ends.
  std::string text = "01001 % ";
  for (int i = 0; i < 300; ++i) {
    text += std::string(1 + i % 12, static_cast<char>('a' + i % 26));
    text += i % 7 == 6 ? "-\n" : " ";
  }
  for (uint8_t paperi : {0, 1}) {
    for (int16_t leveys : {67, 62}) {
      tyhjennaodorivi();
      paperiasu = paperi;
      rivi.maxlen = leveys;
      Lines lines = logical_lines(2, text);
      ASSERT_GT(lines.size(), 10u);
      for (size_t i = 0; i < lines.size(); ++i) {
        int w = leveys - (paperi && i == 0 ? 8 : 0);
        EXPECT_LE(static_cast<int>(lines[i].second.size()), w) << "line " << i << ": " << lines[i].second;
      }
    }
  }
}

TEST_F(BankTest, HeadRecognitionModeFollowsEmptyLineEnds) {
  // After an empty line ended by form feed only a group's first statement
  // is a head; an empty line ended by LF switches the mode on again.
  Lines lines = logical_lines(0, "01001 + eka\n\f02004 + toka\n02001 + kolmas\n\n02002 - neljäs"_c);
  Lines expected = {{'+', "eka  02004 + toka"}, {'+', "kolmas"}, {'-', "neljäs"}};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(otsaketila, 1);
  logical_lines(0, "01001 + a\n\f");
  EXPECT_EQ(otsaketila, 0) << "the mode carries over to the next file";
}

TEST_F(BankTest, PhysicalLinesKeep350Characters) {
  std::string l350(350, 'y'), l351(351, 'y');
  raw_file("LONG", bank_test::with_trailer(l350 + "\n" + l351 + "\n"));
  ASSERT_EQ(avaadata("LONG", 1), 0);
  EXPECT_EQ(lueodorivi(), 0);
  EXPECT_EQ(odorivi.len, 350);
  keys("{Space}");  // one report, one key
  EXPECT_EQ(lueodorivi(), 1);
  EXPECT_EQ(odorivi.len, 350);
  EXPECT_EQ(backend().keys_left(), 0u);
  EXPECT_NE(screen().find("maxlen=350"), std::string::npos);
  EXPECT_EQ(lueodorivi(), -1);
  EXPECT_EQ(odorivi.laji, 0xFF);
}

TEST_F(BankTest, OverlongLineInALogicalLineBeepsThreeTimes) {
  keys("{Space} {Space}");
  int before = beeps();
  // 351 characters: one dropped byte, one report of it and one of the line.
  Lines lines = logical_lines(1, "01001A+ " + std::string(343, 'z'));
  EXPECT_EQ(beeps() - before, 3);
  EXPECT_NE(screen().find("Ylipitkä tekstirivi!"), std::string::npos);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[5].second, std::string(342 - 5 * 67, 'z'));
  EXPECT_EQ(backend().keys_left(), 0u);
}

TEST_F(BankTest, NulBytesAreDroppedAndOptionallyReported) {
  std::string file = std::string("01001A+ ab\0cd", 13);
  EXPECT_EQ(logical_lines(1, file), (Lines{{'+', "abcd"}}));
  EXPECT_EQ(screen().find("NULL"), std::string::npos);
  nullvaroitus = 1;
  tyhjennaodorivi();
  EXPECT_EQ(logical_lines(1, file), (Lines{{'+', "abcd"}}));
  EXPECT_NE(screen().find("NULL tekstissä: 01001A+ ab"), std::string::npos);
}

}  // namespace
