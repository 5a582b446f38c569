// SPDX-License-Identifier: MIT
// Shared set-up of the fuzz targets: a headless program in a private
// directory, fresh state for every input, and the program's end or a used-up
// key script turned into an ordinary return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// The private directory (search places 0 and 1), created once.
const std::string& work_dir();
// Writes bytes to a file of the work directory.
void write_file(const std::string& name, const uint8_t* data, size_t size);
// The bytes with the end marker and the check sum of the data before the
// first end marker or 0xFF, as the reader computes it (no 0xFF avoided).
std::string with_trailer(std::string bytes);
// Fresh program state, a headless screen and a key script.
void fresh_program(const std::string& keys);
// Runs fn; the program's end and the end of the script are normal outcomes.
template <class F>
void guarded(F fn);

}  // namespace fuzzing

#include "support/headless.h"

template <class F>
void fuzzing::guarded(F fn) {
  try {
    fn();
  } catch (const platform::ProgramExit&) {
  } catch (const platform::ScriptEnd&) {
  }
}
