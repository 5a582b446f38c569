// A document file arrives whole and in order however many small writes make
// it, and a file that cannot take the bytes is reported, at the latest when
// it is closed.
#include "platform/devices.h"

#include <fstream>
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

TEST(FileSinkTest, AFullDeviceIsReportedByTheClose) {
  auto sink = platform::open_file_sink("/dev/full");
  if (sink == nullptr) GTEST_SKIP() << "no /dev/full";
  for (int i = 0; i < 10; ++i) sink->write("tavuja", false);
  EXPECT_FALSE(sink->close());
}

}  // namespace
