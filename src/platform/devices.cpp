// SPDX-License-Identifier: MIT
// Document destinations. The spooler is started with fork/exec and never
// through a shell with our data on its command line: only the user's own
// ZELVARIN_PRN setting is handed to /bin/sh, the document goes to stdin.
#include "platform/devices.h"

#include "platform/safe_files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace platform {
namespace {

// A slow printer may take long over a page; only this long without a byte
// taken is a device that is not ready. The print command gets as long to
// take a byte, and as long to end once it has the whole document.
constexpr int kPortWaitMs = 30000;
int g_port_wait_ms = kPortWaitMs;
std::map<std::string, std::string, std::less<>> g_port_paths;

// A port is opened without blocking, so a busy device answers EAGAIN: wait
// for it to take more, and give up only when it takes nothing for wait_ms.
bool write_all(int fd, std::string_view bytes, int wait_ms) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      int r = ::poll(&p, 1, wait_ms);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0 || !(p.revents & POLLOUT)) return false;
      continue;
    }
    return false;
  }
  return true;
}

class FdSink : public Sink {
 public:
  // text: a file on disk, written as a text file of this system (UTF-8, or
  // ISO 8859-1 while the printer translation is active); a port gets the
  // bytes as they are.
  // wait_ms: how long a device opened without blocking may take nothing.
  // path, temp: a document file is written to the temporary and renamed
  // over path only when it is whole, so a failure leaves the old file.
  FdSink(int fd, bool text, int wait_ms, std::string path = "", std::string temp = "")
      : fd_(fd), text_(text), wait_ms_(wait_ms), path_(std::move(path)), temp_(std::move(temp)) {}
  ~FdSink() override { close(); }
  // The document gathers its pieces itself (Tuloste) and hands them over in
  // large writes: each goes to the system at once.
  bool write(std::string_view bytes, bool latin1) override {
    // Once a byte is lost the document is lost: a stalled device is not
    // waited for again at every piece.
    if (!ok_) return false;
    if (!text_ || latin1) return put(bytes);
    // Runs of plain ASCII go as they are, every other byte as its glyph.
    auto plain = [](unsigned char b) { return (b >= 0x20 && b < 0x7F) || b == '\r' || b == '\n' || b == '\t' || b == '\f'; };
    buf_.clear();
    for (size_t i = 0; i < bytes.size();) {
      size_t j = i;
      while (j < bytes.size() && plain(static_cast<unsigned char>(bytes[j]))) ++j;
      buf_.append(bytes.data() + i, j - i);
      if (j < bytes.size()) append_utf8(buf_, kCp437Glyph[static_cast<unsigned char>(bytes[j++])]);
      i = j;
    }
    return put(buf_);
  }
  bool close() override {
    if (fd_ < 0) return ok_;
    if (!temp_.empty()) {
#ifdef __EMSCRIPTEN__
      // In a browser a file is on the disk once the browser's storage has
      // it: the whole temporary first, so that a full storage leaves the
      // old file as it was, then the rename.
      if (ok_ && !web_files_kept()) ok_ = false;
#endif
      ok_ = commit_temp(fd_, temp_, path_, ok_);
#ifdef __EMSCRIPTEN__
      if (ok_ && !web_files_kept()) ok_ = false;
#endif
    } else if (::close(fd_) != 0) {
      ok_ = false;
    }
    fd_ = -1;
    return ok_;
  }

 private:
  bool put(std::string_view bytes) {
    if (!bytes.empty() && !send(bytes)) ok_ = false;
    return ok_;
  }
  bool send(std::string_view bytes) {
    return temp_.empty() ? write_all(fd_, bytes, wait_ms_) : write_all_bytes(fd_, bytes.data(), bytes.size());
  }
  int fd_;
  bool text_;
  int wait_ms_;
  std::string path_;
  std::string temp_;
  bool ok_ = true;
  std::string buf_;  // a text write in UTF-8, kept for its capacity
};

class SpoolerSink : public Sink {
 public:
  SpoolerSink(int fd, pid_t pid, int wait_ms) : fd_(fd), pid_(pid), wait_ms_(wait_ms) {}
  ~SpoolerSink() override { close(); }
  bool write(std::string_view bytes, bool latin1) override {
    if (fd_ >= 0 && ok_ && !write_all(fd_, document_to_utf8(bytes, latin1), wait_ms_)) ok_ = false;
    return ok_;
  }
  bool close() override {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (pid_ > 0) {
      // A command that took nothing is not waited for again; one that had
      // everything gets the same time to end.
      if (!ok_ || !ended_within(wait_ms_)) {
        ok_ = false;
        ::kill(-pid_, SIGKILL);
      }
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok_ = false;
      pid_ = -1;
    }
    return ok_;
  }

