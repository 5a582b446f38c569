// SPDX-License-Identifier: MIT
// The history of a candidate's answers: written as practice and exams go,
// never by official exams or the examiners' modes, read back line by line
// with every damaged line skipped, and never stopping an exercise.
#include "exercise/history.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ctime>
#include <regex>

#include "bank/modules.h"
#include "console/state.h"
#include "exercise/driver.h"
#include "platform/safe_files.h"
#include "support/bank_builder.h"
#include "support/harness.h"

using namespace testing_support;

namespace {

class HistoryTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  std::string polku() const { return dir_.path() + "/state/zelvarin/history"; }
  std::string historia() const { return dir_.exists("state/zelvarin/history") ? dir_.read("state/zelvarin/history") : ""; }
  // The history's lines without the comment at its head.
  std::vector<std::string> rivit() const {
    std::vector<std::string> out;
    std::string h = historia(), r;
    for (char c : h) {
      if (c != '\n') {
        r += c;
        continue;
      }
      if (!r.empty() && r[0] != '#') out.push_back(r);
      r.clear();
    }
    return out;
  }
};

TEST_F(HistoryTest, APracticeWritesOneLinePerAnswerAtEachPageChange) {
  build_k_bank({{0, 1, "", {{'+', "a"}, {'+', "b"}}}});
  versio[0][0] = '7';
  versio[0][1] = 0;
  // All parts; a right answer, a wrong one (its answer screen, Enter back),
  // then Esc from the page. The practice shows the statements in a random
  // order: the lines are told apart by their results.
  keys("{Enter} + - {Enter} {Esc}");
  EXPECT_TRUE(until_script_ends([] { istunto(Kutsuja::kHarjoitus, Kyselytapa::kKerran); }));
  EXPECT_EQ(historia().substr(0, 21), "# zelvarin history 1:");
  const auto r = rivit();
  ASSERT_EQ(r.size(), 2u) << historia();
  const std::regex muoto("2025-12-22T10:40:00\tK\tfi\tRASOS\t7\t0100([12])\t-\t([+-])\t(right|wrong)\teach");
  std::smatch a, b;
  ASSERT_TRUE(std::regex_match(r[0], a, muoto)) << r[0];
  ASSERT_TRUE(std::regex_match(r[1], b, muoto)) << r[1];
  EXPECT_NE(a[1], b[1]);
  EXPECT_EQ(a[2].str() + a[3].str(), "+right");
  EXPECT_EQ(b[2].str() + b[3].str(), "-wrong");
}

TEST_F(HistoryTest, OnlyTheCandidatesOwnExercisesAreRecorded) {
  build_t_bank(1, {t_group(1, 1, 4)});
  ladattukieli = 1;
  struct Case {
    int16_t kutsuja, tapa, virallinen;
    const char* tapa_nimi;  // empty: nothing recorded
  } cases[] = {
      {0, 0, 0, "each"}, {0, 1, 0, "browse"}, {0, 2, 0, "drawn"}, {0, 4, 0, "file"},
      {0, 4, 1, ""},      // an official exam: its answers belong to the answer file
      {0, 3, 0, ""},      // the examiner's own choice
      {1, 2, 0, ""},      {2, 4, 0, ""},  // exam series for paper
  };
  Tenttirivi e{0, 'B', ' ', 0, 1};
  for (const auto& c : cases) {
    std::remove(polku().c_str());
    historia_alkaa(static_cast<Kutsuja>(c.kutsuja), static_cast<Kyselytapa>(c.tapa), c.virallinen);
    historia_vastaus(e, '-', true);
    historia_kirjaa();
    std::string odotettu = *c.tapa_nimi ? std::string("\tT1\tsv\tT1S.TXT\t\t01001\tB\t-\tright\t") + c.tapa_nimi : "";
    std::string h = rivit().empty() ? "" : rivit()[0].substr(19);
    EXPECT_EQ(h, odotettu) << c.kutsuja << " " << c.tapa << " " << c.virallinen;
  }
}

