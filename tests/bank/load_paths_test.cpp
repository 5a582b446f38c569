// SPDX-License-Identifier: MIT
// The fast paths of a load: physical lines found through the read buffer's
// marks across many refills, the parts' block memory reused after an
// abandoned part, and Esc noticed after a key wait inside a small file.
#include <string>
#include <vector>

#include "bank_fixture.h"

namespace {

using bank_test::BankTest;
using bank_test::utf8;
using Lines = std::vector<std::pair<int, std::string>>;

// The physical lines of raw bytes as the byte reader defines them: CR and
// NUL skipped, '$' as 0x15, LF and form feed end a line, trailing blanks
// and tabs removed.
std::vector<std::string> reference_lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::string line;
  auto finish = [&] {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    out.push_back(line);
    line.clear();
  };
  for (char c : bytes) {
    if (c == '\n' || c == '\f') finish();
    else if (c == '\r' || c == 0) continue;
    else line += c == '$' ? '\x15' : c;
  }
  if (!line.empty()) finish();
  return out;
}

TEST_F(BankTest, PhysicalLinesAcrossManyBufferRefills) {
  // Lines of every length from 0 to 90, with the bytes the reader takes
  // one at a time placed so that they meet the ends of the 2048-byte
  // buffer at different offsets. No line begins with a digit or a blank,
  // so the head parse leaves every line as it was read.
  const char specials[] = {'$', '\r', '\0', '\t', '\f'};
  std::string bytes;
  for (int i = 0; i < 400; ++i) {
    std::string line = "x";
    for (int k = 1; k < i % 91; ++k) line += static_cast<char>('a' + (i + k) % 26);
    if (i % 3 == 0 && line.size() > 4) line[(i * 7) % (line.size() - 1) + 1] = specials[i % 5];
    if (i % 11 == 0) line += "  \t";
    bytes += line + (i % 17 == 0 ? "\r\n" : "\n");
  }
  ASSERT_GT(bytes.size(), 6u * 2048);
  raw_file("LINES", bank_test::with_trailer(bytes));
  ASSERT_EQ(avaadata("LINES", 1), 0);
  otsaketila = 0;
  std::vector<std::string> got;
  while (lueodorivi() >= 0) got.emplace_back(odorivi.txt, static_cast<size_t>(odorivi.len));
  // lueodorivi ends at the empty line that the end of the data makes.
  std::vector<std::string> want = reference_lines(bytes);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
}

// Lines of at most w characters made greedily from whole words; a word
// longer than a line is cut at the width.
std::vector<std::string> greedy_lines(const std::vector<std::string>& words, size_t w) {
  std::vector<std::string> out;
  std::string line;
  for (std::string word : words) {
    if (!line.empty() && line.size() + 1 + word.size() <= w) {
      line += " " + word;
      continue;
    }
    if (!line.empty()) out.push_back(line);
    while (word.size() > w) {
      out.push_back(word.substr(0, w));
      word = word.substr(w);
    }
    line = word;
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

TEST_F(BankTest, ALongLineBreaksAtTheLastBlankThatFits) {
  // Words of 1 to 29 letters, so that the last blank that fits lies near
  // and far from the width, at the very start of the room and not at all.
  for (int16_t leveys : {67, 62}) {
    for (int seed = 0; seed < 12; ++seed) {
      std::vector<std::string> words;
      size_t length = 8;
      for (int i = 0; length < 330; ++i) {
        int n = 1 + (seed * 7 + i * i * 3 + i) % (seed < 6 ? 29 : 12);
        words.emplace_back(static_cast<size_t>(n), static_cast<char>('a' + (i + seed) % 26));
        length += static_cast<size_t>(n) + 1;
      }
      std::string text;
      for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
      tyhjennaodorivi();
      rivi.maxlen = leveys;
      Lines got = logical_lines(1, "01001A+ " + text + "\n");
      std::vector<std::string> want = greedy_lines(words, static_cast<size_t>(leveys));
      ASSERT_EQ(got.size(), want.size()) << "seed " << seed << " width " << leveys;
      for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i].second, want[i]) << "seed " << seed << " line " << i;
    }
  }
}