 private:
  bool ended_within(int ms) {
    for (int waited = 0;; waited += 10) {
      // Looked at, not reaped: the close takes its status.
      siginfo_t info;
      info.si_pid = 0;
      int r = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
      if ((r == 0 && info.si_pid == pid_) || (r < 0 && errno != EINTR)) return true;
      if (waited >= ms) return false;
      struct timespec ts{0, 10 * 1000000L};
      nanosleep(&ts, nullptr);
    }
  }
  int fd_;
  pid_t pid_;
  int wait_ms_;
  bool ok_ = true;
};

class ConsoleSink : public Sink {
 public:
  explicit ConsoleSink(Area& area) : area_(area) {}
  bool write(std::string_view bytes, bool) override {
    area_.write(bytes);
    return true;
  }
  bool close() override { return true; }

 private:
  Area& area_;
};

// The program file of a command word: a path as it stands, else on PATH.
bool command_found(const std::string& word) {
  if (word.empty()) return false;
  if (word.find('/') != std::string::npos) return ::access(word.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t end = dirs.find(':', start);
    std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty entry of PATH is the current directory.
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + word;
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

std::string first_word(const std::string& command) {
  size_t b = command.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = command.find_first_of(" \t;|&<>", b);
  return command.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

}  // namespace

std::string document_to_utf8(std::string_view bytes, bool latin1) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b == '\t' || b == '\n' || b == '\r' || b == '\f') out += ch;
    else if (latin1) append_utf8(out, b);
    else append_utf8(out, kCp437Glyph[b]);
  }
  return out;
}

std::string port_path(std::string_view device) {
  if (auto it = g_port_paths.find(device); it != g_port_paths.end()) return it->second;
  if (device == "LPT1") return "/dev/lp0";
  if (device == "LPT2") return "/dev/lp1";
  if (device == "COM1") return "/dev/ttyS0";
  if (device == "COM2") return "/dev/ttyS1";
  if (device == "COM3") return "/dev/ttyS2";
  return "";
}

std::unique_ptr<Sink> open_file_sink(const std::string& path) {
  std::string temp;
  int fd = create_temp_for(path, temp);
  if (fd < 0) return nullptr;
  return std::make_unique<FdSink>(fd, true, 0, path, temp);
}

std::unique_ptr<Sink> open_port_sink(std::string_view device) {
  std::string path = port_path(device);
  if (path.empty()) return nullptr;
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // A device that goes away must fail the write, not kill the program.
  ::signal(SIGPIPE, SIG_IGN);
  return std::make_unique<FdSink>(fd, false, g_port_wait_ms);
}

void set_port_path(std::string_view device_upper, const std::string& path) {
  if (path.empty()) g_port_paths.erase(std::string(device_upper));
  else g_port_paths[std::string(device_upper)] = path;
}

void set_port_wait_ms(int ms) { g_port_wait_ms = ms > 0 ? ms : kPortWaitMs; }

std::unique_ptr<Sink> open_spooler_sink() {
#ifdef __EMSCRIPTEN__
  return open_print_sink();  // the page's print dialog
#else
  const char* setting = std::getenv("ZELVARIN_PRN");
  bool own = setting != nullptr && setting[0] != 0;
  std::string command = own ? setting : "lp";
  if (!command_found(own ? first_word(command) : command)) return nullptr;
  if (own && !command_found("/bin/sh")) return nullptr;

  int pipefd[2];
  if (::pipe2(pipefd, O_CLOEXEC) != 0) return nullptr;
  // A spooler that quits early must fail the write, not kill the program.
  ::signal(SIGPIPE, SIG_IGN);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    return nullptr;
  }
  if (pid == 0) {
    // Its own process group: a command that outstays its time goes whole.
    ::setpgid(0, 0);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(pipefd[0], 0);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::signal(SIGPIPE, SIG_DFL);
    if (own) ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    else ::execlp("lp", "lp", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  ::close(pipefd[0]);
  // Never blocked by a command that does not read: the writes wait for it
  // as for a slow port.
  ::fcntl(pipefd[1], F_SETFL, ::fcntl(pipefd[1], F_GETFL) | O_NONBLOCK);
  return std::make_unique<SpoolerSink>(pipefd[1], pid, g_port_wait_ms);
#endif
}

std::unique_ptr<Sink> open_console_sink(Area& area) { return std::make_unique<ConsoleSink>(area); }

}  // namespace platform
