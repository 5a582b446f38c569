// SPDX-License-Identifier: MIT
// Faults that must not lose an examinee's answers: the answer file of an
// official exam on a directory that cannot be written and on a full device.
// The failure is reported, the answers stay in memory, and a retry after the
// fault is gone writes the complete file. A reference file that cannot be
// written is reported, and so is a paper or template, which leaves no partial
// file behind. Read-only and full file systems are private tmpfs
// mounts where the test may mount (root ignores permission bits); a file
// size limit stands in for a full device where it may not.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "bank/lines.h"
#include "bank/records.h"
#include "composition/exam_list.h"
#include "console/state.h"
#include "documents/answer_file.h"
#include "documents/papers.h"
#include "documents/series.h"
#include "support/bank_builder.h"
#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

// The headless back end with a hook run before every key is read, so that
// a fault can be removed while the program waits at its retry question.
class HookedBackend : public platform::HeadlessBackend {
 public:
  std::optional<platform::Key> next_key(bool wait) override {
    if (before_key) before_key();
    return HeadlessBackend::next_key(wait);
  }
  std::function<void()> before_key;
};

HookedBackend& install_hooked() {
  auto b = std::make_unique<HookedBackend>();
  HookedBackend& ref = *b;
  platform::use_backend(std::move(b));
  platform::reset_screen();
  return ref;
}

// Mounts of this process only; false when the environment forbids them.
bool private_mounts() {
  static const bool ok = ::unshare(CLONE_NEWNS) == 0 &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ok;
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++n;
  return n;
}

// Writes a file until the device has no block left.
void fill(const std::string& path) {
  std::ofstream f(path, std::ios::binary);
  const std::string block(512, 'x');
  for (int i = 0; i < 1000 && f; ++i) f.write(block.data(), static_cast<std::streamsize>(block.size()));
}

const char* const kFailure = "kirjoittaminen ei onnistu tiedostoon E261222.000";
const char* const kDone = "Tentin vastaukset ovat nyt tiedostossa E261222.000";

// An official exam read from a sealed reference file and answered, F10;
// then the retries the test asks for, Enter at the confirmation, X.
std::string exam_keys(int retries) {
  std::string s =
      "K {Enter} T L viite {Enter} K {Enter} Paikka {Enter} K Valvoja {Enter} K Nimi {Enter} K "
      "+ - + {F10}";
  for (int i = 0; i < retries; ++i) s += " K";
  return s + " {Enter} X";
}

