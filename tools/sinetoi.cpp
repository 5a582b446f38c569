// SPDX-License-Identifier: MIT
// sinetoi: seals a UTF-8 text as an official data file in code page 437, or
// checks whether a data file is official (--check). Installed as
// zelvarin-sinetoi, so it names itself by the name it was started with.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "bank/sealing.h"
#include "platform/release.h"

namespace {

// The name it was started by (sinetoi in the build, zelvarin-sinetoi installed).
const char* g_name = "sinetoi";

bool read_all(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

int seal(const char* in_path, const char* out_path) {
  std::string text;
  if (!read_all(in_path, text)) {
    std::fprintf(stderr, "%s: cannot read %s\n", g_name, in_path);
    return 2;
  }
  std::vector<SealError> errors;
  std::string out = seal_text(text, errors);
  for (const auto& e : errors) std::fprintf(stderr, "%s:%d:%d: %s\n", in_path, e.line, e.column, e.why.c_str());
  if (!errors.empty()) return 1;
  // A complete reading makes a data file read-only: replace it, never rewrite it.
  std::string tmp = std::string(out_path) + ".tmp";
  std::remove(tmp.c_str());
  {
    std::ofstream f(tmp, std::ios::binary);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!f.flush()) {
      std::fprintf(stderr, "%s: cannot write %s\n", g_name, tmp.c_str());
      return 2;
    }
  }
  if (std::rename(tmp.c_str(), out_path) != 0) {
    std::fprintf(stderr, "%s: cannot replace %s\n", g_name, out_path);
    return 2;
  }
  return 0;
}

int check(const char* path) {
  std::string data;
  if (!read_all(path, data)) {
    std::fprintf(stderr, "%s: cannot read %s\n", g_name, path);
    return 2;
  }
  std::string problem = official_problem(data);
  if (problem.empty()) {
    std::printf("%s: official\n", path);
    return 0;
  }
  std::printf("%s: not official (%s)\n", path, problem.c_str());
  return 1;
}

void take_name(const char* argv0) {
  if (argv0 == nullptr || argv0[0] == 0) return;
  const char* slash = std::strrchr(argv0, '/');
  g_name = slash == nullptr ? argv0 : slash[1] != 0 ? slash + 1 : g_name;
}

int write_text(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "%s: cannot write to standard output\n", g_name);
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
  take_name(argc > 0 ? argv[0] : nullptr);
  const char* name = g_name;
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
