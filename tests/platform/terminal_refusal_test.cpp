// SPDX-License-Identifier: MIT
// A terminal the program cannot draw on is refused with one line and status
// 1, before anything is sent to it: an unknown TERM, and a known one that
// cannot address the cursor.
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Ended {
  int status = -1;
  std::string output;  // everything the program wrote on its terminal
};

Ended run_with_term(const char* term, const char* locale = "C.UTF-8") {
  Ended r;
  struct winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int fd = -1;
  pid_t pid = forkpty(&fd, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", term, 1);
    setenv("LC_ALL", locale, 1);
    std::string exe = std::string(ZELVARIN_BUILD_DIR) + "/zelvarin";
    execl(exe.c_str(), "zelvarin", "SU", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return r;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char buf[4096];
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;  // the program has ended and closed its terminal
      r.output.append(buf, static_cast<size_t>(n));
    } else if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
      kill(pid, SIGTERM);  // it took the terminal instead of refusing it
      break;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(fd);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(TerminalRefusalTest, TerminalsThatCannotAddressTheCursorAreRefusedLikeAnUnknownOne) {
  const std::string message = "zelvarin: the terminal cannot be used (check TERM)\r\n";
  for (const char* term : {"no-such-terminal-zel", "dumb"}) {
    SCOPED_TRACE(term);
    const Ended r = run_with_term(term);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, message);
  }
}

// A locale of another character set would garble the screen and lose ä ö å:
// refused in the locale's own language, whether or not it is installed.
TEST(TerminalRefusalTest, ALocaleOfAnotherCharacterSetIsRefused) {
  struct Case {
    const char* locale;
    const char* message;
  };
  const Case cases[] = {
      {"fi_FI.ISO-8859-1",
       "zelvarin: kieliasetuksen merkistö ISO-8859-1 ei ole UTF-8; ota käyttöön UTF-8-kieliasetus "
       "(esimerkiksi LANG=fi_FI.UTF-8)\r\n"},
      {"sv_FI.ISO8859-15@euro",
       "zelvarin: språkinställningens teckenuppsättning ISO8859-15 är inte UTF-8; välj en "
       "UTF-8-inställning (till exempel LANG=sv_FI.UTF-8)\r\n"},
      {"en_GB.ISO-8859-1",
       "zelvarin: the locale's character set ISO-8859-1 is not UTF-8; choose a UTF-8 locale (such as "
       "LANG=C.UTF-8)\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const Ended r = run_with_term("xterm-256color", c.locale);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, c.message);
  }
}

TEST(TerminalRefusalTest, TheRefusalOfATerminalSpeaksTheLocalesLanguage) {
  const Ended r = run_with_term("dumb", "fi_FI.UTF-8");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "zelvarin: päätettä ei voi käyttää (tarkista TERM)\r\n");
}

}  // namespace
