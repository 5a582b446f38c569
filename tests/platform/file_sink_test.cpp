// SPDX-License-Identifier: MIT
// A document file arrives whole and in order however many small writes make
// it, as a UTF-8 text file (ISO 8859-1 kept while translating), and a file
// that cannot take the bytes is reported, at the latest when it is closed;
// telling a UTF-8 file from one of code page 437.
#include "platform/devices.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <sstream>

#include "platform/safe_files.h"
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

// Only a regular file or a new name takes a document: a device, a FIFO or a
// directory under the name is refused at the open.
TEST(FileSinkTest, ANameThatIsNoRegularFileIsRefused) {
  testing_support::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(dir.file("dir").c_str(), 0700), 0);
  for (const std::string& path : {std::string("/dev/full"), dir.file("fifo"), dir.file("dir")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(platform::open_file_sink(path), nullptr);
  }
}

// The files of the directory, temporaries included.
std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A disk that fills part way through the document (a write that is short,
// then ENOSPC) leaves the earlier document whole and nothing else behind.
TEST(FileSinkTest, AFailedOverwriteKeepsTheOldFile) {
  testing_support::TempDir dir;
  dir.write("A0001.011", "earlier paper");
  ::chmod(dir.file("A0001.011").c_str(), 0640);
  for (long room : {0L, 5000L, 16384L + 100}) {
    SCOPED_TRACE(room);
    auto sink = platform::open_file_sink(dir.file("A0001.011"));
    ASSERT_NE(sink, nullptr);
    platform::set_write_fault(room, ENOSPC);
    for (int i = 0; i < 2000; ++i) sink->write("lines of a new paper\r\n", false);
    EXPECT_FALSE(sink->close());
    platform::set_write_fault(0, 0);
    EXPECT_EQ(dir.read("A0001.011"), "earlier paper");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"A0001.011"});
  }
  // Written whole, the new one takes the old one's place and permissions.
  auto sink = platform::open_file_sink(dir.file("A0001.011"));
  ASSERT_NE(sink, nullptr);
  sink->write("new", false);
  EXPECT_EQ(dir.read("A0001.011"), "earlier paper") << "nothing shows before the close";
  ASSERT_TRUE(sink->close());
  EXPECT_EQ(dir.read("A0001.011"), "new");
  struct stat st;
  ASSERT_EQ(::stat(dir.file("A0001.011").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"A0001.011"});
}

// A name that is a symlink is replaced, never written through.
TEST(FileSinkTest, ASymlinkIsReplacedNotFollowed) {
  testing_support::TempDir dir;
  dir.write("target", "someone else's file");
  ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("VIITE.TXT").c_str()), 0);
  auto sink = platform::open_file_sink(dir.file("VIITE.TXT"));
  ASSERT_NE(sink, nullptr);
  sink->write("list", false);
  ASSERT_TRUE(sink->close());
  EXPECT_EQ(dir.read("target"), "someone else's file");
  struct stat st;
  ASSERT_EQ(::lstat(dir.file("VIITE.TXT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(dir.read("VIITE.TXT"), "list");
}

// A termination signal while a document is being written leaves the old
// file whole and takes the temporary away; the signal still ends the run.
TEST(FileSinkTest, ASignalDuringTheWriteLeavesTheOldFile) {
  testing_support::TempDir dir;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    dir.write("PAPER", "old paper");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::install_signal_handlers(nullptr);
      auto sink = platform::open_file_sink(dir.file("PAPER"));
      if (sink == nullptr) ::_exit(1);
      sink->write(std::string(100000, 'x'), false);  // on the disk, under the temporary
      ::raise(sig);
      ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(dir.read("PAPER"), "old paper");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"PAPER"});
  }
}

}  // namespace