class BlockMemoryTest : public BankTest {
 protected:
  void SetUp() override {
    BankTest::SetUp();
    for (int p = 0; p < kOsia; ++p) saatavilla[0][p][0] = 1;
  }
  // A part of n statements with explanations, enough for several blocks.
  static std::string part(const std::string& id, int n, const std::string& first = "") {
    std::string s = id + "\"v1\n" + first;
    for (int i = 1; i <= n; ++i) {
      char ref[16];
      std::snprintf(ref, sizeof ref, "01%03d", i);
      std::string v, e;
      for (int k = 0; k < 12; ++k) {
        v += " vvvvvvvvv";
        e += " sssssssssssss";
      }
      s += std::string(ref) + " + " + id + " väite " + std::to_string(i) + v + "\n";
      s += std::string(ref) + " ! selitys " + std::to_string(i) + e + "\n";
    }
    return s;
  }
  static void expect_entry(int i, int16_t osa, const std::string& text_start) {
    ASSERT_LT(i, nkyseptr);
    EXPECT_EQ(kyseptr[i]->osa, osa) << i;
    EXPECT_EQ(utf8(kyseptr[i]->teksti).rfind(text_start, 0), 0u) << i << ": " << utf8(kyseptr[i]->teksti);
  }
};

TEST_F(BlockMemoryTest, AnAbandonedPartIsFreedAndTheNextLoadIsWhole) {
  data_file("RASOS", part("RASOS", 150));
  // RAMAA begins with a group title, which adds a node to the last entry
  // read from RASOS; its numbers go down once, a report that waits for a
  // key, and Esc typed after that key abandons RAMAA.
  std::string ramaa = part("RAMAA", 150, "01001 * OTSIKKO\n");
  ramaa.insert(ramaa.find("01120 +"), "01100 + takaisin\n");
  data_file("RAMAA", ramaa);
  data_file("RALII", part("RALII", 150));

  keys("{Space} {ahead} {Esc}");
  EXPECT_EQ(lataamoduli(0, 0, 0), 5);
  EXPECT_EQ(backend().keys_left(), 0u);
  ASSERT_EQ(nkyseptr, 300);
  expect_entry(0, 0, "RASOS väite 1 ");
  expect_entry(149, 0, "RASOS väite 150 ");
  expect_entry(150, 2, "RALII väite 1 ");
  expect_entry(299, 2, "RALII väite 150 ");
  // The title's node stays with the RASOS entry that it was added to.
  Vaite* n = viimeinen(kyseptr[149]);
  ASSERT_NE(n, kyseptr[149]);
  EXPECT_EQ(n->vastaus, '*');

  // The same bank again, every part read: the blocks that the first load
  // left behind are used again.
  keys("{Space}");
  EXPECT_EQ(lataamoduli(0, 0, 0), 7);
  ASSERT_EQ(nkyseptr, 451);
  expect_entry(0, 0, "RASOS väite 1 ");
  expect_entry(150, 1, "RAMAA väite 1 ");
  expect_entry(300, 1, "RAMAA väite 150 ");
  expect_entry(301, 2, "RALII väite 1 ");
  for (int i = 0; i < nkyseptr; ++i) {
    Kyse* k = kyseptr[i];
    if (utf8(k->teksti) == "takaisin") continue;  // the inserted one has none
    ASSERT_NE(k->seloste, nullptr) << i;
    EXPECT_EQ(utf8(k->seloste).rfind("selitys " + std::to_string(k->numero) + " ", 0), 0u) << i;
  }
}

TEST_F(BankTest, EscAfterAKeyWaitInASmallFileAbandonsAtTheNextLine) {
  data_file("RASOS", "ID\"1\n01001 + a\n01003 + b\n01002 + c\n01004 + d\n01005 + e\n");
  ASSERT_EQ(avaadata("RASOS", 1), 0);
  luetiedostorivi(versiorivi[0], 30);
  // The order report at 01002 waits for Space; the Esc behind it is then
  // waiting, and the reading stops before the line after the report.
  keys("{Space} {ahead} {Esc}");
  EXPECT_EQ(luekyset(0, 0, 0, &virhe_, 0, 80), 0);
  EXPECT_EQ(virhe_, 1);
  EXPECT_EQ(backend().keys_left(), 0u);
  EXPECT_EQ(nkyseptr, 3);
  EXPECT_NE(screen().find("Väittämien luku keskeytetty!"), std::string::npos);
}

}  // namespace
