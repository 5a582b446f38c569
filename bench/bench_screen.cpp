// SPDX-License-Identifier: MIT
// Screen output per key: the built program runs under a pseudo-terminal with
// a fixed key script, and the bytes it sends after each key are set against
// the least a terminal needs for the same change: the cells that differ
// (found by running the same script in-process on the headless screen) as
// UTF-8, one cursor-position sequence per run of changed cells, the final
// cursor move and the bell.
#include <benchmark/benchmark.h>
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/startup.h"
#include "fixed_clock.h"
#include "support/headless.h"
#include "platform/platform.h"

namespace {

using platform::Cell;
using platform::kColumns;
using platform::kRows;

// One key of the session: the headless script token, the terminfo capability
// whose string the terminal sends for it (or literal bytes), and its kind.
enum class Kind { Other, Move };
struct Step {
  const char* token;
  const char* cap;    // terminfo key capability, or null
  const char* bytes;  // literal bytes when cap is null
  Kind kind = Kind::Other;
};

// Through the module choice, the menu, the guide, the language switch and
// back, another module, and an exercise.
const Step kSession[] = {
    {"K", nullptr, "K"},
    {"{Enter}", nullptr, "\r"},
    {"O", nullptr, "O"},
    {"{PgDn}", "knp", nullptr},
    {"{PgDn}", "knp", nullptr},
    {"{PgUp}", "kpp", nullptr},
    {"{Esc}", nullptr, "\x1b"},
    {"V", nullptr, "V"},
    {"{Enter}", nullptr, "\r"},
    {"S", nullptr, "S"},
    {"{Enter}", nullptr, "\r"},
    {"M", nullptr, "M"},
    {"T", nullptr, "T"},
    {"1", nullptr, "1"},
    {"{Enter}", nullptr, "\r"},
    {"M", nullptr, "M"},
    {"K", nullptr, "K"},
    {"{Enter}", nullptr, "\r"},
    {"J", nullptr, "J"},
    {"{Enter}", nullptr, "\r"},
    {"{Enter}", nullptr, "\r"},  // from the first entry: the TAB line changes too
    {"{Tab}", nullptr, "\t", Kind::Move},
    {"{STab}", "kcbt", nullptr, Kind::Move},
    {"+", nullptr, "+"},
    {"{Enter}", nullptr, "\r"},
    {"-", nullptr, "-"},
    {"{Enter}", nullptr, "\r"},
    {"{PgDn}", "knp", nullptr},
    {"{Enter}", nullptr, "\r", Kind::Move},
    {"{PgUp}", "kpp", nullptr},
    {"{Esc}", nullptr, "\x1b"},
};

struct Snapshot {
  Cell cells[kRows][kColumns];
  int cx = 1, cy = 1;
  int beeps = 0;
};

Snapshot snap(int beeps) {
  Snapshot s;
  for (int y = 1; y <= kRows; ++y)
    for (int x = 1; x <= kColumns; ++x) s.cells[y - 1][x - 1] = platform::cell(x, y);
  platform::cursor_position(s.cx, s.cy);
  s.beeps = beeps;
  return s;
}

// The headless back end that keeps the screen as it stands at every key read.
class Recorder : public platform::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  std::optional<platform::Key> next_key(bool wait) override {
    if (wait) shots.push_back(snap(beeps));
    return HeadlessBackend::next_key(wait);
  }
  std::vector<Snapshot> shots;
};

std::string exe_dir() {
  std::string exe = ZELVARIN_EXE;
  return exe.substr(0, exe.rfind('/'));
}

std::string make_temp_dir() {
  char tmpl[] = "/tmp/zelvarin-bench-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp");
  return tmpl;
}

