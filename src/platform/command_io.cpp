// SPDX-License-Identifier: MIT
// Output streams and names for the commands without a terminal.
#include "platform/command_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

bool write_fd(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool write_stdout(std::string_view text) { return write_fd(STDOUT_FILENO, text); }
bool write_stderr(std::string_view text) { return write_fd(STDERR_FILENO, text); }

bool name_taken(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace platform
