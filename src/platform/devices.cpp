// SPDX-License-Identifier: MIT
// Document destinations. The spooler is started with fork/exec and never
// through a shell with our data on its command line: only the user's own
// ZELVARIN_PRN setting is handed to /bin/sh, the document goes to stdin.
#include "platform/devices.h"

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
// taken is a device that is not ready.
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
  // path: a regular file, removed when it could not be written whole, so
  // that no partial document is left looking complete.
  // wait_ms: how long a device opened without blocking may take nothing.
  FdSink(int fd, bool sync, bool text, std::string path = "", int wait_ms = 0)
      : fd_(fd), sync_(sync), text_(text), path_(std::move(path)), wait_ms_(wait_ms) {}
  ~FdSink() override { close(); }
  // A document comes in many small pieces; the system gets few large writes.
  bool write(std::string_view bytes, bool latin1) override {
    // Once a byte is lost the document is lost: a stalled device is not
    // waited for again at every piece.
    if (!ok_) return false;
    if (!text_ || latin1) return put(bytes);
    // Runs of plain ASCII go as they are, every other byte as its glyph.
    auto plain = [](unsigned char b) { return (b >= 0x20 && b < 0x7F) || b == '\r' || b == '\n' || b == '\t' || b == '\f'; };
    for (size_t i = 0; i < bytes.size();) {
      size_t j = i;
      while (j < bytes.size() && plain(static_cast<unsigned char>(bytes[j]))) ++j;
      buf_.append(bytes.data() + i, j - i);
      if (j < bytes.size()) append_utf8(buf_, kCp437Glyph[static_cast<unsigned char>(bytes[j++])]);
      i = j;
    }
    if (buf_.size() >= kBuffer) flush();
    return ok_;
  }
  bool close() override {
    if (fd_ < 0) return ok_;
    flush();
    // A file the user relies on must be on the disk before it is reported.
    if (sync_ && ::fsync(fd_) != 0 && errno != EINVAL) ok_ = false;
    if (::close(fd_) != 0) ok_ = false;
    fd_ = -1;
#ifdef __EMSCRIPTEN__
    // In a browser the file is on the disk once its storage has taken it.
    if (ok_ && sync_ && !web_files_kept()) ok_ = false;
#endif
    if (!ok_ && !path_.empty()) ::unlink(path_.c_str());
    return ok_;
  }

 private:
  bool put(std::string_view bytes) {
    if (buf_.empty() && bytes.size() >= kBuffer) {
      if (!write_all(fd_, bytes, wait_ms_)) ok_ = false;
      return ok_;
    }
    buf_.append(bytes);
    if (buf_.size() >= kBuffer) flush();
    return ok_;
  }
  void flush() {
    if (ok_ && !buf_.empty() && !write_all(fd_, buf_, wait_ms_)) ok_ = false;
    buf_.clear();
  }
  static constexpr size_t kBuffer = 16384;
  int fd_;
  bool sync_;
  bool text_;
  std::string path_;
  int wait_ms_;
  bool ok_ = true;
  std::string buf_;
};

class SpoolerSink : public Sink {
 public:
  SpoolerSink(int fd, pid_t pid) : fd_(fd), pid_(pid) {}
  ~SpoolerSink() override { close(); }
  bool write(std::string_view bytes, bool latin1) override {
    if (fd_ >= 0 && ok_ && !write_all(fd_, document_to_utf8(bytes, latin1), 0)) ok_ = false;
    return ok_;
  }
  bool close() override {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (pid_ > 0) {
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok_ = false;
      pid_ = -1;
    }
    return ok_;
  }

 private:
  int fd_;
  pid_t pid_;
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
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  return std::make_unique<FdSink>(fd, regular, true, regular ? path : std::string());
}

std::unique_ptr<Sink> open_port_sink(std::string_view device) {
  std::string path = port_path(device);
  if (path.empty()) return nullptr;
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // A device that goes away must fail the write, not kill the program.
  ::signal(SIGPIPE, SIG_IGN);
  return std::make_unique<FdSink>(fd, false, false, "", g_port_wait_ms);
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
  ::close(pipefd[0]);
  return std::make_unique<SpoolerSink>(pipefd[1], pid);
#endif
}

std::unique_ptr<Sink> open_console_sink(Area& area) { return std::make_unique<ConsoleSink>(area); }

}  // namespace platform
