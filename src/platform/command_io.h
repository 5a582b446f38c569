// SPDX-License-Identifier: MIT
// What the commands that run without a terminal need of the system: their
// two output streams and whether a name is taken.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The whole text on standard output or standard error; false when it did
// not all arrive (a full device, a closed pipe).
bool write_stdout(std::string_view text);
bool write_stderr(std::string_view text);
// True when something, even a dangling symlink, has this name.
bool name_taken(const std::string& path);

}  // namespace platform
