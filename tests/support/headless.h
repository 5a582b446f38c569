// SPDX-License-Identifier: MIT
// The back end for tests: renders nothing, takes its keys from a readable
// script, counts beeps, records pauses, has a clock the test sets, and turns
// the end of the program into an exception that carries the exit status.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

struct ProgramExit {
  int status;
  std::string last_screen;
};

// Thrown when the program asks for a key after the script is used up.
struct ScriptEnd : std::runtime_error {
  ScriptEnd() : std::runtime_error("key script used up") {}
};

// Parses a key script: tokens separated by blanks; every character of a plain
// token is one key; a name of the key table in braces ({Enter} {Esc} {Tab}
// {STab} {BS} {Space} {AltEnter} {F1}..{F12} {Up} {PgDn} ... {Unknown}, a
// key the program has no use for), {0xNN} (a raw byte), {paste:TEXT} (a
// paste of TEXT, where ~ stands for a line end) and ^K (Ctrl-letter) are
// single keys. {ahead} marks the next key as already typed (waiting).
// Throws std::invalid_argument.
struct ScriptKey {
  Key key;
  bool ahead = false;
};
std::vector<ScriptKey> parse_key_script(const std::string& script);

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(const std::string& script = "");
  void add_keys(const std::string& script);

  void present() override { ++presents; }
  std::optional<Key> next_key(bool wait) override;
  void beep(int, int) override { ++beeps; }
  void pause(int ms) override { paused_ms += ms; }
  Date today() override { return date; }
  int64_t now_seconds() override { return seconds; }
  [[noreturn]] void finish(int status, const std::string& last_screen) override;

  size_t keys_left() const { return keys_.size() - next_; }

  int beeps = 0;
  long paused_ms = 0;
  long presents = 0;
  Date date{2026, 12, 22};
  int64_t seconds = 1766400000;

 private:
  std::vector<ScriptKey> keys_;
  size_t next_ = 0;
};

// Installs a fresh headless back end and a blank screen; returns it.
HeadlessBackend& install_headless(const std::string& script = "");

}  // namespace platform
