// SPDX-License-Identifier: MIT
// A port stands in as a FIFO with a 4 KiB buffer: a device that drains
// slowly gets the whole document, one that stops taking bytes fails it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/devices.h"
#include "support/harness.h"

namespace {

class PortSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fifo_ = dir_.file("com1");
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    // The reader's end first: a port opened without blocking needs it.
    reader_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader_, 0);
    ASSERT_GE(::fcntl(reader_, F_SETPIPE_SZ, 4096), 0);
    platform::set_port_path("COM1", fifo_);
  }
  void TearDown() override {
    platform::set_port_path("COM1", "");
    platform::set_port_wait_ms(0);
    if (reader_ >= 0) ::close(reader_);
  }
  // Everything still in the FIFO.
  std::string drain() {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader_, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    return out;
  }

  testing_support::TempDir dir_;
  std::string fifo_;
  int reader_ = -1;
};

std::string document(size_t size) {
  std::string doc;
  for (size_t i = 0; doc.size() < size; ++i) doc += "rivi " + std::to_string(i) + "\r\n";
  return doc;
}

TEST_F(PortSinkTest, ASlowDeviceGetsEveryByte) {
  const std::string doc = document(40000);
  std::string got;
  std::atomic<bool> closed{false};
  // 256 bytes a millisecond at most: far slower than the program writes.
  std::thread device([&] {
    char buf[256];
    while (!closed) {
      ssize_t n = ::read(reader_, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<size_t>(n));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  auto sink = platform::open_port_sink("COM1");
  ASSERT_NE(sink, nullptr);
  bool written = true;
  for (size_t at = 0; at < doc.size(); at += 1000) written &= sink->write(doc.substr(at, 1000), false);
  const bool whole = sink->close();
  closed = true;
  device.join();
  got += drain();
  EXPECT_TRUE(written);
  EXPECT_TRUE(whole);
  EXPECT_EQ(got.size(), doc.size());
  EXPECT_TRUE(got == doc) << "bytes lost or out of order";
}

TEST_F(PortSinkTest, ADeviceThatStaysNotReadyFailsTheDocument) {
  platform::set_port_wait_ms(50);
  auto sink = platform::open_port_sink("COM1");
  ASSERT_NE(sink, nullptr);
  for (int i = 0; i < 4; ++i) sink->write(document(20000), false);
  EXPECT_FALSE(sink->close());
  EXPECT_EQ(drain().size(), 4096u) << "the device took what its buffer holds";
}

TEST_F(PortSinkTest, APortWithoutADeviceCannotBeOpened) {
  platform::set_port_path("COM1", dir_.file("no-such-device"));
  EXPECT_EQ(platform::open_port_sink("COM1"), nullptr);
}

}  // namespace
