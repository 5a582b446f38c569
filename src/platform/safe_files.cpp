// SPDX-License-Identifier: MIT
// Files that must never block, be torn or be written through a link.
#include "platform/safe_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

long g_fault_left = -1;  // bytes a write may still take; -1: no fault
int g_fault_err = 0;

// The temporaries of documents being written, for the signal handlers.
// A slot is filled before its flag is set and emptied after it is cleared.
constexpr int kTempSlots = 4;
char g_temp_names[kTempSlots][PATH_MAX];
volatile sig_atomic_t g_temp_used[kTempSlots];

constexpr int kHooks = 4;
void (*g_hooks[kHooks])();
volatile sig_atomic_t g_nhooks = 0;
void (*g_restore)() = nullptr;
struct sigaction g_old_actions[NSIG];
volatile sig_atomic_t g_handling = 0;

unsigned g_temp_counter = 0;

void remember_temp(const std::string& name) {
  for (int i = 0; i < kTempSlots; ++i)
    if (!g_temp_used[i] && name.size() < PATH_MAX) {
      std::memcpy(g_temp_names[i], name.c_str(), name.size() + 1);
      g_temp_used[i] = 1;
      return;
    }
}

void forget_temp(const std::string& name) {
  for (int i = 0; i < kTempSlots; ++i)
    if (g_temp_used[i] && name == g_temp_names[i]) g_temp_used[i] = 0;
}

void on_signal(int sig) {
  // A second signal while the first is handled only waits for its course.
  if (!g_handling) {
    g_handling = 1;
    for (int i = 0; i < kTempSlots; ++i)
      if (g_temp_used[i]) ::unlink(g_temp_names[i]);
    if (sig == SIGTERM || sig == SIGHUP || sig == SIGINT)
      for (int i = 0; i < g_nhooks; ++i) g_hooks[i]();
    if (g_restore != nullptr) g_restore();
  }
  // Hand the signal to whoever had it before (default action, or a sanitizer).
  sigaction(sig, &g_old_actions[sig], nullptr);
  raise(sig);
}

// The open of a private file: no link followed, never blocking, and only a
// regular file of this user.
int open_private(const char* path, int flags, int& err) {
  int fd = ::open(path, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode)) err = EINVAL;
  else if (st.st_uid != ::geteuid()) err = EPERM;
  if (err != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A write lock on the whole file; another run holds it only for an append,
// so a lock still held after two seconds is given up.
bool lock_file(int fd) {
  struct flock l;
  std::memset(&l, 0, sizeof l);
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  for (int i = 0; i < 200; ++i) {
    if (::fcntl(fd, F_SETLK, &l) == 0) return true;
    if (errno != EACCES && errno != EAGAIN && errno != EINTR) return false;
    struct timespec ts{0, 10 * 1000000L};
    ::nanosleep(&ts, nullptr);
  }
  errno = EAGAIN;
  return false;
}

}  // namespace

