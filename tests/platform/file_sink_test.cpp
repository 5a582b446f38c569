// SPDX-License-Identifier: MIT
// A document file arrives whole and in order however many small writes make
// it, as a UTF-8 text file (ISO 8859-1 kept while translating), and a file
// that cannot take the bytes is reported, at the latest when it is closed;
// telling a UTF-8 file from one of code page 437.
#include "platform/devices.h"

#include <fstream>
#include <string_view>
#include <sstream>

#include "support/harness.h"

namespace {

std::string read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(FileSinkTest, ManySmallWritesArriveWholeAndInOrder) {
  testing_support::TempDir dir;
  auto sink = platform::open_file_sink(dir.file("doc"));
  ASSERT_NE(sink, nullptr);
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    std::string piece = std::to_string(i % 97) + (i % 5 == 0 ? "\r\n" : " ");
    ASSERT_TRUE(sink->write(piece, false));
    expected += piece;
  }
  ASSERT_TRUE(sink->close());
  EXPECT_EQ(read_all(dir.file("doc")), expected);

  // Dropped without a close, what was written still arrives.
  {
    auto other = platform::open_file_sink(dir.file("doc2"));
    ASSERT_NE(other, nullptr);
    other->write("kesken", false);
  }
  EXPECT_EQ(read_all(dir.file("doc2")), "kesken");
}

TEST(FileSinkTest, ADiskFileIsUtf8AndIsoBytesStayIso) {
  testing_support::TempDir dir;
  auto sink = platform::open_file_sink(dir.file("doc"));
  ASSERT_NE(sink, nullptr);
  // Code page 437: ä, §, the box corner, then the document's own controls.
  sink->write("\x84\x15\xbb\r\n\t\f", false);
  sink->write("\xe4\xa7", true);  // already ISO 8859-1
  ASSERT_TRUE(sink->close());
  EXPECT_EQ(read_all(dir.file("doc")), "ä§╗\r\n\t\f\xe4\xa7");
}

TEST(Utf8Check, WellFormedSequencesOnly) {
  struct Case {
    std::string_view bytes;
    size_t prefix;
    bool malformed;
  };
  const Case cases[] = {
      {"abc", 3, false},
      {"ä€𝄞", 9, false},
      {"a\xc3", 1, false},              // cut off: more may follow
      {"a\xf0\x9d\x84", 1, false},
      {"a\x84" "b", 1, true},           // code page 437 ä
      {"\xc0\x80", 0, true},           // overlong
      {"\xe0\x80\x80", 0, true},       // overlong
      {"\xed\xa0\x80", 0, true},       // a surrogate
      {"\xf4\x90\x80\x80", 0, true},   // past U+10FFFF
      {"\xc3\xa4\xc3(", 2, true},      // no continuation
      {"\xff", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bytes));
    bool malformed = false;
    EXPECT_EQ(platform::utf8_prefix(c.bytes, &malformed), c.prefix);
    EXPECT_EQ(malformed, c.malformed);
  }
}

TEST(Utf8Check, AFileIsJudgedUpToItsEndMarker) {
  testing_support::TempDir dir;
  const std::string_view stops("\x1a\xff", 2);
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
  };
  // The reads go in pieces of 8192 bytes: a sequence may straddle two.
  const Case cases[] = {
      {"ascii", "007\r\nRASOS K-1\r\n", true},
      {"utf8 across a piece", std::string(8191, 'a') + "ä" + std::string(9000, 'b') + "ö", true},
      {"cp437", "\x84\x94" "1\r\n", false},
      {"cut at the end", "ab\xc3", false},
      {"after the marker", "ä\x1a\x84\x94", true},
      {"bad before the marker", "\x84\x1a", false},
      {"cut at the marker", "a\xc3\x1a\xa4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(c.name, c.bytes);
    EXPECT_EQ(platform::file_is_utf8(dir.file(c.name), stops), c.utf8);
  }
  EXPECT_FALSE(platform::file_is_utf8(dir.file("missing"), stops));
}

TEST(FileSinkTest, AFullDeviceIsReportedByTheClose) {
  auto sink = platform::open_file_sink("/dev/full");
  if (sink == nullptr) GTEST_SKIP() << "no /dev/full";
  for (int i = 0; i < 10; ++i) sink->write("tavuja", false);
  EXPECT_FALSE(sink->close());
}

}  // namespace