// The screens of the session in-process: one snapshot before every key and
// one after the last.
std::vector<Snapshot> model_session(const std::string& cwd) {
  std::string script;
  for (const Step& s : kSession) script += std::string(s.token) + " ";
  setenv("ZELVARIN_HISTORY", "off", 1);  // a benchmark's answers are nobody's history
  reset_program_state();
  auto rec = std::make_unique<Recorder>(script);
  Recorder& r = *rec;
  r.seconds = kFixedClock;
  time_t t = static_cast<time_t>(kFixedClock);
  struct tm tm;
  localtime_r(&t, &tm);
  r.date = platform::Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
  platform::use_backend(std::move(rec));
  platform::reset_screen();
  platform::set_program_dir(exe_dir());
  char old[4096];
  if (getcwd(old, sizeof old) == nullptr) throw std::runtime_error("getcwd");
  if (chdir(cwd.c_str()) != 0) throw std::runtime_error("chdir");
  std::vector<std::string> args = {"zelvarin", "SU"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  try {
    zelvarin_main(static_cast<int>(args.size()), argv.data());
  } catch (const platform::ScriptEnd&) {
  } catch (const platform::ProgramExit&) {
  }
  if (chdir(old) != 0) throw std::runtime_error("chdir back");
  std::vector<Snapshot> shots = std::move(r.shots);
  platform::install_headless();
  return shots;
}

int utf8_len(char16_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : 3; }

int cup_len(int x, int y) { return static_cast<int>(std::to_string(x).size() + std::to_string(y).size()) + 4; }

// The least a terminal must be sent to turn screen a into screen b.
long minimal_update(const Snapshot& a, const Snapshot& b) {
  long bytes = 0;
  int px = a.cx, py = a.cy;  // where the terminal's cursor stands
  for (int y = 1; y <= kRows; ++y)
    for (int x = 1; x <= kColumns; ++x) {
      const Cell& c = b.cells[y - 1][x - 1];
      if (a.cells[y - 1][x - 1] == c) continue;
      if (px != x || py != y) bytes += cup_len(x, y);
      uint8_t ch = c.ch == 0xFF ? 0 : c.ch;
      bytes += utf8_len(ch == 0 ? u' ' : platform::kCp437Glyph[ch]);
      px = x + 1;
      py = y;
    }
  if (px != b.cx || py != b.cy) bytes += cup_len(b.cx, b.cy);
  return bytes + (b.beeps - a.beeps);
}

void dump(const Snapshot& s) {
  for (int y = 0; y < kRows; ++y) {
    std::string row;
    for (int x = 0; x < kColumns; ++x) row += static_cast<char>(s.cells[y][x].ch);
    std::fprintf(stderr, "|%s|\n", platform::cp437_to_utf8(row).c_str());
  }
  std::fprintf(stderr, "cursor %d,%d\n", s.cx, s.cy);
}

int glyph_len(const Cell& c) {
  uint8_t ch = c.ch == 0xFF ? 0 : c.ch;
  return utf8_len(ch == 0 ? u' ' : platform::kCp437Glyph[ch]);
}

bool blank(const Cell& c) { return c.ch == ' ' || c.ch == 0 || c.ch == 0xFF; }

// Bytes of the runs of cells of row y in [x1, x2] that `need` selects.
long runs(const Snapshot& b, int y, int x1, int x2, const auto& need) {
  long bytes = 0;
  bool in_run = false;
  for (int x = x1; x <= x2; ++x) {
    const Cell& c = b.cells[y - 1][x - 1];
    if (!need(x, c)) {
      in_run = false;
      continue;
    }
    if (!in_run) bytes += cup_len(x, y);
    in_run = true;
    bytes += glyph_len(c);
  }
  return bytes;
}

// A stricter floor: like minimal_update, but a row may end with an erase to
// its end, and the whole screen may be cleared and its text drawn again.
long strict_update(const Snapshot& a, const Snapshot& b) {
  long by_rows = 0, by_clear = 7;  // ESC [ H ESC [ 2 J
  for (int y = 1; y <= kRows; ++y) {
    auto changed = [&](int x, const Cell& c) { return !(a.cells[y - 1][x - 1] == c); };
    long plain = runs(b, y, 1, kColumns, changed);
    int t = kColumns + 1;  // start of the blank tail of the row in b
    while (t > 1 && blank(b.cells[y - 1][t - 2]) && b.cells[y - 1][t - 2].attr == b.cells[y - 1][kColumns - 1].attr)
      --t;
    bool tail_changed = false;
    for (int x = t; x <= kColumns; ++x) tail_changed |= changed(x, b.cells[y - 1][x - 1]);
    long erased = runs(b, y, 1, t - 1, changed) + (tail_changed ? cup_len(t, y) + 3 : 0);
    by_rows += std::min(plain, erased);
    by_clear += runs(b, y, 1, kColumns, [](int, const Cell& c) { return !blank(c); });
  }
  long cursor = a.cx != b.cx || a.cy != b.cy ? cup_len(b.cx, b.cy) : 0;
  return std::min(by_rows, by_clear) + cursor + (b.beeps - a.beeps);
}

// Key bytes as the terminal of TERM sends them.
std::string key_bytes(const Step& s) {
  if (s.cap == nullptr) return s.bytes;
  char* v = tigetstr(const_cast<char*>(s.cap));
  if (v == nullptr || v == reinterpret_cast<char*>(-1)) throw std::runtime_error(s.cap);
  return v;
}

// 1 when the program sleeps in a read of its terminal (or a poll, which
// curses uses for it) with nothing left unread in the terminal's input, 0
// when it is busy, -1 when the system does not tell.
int waiting_for_key(pid_t pid, int slave) {
  int queued = 0;
  if (ioctl(slave, FIONREAD, &queued) != 0 || queued != 0) return 0;
  std::ifstream f("/proc/" + std::to_string(pid) + "/syscall");
  if (!f) return -1;
  long nr = -1;
  std::string arg0;
  if (!(f >> nr >> arg0)) return 0;  // "running"
  if (nr == 7 || nr == 23 || nr == 270 || nr == 271) return 1;
  if (nr != 0) return 0;
  // A read of a data file is work, not a wait.
  char link[256];
  std::string fd = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(std::stol(arg0, nullptr, 16));
  ssize_t n = readlink(fd.c_str(), link, sizeof link - 1);
  if (n <= 0) return 0;
  link[n] = 0;
  return std::strncmp(link, "/dev/pts/", 9) == 0 || std::strcmp(link, "/dev/tty") == 0 ? 1 : 0;
}

class PtySession {
 public:
  PtySession(const std::string& cwd, const char* term) {
    struct winsize ws{};
    ws.ws_row = kRows;
    ws.ws_col = kColumns;
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
      if (chdir(cwd.c_str()) != 0) _exit(127);
      setenv("TERM", term, 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      setenv("ZELVARIN_PAUSE_SCALE", "0", 1);
      setenv("ZELVARIN_HISTORY", "off", 1);  // no answers of a test in the user's history
      setenv("LD_PRELOAD", FIXCLOCK_LIB, 1);
      execl(ZELVARIN_EXE, "zelvarin", "SU", static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    slave_ = open(ptsname(fd_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("open the terminal's other side");
  }
  ~PtySession() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      drain_now();
      waitpid(pid_, nullptr, 0);
    }
    if (slave_ >= 0) close(slave_);
    if (fd_ >= 0) close(fd_);
  }

  void send(const std::string& bytes) {
    if (write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("write to the terminal");
  }

  // Everything the program writes until it waits for the next key; at least
  // min_ms pass first (a lone Esc waits out the escape delay).
  std::string until_waiting(int min_ms) {
    std::string out;
    using clock = std::chrono::steady_clock;
    auto since = [](clock::time_point t) {
      return std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - t).count();
    };
    auto start = clock::now(), last_byte = start;
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      int r = poll(&p, 1, 10);
      if (r > 0) {
        char buf[65536];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n > 0) {
          out.append(buf, static_cast<size_t>(n));
          last_byte = clock::now();
          continue;
        }
        throw std::runtime_error("the program ended during the session");
      }
      long ms = since(start);
      int w = ms >= min_ms ? waiting_for_key(pid_, slave_) : 0;
      // Without the system's word, half a second of silence stands for a wait.
      if (w == 1 || (w < 0 && since(last_byte) >= 500)) {
        out += drain_now();
        return out;
      }
      if (ms > 20000) throw std::runtime_error("the program did not come back to a key read");
    }
  }

 private:
  std::string drain_now() {
    std::string out;
    char buf[65536];
    for (;;) {
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return out;
      out.append(buf, static_cast<size_t>(n));
    }
  }
  int fd_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
};

struct Figures {
  long first_paint = 0, first_paint_minimal = 0;
  long sent = 0, minimal = 0, strict = 0;
  long move_sent = 0, move_minimal = 0, moves = 0;
  double worst_ratio = 0;
  std::string worst_key;
};

Figures run_session(const char* term) {
  std::string cwd_model = make_temp_dir(), cwd_pty = make_temp_dir();
  std::vector<Snapshot> shots = model_session(cwd_model);
  const size_t nsteps = sizeof kSession / sizeof kSession[0];
  if (shots.size() != nsteps + 1)
    throw std::runtime_error("the in-process run read " + std::to_string(shots.size()) + " keys, not " +
                             std::to_string(nsteps + 1));
  int err = 0;
  if (setupterm(term, STDOUT_FILENO, &err) != OK) throw std::runtime_error(std::string("no terminfo for ") + term);

  Figures f;
  Snapshot blank;
  for (auto& row : blank.cells)
    for (auto& c : row) c = Cell{' ', 7};
  PtySession pty(cwd_pty, term);
  f.first_paint = static_cast<long>(pty.until_waiting(0).size());
  f.first_paint_minimal = minimal_update(blank, shots[0]);
  for (size_t i = 0; i < nsteps; ++i) {
    const Step& s = kSession[i];
    std::string k = key_bytes(s);
    pty.send(k);
    std::string out = pty.until_waiting(k == "\x1b" ? 200 : 0);
    long sent = static_cast<long>(out.size());
    long least = minimal_update(shots[i], shots[i + 1]);
    f.sent += sent;
    f.minimal += least;
    f.strict += strict_update(shots[i], shots[i + 1]);
    if (s.kind == Kind::Move) {
      f.move_sent += sent;
      f.move_minimal += least;
      ++f.moves;
    }
    double ratio = least > 0 ? static_cast<double>(sent) / least : static_cast<double>(sent);
    if (ratio > f.worst_ratio) {
      f.worst_ratio = ratio;
      f.worst_key = std::to_string(i) + ":" + s.token + " " + std::to_string(sent) + "/" + std::to_string(least);
    }
    if (std::getenv("ZELVARIN_BENCH_VERBOSE")) {
      std::fprintf(stderr, "key %2zu %-8s sent %6ld minimal %6ld\n", i, s.token, sent, least);
      if (std::string(std::getenv("ZELVARIN_BENCH_VERBOSE")) == "2") dump(shots[i + 1]);
      if (std::string(std::getenv("ZELVARIN_BENCH_VERBOSE")) == "3") {
        for (unsigned char c : out)
          if (c < 32 || c == 127) std::fprintf(stderr, "\\x%02x", c);
          else std::fputc(c, stderr);
        std::fputc('\n', stderr);
      }
    }
  }
  std::string rm = "rm -rf " + cwd_model + " " + cwd_pty;
  if (std::system(rm.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", rm.c_str());
  return f;
}

void BM_ScreenBytesPerKey(benchmark::State& state, const char* term) {
  Figures f;
  for (auto _ : state) {
    try {
      f = run_session(term);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
  const double nkeys = sizeof kSession / sizeof kSession[0];
  state.counters["keys"] = nkeys;
  state.counters["sent_B"] = static_cast<double>(f.sent);
  state.counters["minimal_B"] = static_cast<double>(f.minimal);
  state.counters["ratio"] = static_cast<double>(f.sent) / static_cast<double>(f.minimal);
  state.counters["worst_key_ratio"] = f.worst_ratio;
  state.counters["strict_B"] = static_cast<double>(f.strict);
  state.counters["ratio_strict"] = static_cast<double>(f.sent) / static_cast<double>(f.strict);
  state.counters["first_paint_ratio"] =
      static_cast<double>(f.first_paint) / static_cast<double>(f.first_paint_minimal);
  if (f.moves > 0) {
    state.counters["move_sent_B"] = static_cast<double>(f.move_sent) / f.moves;
    state.counters["move_minimal_B"] = static_cast<double>(f.move_minimal) / f.moves;
  }
  std::printf("screen (TERM=%s): %ld bytes sent for %ld bytes of minimal update over %.0f keys: %.2fx (limit 1.5x); "
              "%.2fx of the floor with erases (%ld bytes); first paint %ld/%ld; worst key %s",
              term, f.sent, f.minimal, nkeys, static_cast<double>(f.sent) / f.minimal,
              static_cast<double>(f.sent) / f.strict, f.strict, f.first_paint,
              f.first_paint_minimal, f.worst_key.c_str());
  if (f.moves > 0)
    std::printf("; cursor move between statements %.1f bytes (cursor sequence %.1f)", double(f.move_sent) / f.moves,
                double(f.move_minimal) / f.moves);
  std::printf("\n");
}

}  // namespace

BENCHMARK_CAPTURE(BM_ScreenBytesPerKey, xterm_256color, "xterm-256color")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScreenBytesPerKey, screen, "screen")->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
