// SPDX-License-Identifier: MIT
// Output streams and names for the commands without a terminal.
#include "platform/command_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/safe_files.h"

namespace platform {

bool write_stdout(std::string_view text) { return write_all_bytes(STDOUT_FILENO, text.data(), text.size()); }
bool write_stderr(std::string_view text) { return write_all_bytes(STDERR_FILENO, text.data(), text.size()); }

bool name_taken(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace platform