TEST_F(HistoryTest, DamagedLinesAreSkipped) {
  const std::string hyva = "2026-01-02T03:04:05\tT2\tfi\tT2.TXT\t2026\t08005\tD\t+\twrong\tdrawn";
  dir_.write("h",
             "# comment\n" + hyva + "\n" +
                 "\n"
                 "2026-01-02T03:04:05\tK\tfi\tRASOS\t2026\t0100\t-\t+\tright\teach\n"      // short reference
                 "2026-01-02T03:04:05\tK2\tfi\tRASOS\t2026\t01001\t-\t+\tright\teach\n"    // no such module
                 "2026-01-02T03:04:05\tK\tde\tRASOS\t2026\t01001\t-\t+\tright\teach\n"     // no such language
                 "2026-01-02T03:04:05\tK\tfi\tRASOS\t2026\t01001\ta\t+\tright\teach\n"     // a small letter
                 "2026-01-02T03:04:05\tK\tfi\tRASOS\t2026\t01001\t-\t?\tright\teach\n"     // no answer
                 "2026-01-02T03:04:05\tK\tfi\tRASOS\t2026\t01001\t-\t+\tmaybe\teach\n"     // no result
                 "2026-01-02T03:04:05\tK\tfi\tRASOS\t2026\t01001\t-\t+\tright\tpaper\n"    // no such mode
                 "2026-01-02T03:04:05\tK\tfi\tRASOS\t2026\t01001\t-\t+\tright\teach\textra\n"
                 "\xff\xfe garbage\n" +
                 hyva + "\n" + hyva.substr(0, 30));  // the last line, cut short by a crash
  auto h = luehistoria(dir_.file("h"));
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].moduli, 2);
  EXPECT_EQ(h[0].ryhma, 8);
  EXPECT_EQ(h[0].numero, 5);
  EXPECT_EQ(h[0].kirjain, 'D');
  EXPECT_FALSE(h[0].oikein);
  EXPECT_EQ(historiarivi(h[1]), hyva + "\n");
  EXPECT_TRUE(luehistoria(dir_.file("missing")).empty());
}

TEST_F(HistoryTest, AHistoryThatCannotBeWrittenNeverStopsTheExercise) {
  build_k_bank({{0, 1, "", {{'+', "a"}, {'-', "b"}}}});
  dir_.write("file", "");
  ::setenv("XDG_STATE_HOME", dir_.file("file").c_str(), 1);  // a file where the directory should be
  tenttitila = 1;
  keys("{Enter} + - {F10}");
  EXPECT_FALSE(until_script_ends([] { istunto(Kutsuja::kHarjoitus, Kyselytapa::kArvottu); }));
  EXPECT_TRUE(historia_epaonnistui());
  EXPECT_NE(screen().find("Tuloksesi on kohta kohdalta"), std::string::npos) << screen();
}

TEST_F(HistoryTest, TheSettingsOfTheEnvironment) {
  ::setenv("XDG_STATE_HOME", "/x/state", 1);
  ::setenv("HOME", "/home/c", 1);
  EXPECT_EQ(historiatiedosto(), "/x/state/zelvarin/history");
  ::setenv("XDG_STATE_HOME", "relative", 1);  // only an absolute path counts
  EXPECT_EQ(historiatiedosto(), "/home/c/.local/state/zelvarin/history");
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(historiatiedosto(), "/home/c/.local/state/zelvarin/history");
  ::setenv("ZELVARIN_HISTORY", "off", 1);
  EXPECT_EQ(historiatiedosto(), "");
}

// ---- The file itself --------------------------------------------------------

constexpr const char* kHyva = "2026-01-02T03:04:05\tK\tfi\tRASOS\t2026\t01001\t-\t+\tright\teach";

// One answer of a K bank, pending until historia_kirjaa.
void vastaa() {
  historia_alkaa(Kutsuja::kHarjoitus, Kyselytapa::kKerran, 0);
  historia_vastaus(Tenttirivi{0, 0, ' ', 0, 1}, '+', true);
}

TEST_F(HistoryTest, AnAppendKeepsWhatStoodBefore) {
  build_k_bank({k_group(0, 1, 2)});
  vastaa();
  historia_kirjaa();
  const std::string ensin = historia();
  ASSERT_EQ(rivit().size(), 1u);
  vastaa();
  historia_kirjaa();
  EXPECT_EQ(historia().substr(0, ensin.size()), ensin) << "the first page stays where it was";
  EXPECT_EQ(rivit().size(), 2u) << historia();
  EXPECT_FALSE(historia_epaonnistui());
}

// A last line without its line end was being written when the run died,
// even when all its fields are there: it is not counted.
TEST_F(HistoryTest, AnUnterminatedLastLineIsNotCounted) {
  dir_.write("h", std::string("# comment\n") + kHyva + "\n" + kHyva);
  EXPECT_EQ(luehistoria(dir_.file("h")).size(), 1u);
  dir_.write("h", std::string(kHyva) + "\n" + kHyva + "\n");
  EXPECT_EQ(luehistoria(dir_.file("h")).size(), 2u);
}

// A disk that fills in the middle of an append: the failure is reported and
// the file cut back, so the next run's first line does not stick to half a
// line and get lost.
TEST_F(HistoryTest, AnAppendThatFailsPartWayIsTakenBack) {
  build_k_bank({k_group(0, 1, 2)});
  vastaa();
  historia_kirjaa();
  const std::string ennen = historia();
  for (long tilaa : {0L, 10L}) {
    SCOPED_TRACE(tilaa);
    reset_history_state();
    vastaa();
    platform::set_write_fault(tilaa, ENOSPC);
    historia_kirjaa();
    platform::set_write_fault(0, 0);
    EXPECT_TRUE(historia_epaonnistui());
    EXPECT_EQ(historia(), ennen);
  }
}