class FileFaults : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    alarm(60);
    data_file("RASOS", "K-1\"1\n01001 * HÄTÄ\n01001 + Yksi.\n01002 - Kaksi.\n01003 + Kolme.\n");
    data_file("RAMAA", "K-2\"1\n01001 + Neljä.\n");
    data_file("RALII", "K-3\"1\n01001 - Viisi.\n");
    data_file("VIITE", "Koe 1\nRASOS K-1\n01001\n01002\n01003\n");
    work_ = dir_.file("work");
    ::mkdir(work_.c_str(), 0755);
  }
  void TearDown() override {
    if (::chdir(dir_.path().c_str()) != 0) ADD_FAILURE() << "chdir";
    if (mounted_) ::umount2(work_.c_str(), MNT_DETACH);
    ::chmod(work_.c_str(), 0755);
    struct rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    alarm(0);
    ProgramTest::TearDown();
  }
  // The answer file as a run without any fault writes it.
  std::string clean_answer_file() {
    std::string clean = dir_.file("clean");
    ::mkdir(clean.c_str(), 0755);
    if (::chdir(clean.c_str()) != 0) return "";
    platform::install_headless();
    keys(exam_keys(0));
    EXPECT_EQ(run_program({"SU"}), 0) << screen();
    std::ifstream f(clean + "/E261222.000", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty());
    return bytes;
  }
  bool mount_work(const char* options) {
    if (!private_mounts()) return false;
    mounted_ = ::mount("tmpfs", work_.c_str(), "tmpfs", 0, options) == 0;
    return mounted_;
  }
  // Runs the exam in work/ with the fault that fault() makes; fix() removes
  // it once the failure has been reported twice (the first retry fails too).
  void run_with_fault(const std::function<void()>& fault, const std::function<void()>& fix) {
    const std::string clean = clean_answer_file();
    fault();
    ASSERT_EQ(::chdir(work_.c_str()), 0);
    HookedBackend& b = install_hooked();
    bool fixed = false, done = false;
    b.before_key = [&] {
      const std::string s = screen();
      if (!fixed && count(s, kFailure) >= 2) {
        fix();
        fixed = true;
      }
      if (fixed && s.find(kDone) != std::string::npos) done = true;
    };
    keys(exam_keys(2));
    EXPECT_EQ(run_program({"SU"}), 0) << screen();
    EXPECT_TRUE(fixed) << "the failure was not reported twice";
    EXPECT_TRUE(done) << "the written file was not confirmed";
    // Reported, retried, then written whole: the answers were kept.
    EXPECT_EQ(dir_.read("work/E261222.000"), clean);
    EXPECT_FALSE(dir_.exists("work/E261222.001"));
  }
  // Makes work/ a full device or a directory that refuses new files, and
  // goes there with a fresh program state; false when this environment
  // cannot make that fault.
  bool enter_faulty_work(const char* options, bool read_only) {
    if (::chdir(dir_.path().c_str()) != 0) return false;
    if (mounted_) {
      ::umount2(work_.c_str(), MNT_DETACH);
      mounted_ = false;
    }
    struct rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    if (mount_work(options)) {
      if (read_only && ::mount(nullptr, work_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return false;
      if (!read_only) fill(work_ + "/filler");
    } else if (read_only && ::geteuid() != 0) {
      ::chmod(work_.c_str(), 0555);
    } else if (!read_only) {
      // A file size limit fails the writes past it as a full device does;
      // the bytes before it would make a partial file.
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit small = {200, RLIM_INFINITY};
      if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return false;
    } else {
      return false;
    }
    if (::chdir(work_.c_str()) != 0) return false;
    ProgramTest::SetUp();  // fresh state; the current directory stays work/
    return true;
  }
  std::string work_;
  bool mounted_ = false;
};

TEST_F(FileFaults, AnswerFileOnADirectoryThatCannotBeWritten) {
  std::function<void()> fault, fix;
  if (mount_work("size=256k")) {
    fault = [this] { ASSERT_EQ(::mount(nullptr, work_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0); };
    fix = [this] { ASSERT_EQ(::mount(nullptr, work_.c_str(), nullptr, MS_REMOUNT, "size=256k"), 0); };
  } else if (::geteuid() != 0) {
    fault = [this] { ::chmod(work_.c_str(), 0555); };
    fix = [this] { ::chmod(work_.c_str(), 0755); };
  } else {
    GTEST_SKIP() << "running as root without mount rights: no directory here refuses writes";
  }
  run_with_fault(fault, fix);
}

TEST_F(FileFaults, AnswerFileOnAFullDevice) {
  std::function<void()> fault, fix;
  const std::string filler = work_ + "/filler";
  if (mount_work("size=16k")) {
    fault = [filler] { fill(filler); };
    fix = [filler] { ::unlink(filler.c_str()); };
  } else {
    // A file size limit fails the writes as a full device does.
    fault = [] {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit small = {64, RLIM_INFINITY};
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    };
    fix = [] {
      struct rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &unlimited);
    };
  }
  run_with_fault(fault, fix);
}

TEST_F(FileFaults, AReferenceFileThatCannotBeWrittenIsReported) {
  struct Case {
    const char* name;
    const char* options;
    bool read_only;
    const char* report;
  };
  const Case cases[] = {
      {"full device", "size=16k", false, "kirjoittaminen ei onnistu tiedostoon VIITE.REF"},
      {"read-only directory", "size=256k", true, "VIITE.REF ei aukea"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
    if (mounted_) {
      ::umount2(work_.c_str(), MNT_DETACH);
      mounted_ = false;
    }
    if (mount_work(c.options)) {
      if (c.read_only) ASSERT_EQ(::mount(nullptr, work_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
      else fill(work_ + "/filler");
    } else if (c.read_only && ::geteuid() != 0) {
      ::chmod(work_.c_str(), 0555);
    } else if (!c.read_only) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit none = {0, RLIM_INFINITY};
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    } else {
      GTEST_SKIP() << "running as root without mount rights: no directory here refuses writes";
    }
    ASSERT_EQ(::chdir(work_.c_str()), 0);
    ProgramTest::SetUp();  // fresh state; the current directory stays work/
    testing_support::build_k_bank({testing_support::k_group(0, 1, 3)});
    ntenttilista = 0;
    for (int16_t i = 0; i < 3; ++i) tenttilista[ntenttilista++] = {i, 0, ' ', 0, 0};
    // The last Enter takes the report of a failed write off the screen.
    keys("K viite.ref {Enter} {Enter}");
    EXPECT_TRUE(until_script_ends([] { tallennatentti(Kutsuja::kKoesarja, 0); }));
    // A failed write waits for a key; a file that never opened was said at once.
    EXPECT_EQ(backend().keys_left(), c.read_only ? 1u : 0u);
    struct rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_NE(screen().find(c.report), std::string::npos) << screen();
    EXPECT_FALSE(dir_.exists("work/viite.ref")) << "no partial file is left";
    EXPECT_EQ(sarjavalmis, 1);
  }
}

TEST_F(FileFaults, APaperOrTemplateThatCannotBeWrittenIsReportedAndLeavesNoFile) {
  struct Case {
    const char* name;
    int16_t laji;  // 0 the paper, 1 the template
    const char* options;
    bool read_only;
    const char* file;
    const char* report;
  };
  const Case cases[] = {
      {"paper, full device", 0, "size=16k", false, "A0072612.221",
       "kirjoittaminen ei onnistu tiedostoon A0072612.221"},
      {"template, full device", 1, "size=16k", false, "C0072612.221",
       "kirjoittaminen ei onnistu tiedostoon C0072612.221"},
      {"paper, read-only directory", 0, "size=256k", true, "A0072612.221", "A0072612.221 ei aukea"},
      {"template, read-only directory", 1, "size=256k", true, "C0072612.221", "C0072612.221 ei aukea"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!enter_faulty_work(c.options, c.read_only)) GTEST_SKIP() << "no such fault can be made here";
    backend().date = {2026, 12, 22};
    paperiasu = 1;  // the hand-built bank counts as broken for paper
    std::strcpy(tutkintoviite, "007");
    testing_support::build_k_bank({testing_support::k_group(0, 1, 40), testing_support::k_group(1, 4, 20)});
    ntenttilista = 0;
    for (int16_t i = 0; i < nkyseptr; ++i) tenttilista[ntenttilista++] = {i, 0, ' ', 0, 0};
    char nimi[13] = "A0072612.221";
    // To a file under the default name; where it cannot be opened the
    // question comes back, and Esc gives the document up.
    keys("T {Enter} {Esc}");
    until_script_ends([&] { tulostadokumentti(Kutsuja::kKoesarja, c.laji, nimi, kEtuliite); });
    struct rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    EXPECT_NE(screen().find(c.report), std::string::npos) << screen();
    EXPECT_FALSE(dir_.exists("work/" + std::string(c.file))) << "no partial document is left";
  }
}

}  // namespace
