// SPDX-License-Identifier: MIT
// The whole program on the bundled banks, driven by long random key
// sequences from fixed seeds: it must never crash, hang or trip a sanitizer,
// and every run ends with exit status 0. A run that ends early (X at the
// menu, Esc at the module choice) is followed by a fresh run, until enough
// random keys have really been read; official reference files under short
// names let the random keys reach the reading and the official exam too.
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "support/harness.h"

namespace {

using testing_support::ProgramTest;

struct Weighted {
  const char* key;
  int weight;
};

// Every key the program knows, plus bytes it does not; the keys that end
// the program or leave a screen are rarer, so runs get deep.
const Weighted kKeys[] = {
    {"{Enter}", 12}, {"{Esc}", 2}, {"{Tab}", 4}, {"{STab}", 3}, {"{BS}", 2}, {"{Space}", 3},
    {"{AltEnter}", 1}, {"{F1}", 1}, {"{F2}", 1}, {"{F3}", 1}, {"{F4}", 1}, {"{F5}", 1},
    {"{F6}", 1}, {"{F7}", 2}, {"{F8}", 2}, {"{F9}", 1}, {"{F10}", 3}, {"{F11}", 1}, {"{F12}", 1},
    {"{Up}", 3}, {"{Down}", 3}, {"{Left}", 2}, {"{Right}", 2}, {"{PgUp}", 3}, {"{PgDn}", 3},
    {"{Home}", 2}, {"{End}", 2}, {"{Ins}", 1}, {"{Del}", 1}, {"^K", 2}, {"^E", 1}, {"^W", 1},
    {"^C", 1}, {"^A", 1}, {"+", 10}, {"-", 10}, {"%", 3}, {"?", 2}, {"!", 1}, {"#", 1}, {"<", 1},
    {">", 2}, {"*", 1}, {"X", 1}, {"x", 1}, {"K", 6}, {"k", 2}, {"E", 6}, {"e", 2}, {"O", 2},
    {"V", 2}, {"W", 2}, {"J", 4}, {"N", 2}, {"S", 3}, {"T", 5}, {"M", 1}, {"I", 1}, {"B", 2},
    {"L", 4}, {"F", 2}, {"A", 5}, {"C", 1}, {"R", 2}, {"1", 3}, {"2", 3}, {"3", 2}, {"0", 1},
    {"9", 1}, {".", 1}, {"/", 1}, {"ä", 1}, {"ö", 1}, {"å", 1}, {"Ä", 1}, {"é", 1}, {"{0x01}", 1},
    {"{0xFF}", 1}, {"{0x7F}", 1}, {"{0x84}", 1}, {"{0x15}", 1}, {"{0x1A}", 1},
};

// How a run starts: a module choice and the Enter of its loading screen, some
// followed by the way into a deeper screen (official and plain readings of
// the reference files, the part choice, the paper series, each exercise).
const char* const kStarts[] = {  // (in Finnish; in Swedish they lead elsewhere)
    "K {Enter}",
    "T1 {Enter}",
    "T2 {Enter}",
    "K {Enter} T L A {Enter} K {Enter}",
    "K {Enter} T L A {Enter} E {Enter}",
    "T1 {Enter} T L B {Enter} K {Enter}",
    "T2 {Enter} T L B {Enter} E E {Enter}",
    "K {Enter} T A",
    "K {Enter} K",
    "T1 {Enter} K",
    "K {Enter} J",
    "T1 {Enter} S",
};

// Back to the menu from wherever the keys left the program, then X: Up
// leaves the line-by-line reading mode, > the key-help reading mode.
std::string closing() {
  std::string s;
  for (int i = 0; i < 60; ++i) s += " {Up} {Up} > {Esc} {Esc} {Enter}";
  return s + " X";
}

constexpr size_t kRandomKeys = 3000;  // read per seed, over as many runs as it takes
constexpr size_t kPerRun = 500;

class RandomKeysTest : public ProgramTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    program_dir_ = ZELVARIN_BUILD_DIR;  // the bundled banks
    platform::set_program_dir(program_dir_);
    setenv("ZELVARIN_PRN", "cat >/dev/null", 1);
    // Official reference files a random "A" or "B" and Enter can open.
    testing_support::seal(dir_.file("A"), "Koe A\nRASOS ITU RR, ICNIRP, IARU\n01001\n01002\n"
                                          "RAMAA ITU RR, CEPT, IARU\n01001\n");
    testing_support::seal(dir_.file("B"), "Koe B\nT1.TXT SI, IEC 60050, IEC 60062\n01001\n01001A\n"
                                          "01001B\n01001C\n01001D\n");
    alarm(240);  // a hang ends the test instead of the suite
  }
  void TearDown() override {
    alarm(0);
    ProgramTest::TearDown();
  }
};

TEST_P(RandomKeysTest, EndsCleanly) {
  std::mt19937 rng(GetParam());
  std::vector<int> weights;
  for (const Weighted& w : kKeys) weights.push_back(w.weight);
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  std::uniform_int_distribution<size_t> start(0, std::size(kStarts) - 1);

  size_t read = 0;
  for (int run = 0; read < kRandomKeys && run < 100; ++run) {
    std::string head = kStarts[start(rng)];
    std::string random;
    for (size_t i = 0; i < kPerRun; ++i) {
      random += kKeys[pick(rng)].key;
      random += ' ';
    }
    platform::install_headless();
    keys(head + " " + random + closing());
    const size_t total = backend().keys_left();
    const size_t tail = platform::parse_key_script(closing()).size();
    const size_t before = platform::parse_key_script(head).size();
    // Every third run in Swedish, whose menu letters differ.
    int status = run_program({run % 3 == 2 ? "SV" : "SU"});
    ASSERT_EQ(status, 0) << "seed " << GetParam() << " run " << run
                         << (status == -1 ? " (still waiting for keys)" : "") << "\n"
                         << screen() << "keys: " << head << " " << random;
    const size_t used = total - backend().keys_left();
    if (used > before) read += std::min(used - before, total - tail - before);
  }
  EXPECT_GE(read, kRandomKeys) << "the runs kept ending before reading their keys";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeysTest, ::testing::Values(1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u));

}  // namespace