// The history is written only into a directory of the user that nobody else
// can write, never through a symlink, and only to a regular file of the
// user; otherwise it is off for the run and nothing else is touched.
TEST_F(HistoryTest, OnlyAPrivateRegularFileIsWritten) {
  build_k_bank({k_group(0, 1, 2)});
  const std::string hakemisto = dir_.path() + "/state/zelvarin";
  struct Case {
    const char* nimi;
    std::function<void()> valmista;
  };
  const Case cases[] = {
      {"history a symlink", [&] { ::symlink(dir_.file("other").c_str(), polku().c_str()); }},
      {"history a FIFO", [&] { ::mkfifo(polku().c_str(), 0600); }},
      {"history another user's", [&] {
         dir_.write("state/zelvarin/history", "");
         if (::chown(polku().c_str(), 65534, 65534) != 0) GTEST_SKIP() << "not root";
       }},
      {"directory writable by others", [&] { ::chmod(hakemisto.c_str(), 0777); }},
      {"directory a symlink", [&] {
         ::mkdir(dir_.file("elsewhere").c_str(), 0700);
         ::rmdir(hakemisto.c_str());
         ::symlink(dir_.file("elsewhere").c_str(), hakemisto.c_str());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nimi);
    std::filesystem::remove_all(dir_.path() + "/state");
    std::filesystem::remove_all(dir_.file("elsewhere"));
    dir_.write("other", "someone's file\n");
    std::filesystem::create_directories(hakemisto);
    ::chmod(hakemisto.c_str(), 0700);
    c.valmista();
    reset_history_state();
    vastaa();
    historia_kirjaa();
    EXPECT_TRUE(historia_epaonnistui());
    EXPECT_EQ(dir_.read("other"), "someone's file\n");
    EXPECT_FALSE(dir_.exists("elsewhere/history"));
  }
}

// Runs that create the history at the same moment write one header, and no
// line of one tears a line of another.
TEST_F(HistoryTest, RunsAppendingAtOnceWriteOneHeader) {
  build_k_bank({k_group(0, 1, 2)});
  for (int kierros = 0; kierros < 20; ++kierros) {
    std::remove(polku().c_str());
    std::filesystem::create_directories(dir_.path() + "/state/zelvarin");
    int lahto[2];
    ASSERT_EQ(::pipe(lahto), 0);
    std::vector<pid_t> lapset;
    for (int i = 0; i < 4; ++i) {
      pid_t p = ::fork();
      ASSERT_GE(p, 0);
      if (p == 0) {
        char c;
        ::close(lahto[1]);
        if (::read(lahto[0], &c, 1) < 0) ::_exit(3);  // all start when the pipe closes
        reset_history_state();
        vastaa();
        historia_kirjaa();
        ::_exit(historia_epaonnistui() ? 1 : 0);
      }
      lapset.push_back(p);
    }
    ::close(lahto[0]);
    ::close(lahto[1]);
    for (pid_t p : lapset) {
      int status = 0;
      ASSERT_EQ(::waitpid(p, &status, 0), p);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string h = historia();
    size_t otsakkeita = 0;
    for (size_t at = 0; (at = h.find("# zelvarin", at)) != std::string::npos; ++at) ++otsakkeita;
    ASSERT_EQ(otsakkeita, 1u) << h;
    EXPECT_EQ(luehistoria(polku()).size(), 4u) << h;
  }
}

// The answers of the page on the screen are on the disk before the next
// page shows; a signal that ends the program appends those still pending.
TEST_F(HistoryTest, EachPageIsOnTheDiskBeforeTheNext) {
  build_k_bank(k_exam_groups());
  tenttitila = 1;
  keys("{Enter} + - {PgDn} + ");
  EXPECT_FALSE(until_script_ends([] { istunto(Kutsuja::kHarjoitus, Kyselytapa::kArvottu); }));
  EXPECT_EQ(rivit().size(), 2u) << "page 1's two answers, page 2's still on the screen";
}

TEST_F(HistoryTest, ATerminationSignalAppendsThePageOnTheScreen) {
  build_k_bank({k_group(0, 1, 2)});
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    std::remove(polku().c_str());
    pid_t p = ::fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
      platform::install_signal_handlers(nullptr);
      reset_history_state();
      vastaa();
      historia_vastaus(Tenttirivi{1, 0, ' ', 0, 2}, '-', false);
      ::raise(sig);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(p, &status, 0), p);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(rivit().size(), 2u) << historia();
  }
}

}  // namespace
