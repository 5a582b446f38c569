// SPDX-License-Identifier: MIT
// Output streams, locale and names for the commands without a terminal.
#include "platform/command_io.h"

#include <langinfo.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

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

bool locale_is_utf8() {
  const char* name = nullptr;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v) {
      name = v;
      break;
    }
  }
  if (name == nullptr) return false;  // the C locale
  const char* saved = std::setlocale(LC_CTYPE, nullptr);
  std::string old = saved ? saved : "C";
  bool utf8;
  if (std::setlocale(LC_CTYPE, name) != nullptr) {
    const char* cs = nl_langinfo(CODESET);
    utf8 = cs != nullptr && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0);
  } else {
    // A locale not generated here: its name still says its character set.
    const char* dot = std::strchr(name, '.');
    std::string cs = dot ? std::string(dot + 1).substr(0, std::string(dot + 1).find('@')) : "";
    utf8 = strcasecmp(cs.c_str(), "UTF-8") == 0 || strcasecmp(cs.c_str(), "utf8") == 0;
  }
  std::setlocale(LC_CTYPE, old.c_str());
  return utf8;
}

bool name_taken(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace platform
