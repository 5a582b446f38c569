// The whole program on the bundled banks, driven by long random key
// sequences from fixed seeds: it must never crash, hang or trip a sanitizer,
// and a run closed with Esc and X ends with exit status 0.
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

// Every key the program knows, plus bytes it does not.
const char* const kKeys[] = {
    "{Enter}", "{Esc}", "{Tab}", "{STab}", "{BS}", "{Space}", "{AltEnter}", "{F1}", "{F2}", "{F3}",
    "{F4}", "{F5}", "{F6}", "{F7}", "{F8}", "{F9}", "{F10}", "{F11}", "{F12}", "{Up}", "{Down}",
    "{Left}", "{Right}", "{PgUp}", "{PgDn}", "{Home}", "{End}", "{Ins}", "{Del}", "^K", "^E", "^W",
    "^C", "^A", "+", "-", "%", "?", "!", "#", "<", ">", "*", "X", "x", "K", "k", "E", "e", "O", "V",
    "W", "J", "N", "S", "T", "M", "I", "B", "L", "F", "A", "C", "1", "2", "3", "0", "9", ".", "/",
    "ä", "ö", "å", "Ä", "é", "{0x01}", "{0xFF}", "{0x7F}", "{0x84}", "{0x15}", "{0x1A}",
};

// Back to the menu from wherever the keys left the program, then X.
std::string closing() {
  std::string s;
  for (int i = 0; i < 60; ++i) s += " {Esc} {Esc} {Enter}";
  return s + " X";
}

class RandomKeysTest : public ProgramTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    program_dir_ = ZELVARIN_BUILD_DIR;  // the bundled banks
    platform::set_program_dir(program_dir_);
    setenv("ZELVARIN_PRN", "cat >/dev/null", 1);
    alarm(240);  // a hang ends the test instead of the suite
  }
  void TearDown() override {
    alarm(0);
    ProgramTest::TearDown();
  }
};

TEST_P(RandomKeysTest, EndsCleanly) {
  std::mt19937 rng(GetParam());
  std::uniform_int_distribution<size_t> pick(0, std::size(kKeys) - 1);
  std::string script;
  for (int i = 0; i < 2500; ++i) {
    script += kKeys[pick(rng)];
    script += ' ';
  }
  keys(script + closing());
  int status = run_program({"SU"});
  EXPECT_EQ(status, 0) << "seed " << GetParam() << (status == -1 ? " (still waiting for keys)" : "")
                       << "\n" << screen();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeysTest, ::testing::Values(1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u));

}  // namespace
