// SPDX-License-Identifier: MIT
// Test harness: a headless screen with a key script, a fixed clock, a fresh
// program state and a temporary directory as the current directory, with
// helpers to read screen rows, seal fixture data files and run the program.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/headless.h"

namespace testing_support {

// A temporary directory that is the current directory while it lives.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
  std::string old_cwd_;
};

// Seals a UTF-8 text into an official data file; fails the test on refusal.
void seal(const std::string& path, const std::string& utf8);

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void keys(const std::string& script) { backend().add_keys(script); }
  // Row y (1..25) as UTF-8 with trailing blanks removed.
  static std::string row(int y);
  // The whole screen, one row per line, trailing blanks removed.
  static std::string screen();
  static uint8_t attr(int x, int y);
  // The whole screen against a literal block: its lines are rows 1, 2, ...
  // (trailing blanks do not count; rows past the block must be empty).
  static ::testing::AssertionResult screen_is(const std::string& golden);
  // The attributes against a block of one character per cell: a blank is
  // not compared, any other character stands for its attribute in legend.
  static ::testing::AssertionResult colours_are(const std::string& golden,
                                                const std::map<char, uint8_t>& legend);
  // The headless back end installed now (tests may install a fresh one).
  static platform::HeadlessBackend& backend();
  static int beeps() { return backend().beeps; }
  // Seals a fixture data file into the program's directory.
  void data_file(const std::string& name, const std::string& utf8);
  // Runs the whole program with the arguments; returns its exit status, or
  // -1 when the key script ran out first (the program still waiting).
  int run_program(const std::vector<std::string>& args);
  // Runs fn, turning the end of the script into a return; true if it ended
  // by itself, false when it asked for a key after the script ran out.
  template <class F>
  bool until_script_ends(F fn) {
    try {
      fn();
      return true;
    } catch (const platform::ScriptEnd&) {
      return false;
    }
  }

  TempDir dir_;             // current directory: search place 1
  std::string program_dir_;  // search place 0
  std::string last_screen_;
};

}  // namespace testing_support
