// SPDX-License-Identifier: MIT
// The bytes the terminal back end sends: the built program runs under a
// pseudo-terminal, and the output after single keys is read. A move between
// statements must be a bare cursor move (no key help bar cleared and drawn
// again), and light grey on black text needs no colour sequences.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

class Terminal {
 public:
  // The program with these arguments and, besides, these variables set.
  explicit Terminal(std::vector<std::string> args = {"SU"},
                    std::vector<std::pair<std::string, std::string>> env = {}) {
    char tmpl[] = "/tmp/zel-tty.XXXXXX";
    dir_ = mkdtemp(tmpl) ? tmpl : "/tmp";
    struct winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      setenv("ZELVARIN_PAUSE_SCALE", "0", 1);
      setenv("ZELVARIN_HISTORY", "off", 1);  // no answers of a test in the user's history
      unsetenv("NO_COLOR");
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      std::string exe = std::string(ZELVARIN_BUILD_DIR) + "/zelvarin";
      std::vector<char*> argv = {const_cast<char*>("zelvarin")};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    if (pid_ > 0) {
      fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
      slave_ = open(ptsname(fd_), O_RDWR | O_NOCTTY);
    }
  }
  ~Terminal() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (slave_ >= 0) close(slave_);
    if (fd_ >= 0) close(fd_);
    std::string rm = "rm -rf '" + dir_ + "'";
    if (dir_ != "/tmp" && std::system(rm.c_str()) != 0) {
    }
  }
  bool started() const { return pid_ > 0 && slave_ >= 0; }

  // Everything the program writes from now until a signal has ended it.
  std::string end_by(int sig) {
    kill(pid_, sig);
    std::string out;
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char buf[8192];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n > 0) out.append(buf, static_cast<size_t>(n));
        if (n > 0) continue;
      }
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
    }
    return out;
  }

  // The bytes written after `key` until the program waits for the next one.
  std::string key(const std::string& bytes) {
    if (!bytes.empty() && write(fd_, bytes.data(), bytes.size()) < 0) return "<write failed>";
    return until_waiting();
  }

  std::string until_waiting() {
    std::string out;
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 10) > 0) {
        char buf[8192];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return out + "<program ended>";
        out.append(buf, static_cast<size_t>(n));
      } else if (waiting()) {
        return out;
      }
    }
    return out + "<no key read>";
  }

 private:
  // Asleep in a read of its terminal with nothing unread in its input.
  bool waiting() {
    int queued = 0;
    if (ioctl(slave_, FIONREAD, &queued) != 0 || queued != 0) return false;
    std::ifstream f("/proc/" + std::to_string(pid_) + "/syscall");
    long nr = -1;
    std::string arg0;
    if (!(f >> nr >> arg0)) return false;
    if (nr == SYS_poll || nr == SYS_select || nr == SYS_pselect6 || nr == SYS_ppoll) return true;
    if (nr != SYS_read) return false;
    char link[256];
    std::string fd = "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(std::stol(arg0, nullptr, 16));
    ssize_t n = readlink(fd.c_str(), link, sizeof link - 1);
    if (n <= 0) return false;
    link[n] = 0;
    return std::strncmp(link, "/dev/pts/", 9) == 0 || std::strcmp(link, "/dev/tty") == 0;
  }

  std::string dir_;
  int fd_ = -1, slave_ = -1;
  pid_t pid_ = -1;
};

// Only cursor positioning: CUP, VPA, HPA, relative moves, CR, LF, BS.
bool cursor_only(const std::string& s) {
  static const std::regex moves(R"((\x1b\[[0-9;]*[HdGABCD]|\r|\n|\x08)+)");
  return std::regex_match(s, moves);
}

TEST(TerminalUpdatesTest, MovesBetweenStatementsSendOnlyTheCursor) {
  Terminal t;
  ASSERT_TRUE(t.started());
  t.until_waiting();  // the module choice
  t.key("K");         // the loading screen
  std::string menu = t.key("\r");
  ASSERT_NE(menu.find("PÄÄVALIKKO"), std::string::npos) << menu;
  // The menu is light grey on black: pair 0, no colour sequences for its text.
  size_t at = menu.find("PÄÄVALIKKO");
  EXPECT_EQ(menu.find("\x1b[37m", at), std::string::npos) << menu;
  t.key("J");  // the part choice
  std::string page = t.key("\r");
  ASSERT_NE(page.find("sivu 1"), std::string::npos) << page;
  t.key("\t");  // from the first entry: the TAB line changes as well
  std::string move = t.key("\t");
  EXPECT_TRUE(cursor_only(move)) << "a move between statements sent: " << move;
  // '?' on an unanswered statement changes no cell: again at most a move.
  std::string same = t.key("?");
  EXPECT_TRUE(same.empty() || cursor_only(same)) << same;
  std::string back = t.key("\x1b[Z");  // Shift-TAB
  EXPECT_TRUE(cursor_only(back)) << back;
}

