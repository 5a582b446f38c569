// sinetoi: seals a UTF-8 text as an official data file in code page 437, or
// checks whether a data file is official (--check).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "bank/sealing.h"

namespace {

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
    std::fprintf(stderr, "sinetoi: cannot read %s\n", in_path);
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
      std::fprintf(stderr, "sinetoi: cannot write %s\n", tmp.c_str());
      return 2;
    }
  }
  if (std::rename(tmp.c_str(), out_path) != 0) {
    std::fprintf(stderr, "sinetoi: cannot replace %s\n", out_path);
    return 2;
  }
  return 0;
}

int check(const char* path) {
  std::string data;
  if (!read_all(path, data)) {
    std::fprintf(stderr, "sinetoi: cannot read %s\n", path);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return check(argv[2]);
  if (argc == 3 && argv[1][0] != '-') return seal(argv[1], argv[2]);
  std::fprintf(stderr, "usage: sinetoi IN.txt OUT\n       sinetoi --check FILE\n");
  return 2;
}