int open_for_reading(const std::string& path, int64_t max_bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (max_bytes > 0 && st.st_size > max_bytes)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

long read_bytes(int fd, void* buf, size_t n) {
  for (;;) {
    ssize_t r = ::read(fd, buf, n);
    if (r < 0 && errno == EINTR) continue;
    return static_cast<long>(r);
  }
}

void close_file(int fd) {
  if (fd >= 0) ::close(fd);
}

bool is_regular_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool write_all_bytes(int fd, const char* p, size_t n) {
  while (n > 0) {
    size_t take = n;
    if (g_fault_left >= 0) {
      if (g_fault_left == 0) {
        errno = g_fault_err;
        return false;
      }
      if (take > static_cast<size_t>(g_fault_left)) take = static_cast<size_t>(g_fault_left);
    }
    ssize_t w = ::write(fd, p, take);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    if (w == 0) {
      errno = ENOSPC;
      return false;
    }
    if (g_fault_left >= 0) g_fault_left -= w;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

void set_write_fault(long bytes, int err) {
  g_fault_err = err;
  g_fault_left = err == 0 ? -1 : bytes;
}

int create_temp_for(const std::string& path, std::string& temp) {
  struct stat st;
  const bool old = ::lstat(path.c_str(), &st) == 0;
  // A link is replaced by the rename, never written through; anything else
  // that is no regular file is no place for a document.
  if (old && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int tries = 0; tries < 100; ++tries) {
    char tail[48];
    std::snprintf(tail, sizeof tail, ".%ld.%u.tmp", static_cast<long>(::getpid()), g_temp_counter++);
    temp = (dir == "/" ? "/" : dir + "/") + "." + base + tail;
    // Held back until the name is remembered: a signal in between would
    // leave the temporary behind.
    TerminationGuard guard;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      remember_temp(temp);
      // The new file keeps the old one's permissions.
      if (old && S_ISREG(st.st_mode) && ::fchmod(fd, st.st_mode & 07777) != 0) {
        // A file system without permissions keeps its own.
      }
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool commit_temp(int fd, const std::string& temp, const std::string& path, bool whole) {
  bool ok = whole;
  // A file the user relies on must be on the disk before it is reported.
  if (ok && ::fsync(fd) != 0 && errno != EINVAL) ok = false;
  if (::close(fd) != 0) ok = false;
  TerminationGuard guard;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) ::unlink(temp.c_str());
  forget_temp(temp);
  return ok;
}

void discard_temp(const std::string& temp) {
  TerminationGuard guard;
  ::unlink(temp.c_str());
  forget_temp(temp);
}

int private_directory(const std::string& file_path) {
  const size_t last = file_path.rfind('/');
  if (last == std::string::npos || last == 0) return EINVAL;
  for (size_t i = 1; i <= last; ++i) {
    if (i != last && file_path[i] != '/') continue;
    std::string part = file_path.substr(0, i);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  struct stat st;
  const std::string dir = file_path.substr(0, last);
  if (::lstat(dir.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return EPERM;
  return 0;
}

int append_private(const char* path, const char* header, const char* text, size_t n) {
  int err = 0;
  int fd = open_private(path, O_WRONLY | O_APPEND | O_CREAT, err);
  if (fd < 0) return err;
  if (!lock_file(fd)) {
    err = errno;
    ::close(fd);
    return err;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    err = errno;
    ::close(fd);
    return err;
  }
  bool ok = st.st_size != 0 || write_all_bytes(fd, header, std::strlen(header));
  ok = ok && write_all_bytes(fd, text, n);
  if (!ok) {
    err = errno != 0 ? errno : EIO;
    // No torn line: the file goes back to what it was.
    if (::ftruncate(fd, st.st_size) != 0) {
      // Nothing more can be done; the error is reported all the same.
    }
  }
  if (::close(fd) != 0 && ok) err = errno;
  return err;
}

bool read_private_file(const std::string& path, std::string& out) {
  int err = 0;
  int fd = open_private(path.c_str(), O_RDONLY, err);
  if (fd < 0) return false;
  out.clear();
  char buf[65536];
  long r;
  while ((r = read_bytes(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(r));
  ::close(fd);
  return r == 0;
}

TerminationGuard::TerminationGuard() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGTERM);
  sigaddset(&s, SIGHUP);
  sigaddset(&s, SIGINT);
  sigprocmask(SIG_BLOCK, &s, &old_);
}

TerminationGuard::~TerminationGuard() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

void on_termination(void (*hook)()) {
  TerminationGuard guard;
  for (int i = 0; i < g_nhooks; ++i)
    if (g_hooks[i] == hook) return;
  if (g_nhooks < kHooks) {
    g_hooks[g_nhooks] = hook;
    g_nhooks = g_nhooks + 1;
  }
}

void install_signal_handlers(void (*restore)()) {
  g_restore = restore;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  // The other ends wait while one is handled.
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&sa.sa_mask, sig);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    sigaction(sig, &sa, &g_old_actions[sig]);
}

}  // namespace platform