// The parameters of every SGR sequence sent, in order.
std::vector<int> sgr_params(const std::string& s) {
  static const std::regex sgr(R"(\x1b\[([0-9;]*)m)");
  std::vector<int> out;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), sgr); it != std::sregex_iterator(); ++it) {
    std::string params = (*it)[1];
    for (size_t start = 0;;) {
      size_t end = params.find(';', start);
      std::string p = params.substr(start, end == std::string::npos ? std::string::npos : end - start);
      out.push_back(p.empty() ? 0 : std::stoi(p));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return out;
}

// A colour of its own (30-38, 40-48, 90-97, 100-107); 39 and 49 are the
// terminal's own colours.
bool is_colour(int p) {
  return (p >= 30 && p <= 38) || (p >= 40 && p <= 48) || (p >= 90 && p <= 97) || (p >= 100 && p <= 107);
}

// Monochrome draws in the terminal's own colours: no colour is ever sent,
// and high intensity (the key help bar) is bold. NO_COLOR asks for the same.
TEST(TerminalUpdatesTest, MonochromeSendsNoColourAndBoldForHighIntensity) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
  };
  const Case cases[] = {
      {"BW", {"SU", "BW"}, {}},
      {"NO_COLOR", {"SU"}, {{"NO_COLOR", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal t(c.args, c.env);
    ASSERT_TRUE(t.started());
    std::string shown = t.until_waiting();  // the module choice with its bar
    shown += t.key("K");                     // the loading screen
    shown += t.key("\r");                    // the main menu
    ASSERT_NE(shown.find("PÄÄVALIKKO"), std::string::npos) << shown;
    const std::vector<int> sgr = sgr_params(shown);
    EXPECT_EQ(std::count_if(sgr.begin(), sgr.end(), is_colour), 0) << shown;
    EXPECT_NE(std::find(sgr.begin(), sgr.end(), 1), sgr.end()) << "no bold for the key help bar: " << shown;
  }
}

// Terminfo strings carry padding ($<2> in vt100's); it is processed, never
// sent as text, in what curses sends and in the restore at a signal too.
TEST(TerminalUpdatesTest, PaddingOfTerminfoStringsIsNeverSentAsText) {
  Terminal t({"SU"}, {{"TERM", "vt100"}});
  ASSERT_TRUE(t.started());
  std::string shown = t.until_waiting();
  shown += t.key("K");
  shown += t.end_by(SIGTERM);
  ASSERT_NE(shown.find("KOEMODULIN VALINTA"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("$<"), std::string::npos) << shown;
}

// The key help bar (white on brown) in each kind of palette: the DOS colours
// themselves where the terminal lets them be set, the nearest fixed ones of
// 256, and black on the terminal's own yellow where nothing is known of it.
TEST(TerminalUpdatesTest, TheKeyHelpBarIsDrawnInTheDosColoursOrReadably) {
  struct Case {
    const char* term;
    std::vector<std::string> sent;  // each must be there
  };
  const Case cases[] = {
      // Palette entries 22 and 31 set to DOS brown and white, then used.
      {"xterm-256color", {"\x1b]4;22;rgb:AA/55/00\x1b\\", "\x1b]4;31;rgb:FF/FF/FF\x1b\\", "38;5;31", "48;5;22"}},
      // #AF5F00 and #FFFFFF of the 6 x 6 x 6 cube.
      {"tmux-256color", {"38;5;231", "48;5;130"}},
      {"xterm", {"\x1b[30m", "\x1b[43m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    Terminal t({"SU"}, {{"TERM", c.term}});
    ASSERT_TRUE(t.started());
    const std::string shown = t.until_waiting();  // the module choice with its bar
    ASSERT_NE(shown.find("Keskeytä"), std::string::npos) << shown;
    for (const std::string& s : c.sent) EXPECT_NE(shown.find(s), std::string::npos) << s << " not in " << shown;
  }
}

// C and POSIX name no character set: the program runs, drawing ä as UTF-8.
TEST(TerminalUpdatesTest, CAndPosixLocalesRunAsUtf8) {
  for (const char* locale : {"C", "POSIX"}) {
    SCOPED_TRACE(locale);
    Terminal t({"SU"}, {{"LC_ALL", locale}});
    ASSERT_TRUE(t.started());
    const std::string shown = t.until_waiting();
    EXPECT_NE(shown.find("Keskeytä"), std::string::npos) << shown;
  }
}

}  // namespace
