// SPDX-License-Identifier: MIT
// Files on Linux in the program's DOS terms: the two search places, names
// matched exactly and then without regard to letter case, the read-only
// attribute as write bits, and removable media standing for drives A and B.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/safe_files.h"

namespace platform {
namespace {

uint8_t fold(uint8_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  switch (c) {
    case 0x84: return 0x8E;  // ä
    case 0x94: return 0x99;  // ö
    case 0x86: return 0x8F;  // å
    case 0x82: return 0x90;  // é
    case 0x81: return 0x9A;  // ü
    default: return c;
  }
}

bool same_name(const std::string& a_utf8, const std::string& b_utf8) {
  std::string a = utf8_to_cp437(a_utf8), b = utf8_to_cp437(b_utf8);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(static_cast<uint8_t>(a[i])) != fold(static_cast<uint8_t>(b[i]))) return false;
  return true;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::vector<std::string> components(const std::string& path) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Resolves the name below dir component by component; the last component
// may be missing when allow_missing_last, keeping the letter case typed.
std::optional<std::string> resolve(const std::string& dir, std::string_view name_cp437,
                                   bool allow_missing_last) {
  std::string name = cp437_to_utf8(name_cp437);
  if (name.empty()) return std::nullopt;
  std::string base = name[0] == '/' ? std::string("/") : (dir.empty() ? std::string(".") : dir);
  std::string whole = name[0] == '/' ? name : join(base, name);
  if (exists(whole)) return whole;
  auto parts = components(name);
  std::string cur = base;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string exact = join(cur, parts[i]);
    if (exists(exact)) {
      cur = exact;
      continue;
    }
    std::string found;
    if (DIR* d = opendir(cur.c_str())) {
      while (struct dirent* e = readdir(d)) {
        if (same_name(e->d_name, parts[i])) {
          found = e->d_name;
          break;
        }
      }
      closedir(d);
    }
    if (found.empty()) {
      if (allow_missing_last && i + 1 == parts.size()) return exact;
      return std::nullopt;
    }
    cur = join(cur, found);
  }
  return cur;
}

std::string g_program_dir_override;
long g_effective_user = -1;  // -1: the real effective user

}  // namespace

void set_program_dir(const std::string& dir) { g_program_dir_override = dir; }

std::string program_dir() {
  if (!g_program_dir_override.empty()) return g_program_dir_override;
#ifdef __EMSCRIPTEN__
  return "/zelvarin";  // where the web build's page puts the data files
#else
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return current_dir();
  buf[n] = 0;
  std::string p(buf);
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? current_dir() : p.substr(0, slash == 0 ? 1 : slash);
#endif
}

std::string installed_data_dir() {
  const std::string beside = program_dir() + "/" ZELVARIN_DATADIR_FROM_BIN;
  char real[PATH_MAX];
  struct stat st;
  if (realpath(beside.c_str(), real) != nullptr && ::stat(real, &st) == 0 && S_ISDIR(st.st_mode))
    return real;
  return ZELVARIN_DATADIR;
}

std::string data_dir(std::string_view probe) {
  const std::string exe = program_dir();
  if (!g_program_dir_override.empty() || find_file(exe, probe)) return exe;
  const std::string installed = installed_data_dir();
  return find_file(installed, probe) ? installed : exe;
}

std::string current_dir() {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf) == nullptr) return ".";
  return buf;
}

bool same_directory(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::optional<std::string> find_file(const std::string& dir, std::string_view name_cp437) {
  auto p = resolve(dir, name_cp437, false);
  if (!p) return std::nullopt;
  struct stat st;
  if (::stat(p->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return p;
}

std::string path_for_writing(const std::string& dir, std::string_view name_cp437) {
  auto p = resolve(dir, name_cp437, true);
  if (p) return *p;
  std::string name = cp437_to_utf8(name_cp437);
  return !name.empty() && name[0] == '/' ? name : join(dir.empty() ? "." : dir, name);
}

bool file_exists(const std::string& dir, std::string_view name_cp437) {
  return find_file(dir, name_cp437).has_value();
}

void set_effective_user(long uid) { g_effective_user = uid; }

void set_readonly(int fd) {
  // Write bits protect nothing from root, and an installed program's files
  // belong to the package manager: only a plain user's own file is marked.
  const long user = g_effective_user >= 0 ? g_effective_user : static_cast<long>(geteuid());
  if (user == 0) return;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<long>(st.st_uid) != user) return;
  if (fchmod(fd, st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) != 0) {
    // The attribute is a courtesy; a file system that refuses it is fine.
  }
}

void clear_readonly(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return;
  if (chmod(path.c_str(), st.st_mode | S_IWUSR) != 0) {
    // Opening for writing reports the failure that matters.
  }
}

bool is_removable(const std::string& path) {
  return path.rfind("/media/", 0) == 0 || path.rfind("/run/media/", 0) == 0;
}

std::string temp_name() {
  for (unsigned n = static_cast<unsigned>(getpid()) % 100000;; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "ZT%06u.TMP", n % 1000000);
    if (!exists(name)) return name;
  }
}

bool file_is_utf8(const std::string& path, std::string_view stops) {
  int fd = open_for_reading(path);
  if (fd < 0) return false;
  // Read in pieces: a sequence cut at a piece's end is carried to the next.
  char buf[8192];
  size_t carried = 0;
  bool ok = true, end = false;
  while (ok && !end) {
    ssize_t n = ::read(fd, buf + carried, sizeof buf - carried);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    size_t len = carried + static_cast<size_t>(n);
    size_t stop = std::string_view(buf + carried, static_cast<size_t>(n)).find_first_of(stops);
    if (stop != std::string_view::npos) {
      len = carried + stop;
      end = true;
    }
    bool malformed = false;
    size_t whole = utf8_prefix(std::string_view(buf, len), &malformed);
    if (malformed) ok = false;
    carried = len - whole;
    std::memmove(buf, buf + whole, carried);
  }
  ::close(fd);
  return ok && carried == 0;
}

bool write_stream(std::FILE* out, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out);
  return std::fflush(out) == 0 && !std::ferror(out);
}

}  // namespace platform
