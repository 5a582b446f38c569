// SPDX-License-Identifier: MIT
// sinetoi: seals a UTF-8 text as an official data file in code page 437, or
// checks whether a data file is official (--check). It names itself
// zelvarin-sinetoi, the name it is installed by, whatever it was started as.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bank/sealing.h"
#include "platform/release.h"

namespace {

// One name in every message and usage line: the one it is installed by.
constexpr const char* kName = "zelvarin-sinetoi";

// Reads the whole file; on failure returns the system's reason.
bool read_all(const char* path, std::string& out, std::string& why) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  // A directory opens but cannot be read.
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (failed) why = std::strerror(err != 0 ? err : EIO);
  return !failed;
}

int cannot(const char* what, const char* path, const std::string& why) {
  std::fprintf(stderr, "%s: cannot %s %s: %s\n", kName, what, path, why.c_str());
  return 2;
}

int seal(const char* in_path, const char* out_path) {
  std::string text, why;
  if (!read_all(in_path, text, why)) return cannot("read", in_path, why);
  std::vector<SealError> errors;
  std::string out = seal_text(text, errors);
  for (const auto& e : errors) std::fprintf(stderr, "%s:%d:%d: %s\n", in_path, e.line, e.column, e.why.c_str());
  if (!errors.empty()) return 1;
  // A complete reading makes a data file read-only: replace it, never rewrite it.
  std::string tmp = std::string(out_path) + ".tmp";
  std::remove(tmp.c_str());
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) return cannot("write", tmp.c_str(), std::strerror(errno));
  errno = 0;
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size() && std::fflush(f) == 0;
  const int err = errno;
  if (std::fclose(f) != 0 || !written) {
    const int reason = err != 0 ? err : errno != 0 ? errno : EIO;
    std::remove(tmp.c_str());
    return cannot("write", tmp.c_str(), std::strerror(reason));
  }
  if (std::rename(tmp.c_str(), out_path) != 0) {
    const int reason = errno;
    std::remove(tmp.c_str());
    return cannot("replace", out_path, std::strerror(reason));
  }
  return 0;
}

int check(const char* path) {
  std::string data, why;
  if (!read_all(path, data, why)) return cannot("read", path, why);
  std::string problem = official_problem(data);
  if (problem.empty()) {
    std::printf("%s: official\n", path);
    return 0;
  }
  std::printf("%s: not official (%s)\n", path, problem.c_str());
  return 1;
}

int write_text(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "%s: cannot write to standard output\n", kName);
  return 2;
}

std::string usage(const char* name) {
  std::string n = name;
  return "Usage: " + n + " TEXT DATAFILE\n"
         "       " + n + " --check DATAFILE\n"
         "       " + n + " --help | -h | --version\n"
         "\n"
         "Seals a UTF-8 TEXT as an official data file of zelvarin (code page 437,\n"
         "closed by the end marker and a check sum), written to DATAFILE; with\n"
         "--check, tells whether DATAFILE is official.\n"
         "\n"
         "Exit status: 0 written or official; 1 refused characters or not\n"
         "official; 2 wrong arguments or a file that cannot be read or written.\n"
         "\n"
         "Manual: man zelvarin-sinetoi; the program: man zelvarin.\n";
}

}  // namespace

int main(int argc, char** argv) {
  const char* name = kName;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    return write_text(usage(name));
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    return write_text(std::string(name) + " (zelvarin) " ZELVARIN_VERSION "\n" +
                      platform::kCopyright + "\n" + platform::kLicence + "\n");
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return check(argv[2]);
  if (argc == 3 && argv[1][0] != '-') return seal(argv[1], argv[2]);
  std::fprintf(stderr, "usage: %s TEXT DATAFILE\n       %s --check DATAFILE\n       %s --help\n",
               name, name, name);
  return 2;
}
